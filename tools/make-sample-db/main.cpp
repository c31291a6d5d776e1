// make-sample-db: the sample year database of a fictitious municipality and the ZOLV.INI that
// points the program at it.
//
//   make-sample-db [--size N] [--seed S] [--year Y] [--data FOLDER] [--ini FOLDER] [--force]
//
// --data   the database folder (Caminho_Base_Dados); the file is FOLDER/ARQ<Y>/ZOLV<Y>.FDB
//          (default ./demo/)
// --ini    where ZOLV.INI is written (default: the folder of this program)
// --size   journal entries, about (default 20000); --seed (default 1) fixes every figure
// --force  replaces an existing database
//
// A run that fails writes nothing: the settings are tried on a copy first, the database is
// made under a working name, and folders and files made before a failure are taken away. A
// folder named with bytes that are no text in the system's encoding is refused.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "fbdriver/db_api.h"
#include "platform/app_error.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "yeardb/sample_db.h"

namespace {

void say(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void usage(const QString& problem)
{
    std::fprintf(stderr, "%s\nuso: make-sample-db [--size N] [--seed S] [--year AAAA] [--data PASTA] [--ini PASTA] [--force]\n",
                 problem.toUtf8().constData());
    std::exit(2);
}

qint64 number(const QString& option, const QString& text, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < min || v > max)
        usage(QStringLiteral("Valor inválido para %1: %2").arg(option, text));
    return v;
}

QString withSlash(const QString& folder)
{
    const QString abs = QDir(folder).absolutePath();
    return abs.endsWith(QLatin1Char('/')) ? abs : abs + QLatin1Char('/');
}

// What a run made before it failed, taken away again: a failing run leaves no file and no
// folder behind.
class Undo {
public:
    ~Undo()
    {
        if (kept_)
            return;
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            if (it->second)
                QDir().rmdir(it->first);
            else
                QFile::remove(it->first);
        }
    }

    // Creates `f` and whichever of its parents are missing.
    void folder(const QString& f)
    {
        QStringList missing;
        for (QString p = QDir::cleanPath(QDir(f).absolutePath()); !QFileInfo::exists(p);) {
            missing.prepend(p);
            const QString parent = QFileInfo(p).absolutePath();
            if (parent == p)
                break;
            p = parent;
        }
        if (!QDir().mkpath(f))
            throw platform::AppError(QStringLiteral("Não é possível criar o diretório: ") + f);
        for (const QString& p : missing)
            made_.push_back({p, true});
    }

    void file(const QString& f) { made_.push_back({f, false}); }
    void keep() { kept_ = true; }

private:
    std::vector<std::pair<QString, bool>> made_;  // path, is a folder
    bool kept_ = false;
};

// The settings file's bytes with the three keys written, tried on a copy so that a value the
// file cannot hold (a data folder outside its code page) stops the run before anything is made.
QByteArray settingsWritten(const QString& ini, int year, const QString& base)
{
    QTemporaryDir scratch;
    const QString copy = scratch.path() + QStringLiteral("/ZOLV.INI");
    if (!scratch.isValid() || (QFileInfo::exists(ini) && !QFile::copy(ini, copy)))
        throw platform::AppError(QStringLiteral("Não é possível ler o arquivo: ") + ini);
    try {
        platform::IniFile file(copy);
        file.writeString(QStringLiteral("ZOLV"), QStringLiteral("ano"), QString::number(year));
        file.writeString(QStringLiteral("ZOLV"), QStringLiteral("Caminho_Base_Dados"), base);
        file.writeString(QStringLiteral("ZOLV"), QStringLiteral("Servidor"), QString());
    } catch (const platform::AppError& e) {
        throw platform::AppError(QString(e.message()).replace(copy, ini));
    }
    QFile f(copy);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::AppError(QStringLiteral("Não é possível ler o arquivo: ") + copy);
    return f.readAll();
}

}  // namespace

int main(int argc, char** argv)
{
    if (const QString refusal = platform::uncarriedName(argc, argv, {"--data", "--ini"}); !refusal.isEmpty()) {
        std::fprintf(stderr, "%s\n", refusal.toUtf8().constData());
        return 1;
    }
    QCoreApplication app(argc, argv);

    yeardb::SampleOptions options;
    QString data = QStringLiteral("demo");
    QString iniFolder = platform::programFolder();
    bool force = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--force")) {
            force = true;
            continue;
        }
        if (i + 1 >= args.size())
            usage(QStringLiteral("Falta o valor de %1").arg(a));
        const QString v = args[++i];
        if (a == QLatin1String("--size"))
            options.size = number(a, v, 1, 100000000);
        else if (a == QLatin1String("--seed"))
            options.seed = quint64(number(a, v, 0, std::numeric_limits<qint64>::max()));
        else if (a == QLatin1String("--year"))
            options.year = int(number(a, v, 1990, 2100));
        else if (a == QLatin1String("--data"))
            data = v;
        else if (a == QLatin1String("--ini"))
            iniFolder = v;
        else
            usage(QStringLiteral("Opção desconhecida: %1").arg(a));
    }

    const QString base = withSlash(data);
    const QString folder = base + QStringLiteral("ARQ%1/").arg(options.year);
    const QString path = folder + QStringLiteral("ZOLV%1.FDB").arg(options.year);
    Undo undo;
    try {
        if (QFileInfo::exists(path) && !force)
            throw platform::AppError(QStringLiteral("A base de dados já existe (use --force para refazê-la): ") + path);
        const QString ini = platform::IniFile(withSlash(iniFolder) + QStringLiteral("ZOLV.INI")).resolvedPath();
        // Both replaced as every file the program writes: at the end of their links, never a
        // read-only one.
        const QString database = platform::fileToReplace(path);
        platform::fileToReplace(ini);
        const QByteArray settings = settingsWritten(ini, options.year, base);

        for (const QString& f : {folder, withSlash(iniFolder)})
            undo.folder(f);
        // Made under a working name: an existing database stays until the new one is whole.
        const QString working = QFileInfo(database).absolutePath()
                                + QStringLiteral("/.ZOLV%1-%2.FDB").arg(options.year).arg(app.applicationPid());
        QElapsedTimer timer;
        timer.start();
        undo.file(working);
        const yeardb::SampleSummary s = yeardb::makeSampleDatabase(working, options);
        platform::takeWhoMayOpen(working, database);

        // Written before the database takes its place: a settings file that cannot be written
        // whole leaves nothing behind.
        platform::FileSet file;
        file.write(ini, settings);
        std::error_code error;
        std::filesystem::rename(working.toStdU16String(), database.toStdU16String(), error);
        if (error)
            throw platform::AppError(QStringLiteral("Não é possível gravar a base de dados: ") + path);
        undo.keep();
        file.commit();

        say(QStringLiteral("Base de dados: %1").arg(path));
        say(QStringLiteral("ZOLV.INI:      %1").arg(ini));
        say(QStringLiteral("Lançamentos:   %1 (%2 empenhos) em %3 s")
                .arg(s.journalRows)
                .arg(s.commitments)
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
        say(QStringLiteral("Receita de impostos: R$ %1; aplicação mínima empenhada: %2 %")
                .arg(s.taxBase, 0, 'f', 2)
                .arg(s.minimumShare, 0, 'f', 2));
        return 0;
    } catch (const platform::AppError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
}
