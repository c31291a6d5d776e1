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
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#include "fbdriver/db_api.h"
#include "platform/app_error.h"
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

}  // namespace

int main(int argc, char** argv)
{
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
    try {
        for (const QString& f : {folder, withSlash(iniFolder)}) {
            if (!QDir().mkpath(f))
                throw platform::AppError(QStringLiteral("Não é possível criar o diretório: ") + f);
        }
        if (QFileInfo::exists(path)) {
            if (!force)
                throw platform::AppError(QStringLiteral("A base de dados já existe (use --force para refazê-la): ") + path);
            if (!QFile::remove(path))
                throw platform::AppError(QStringLiteral("Não é possível apagar a base de dados: ") + path);
        }
        QElapsedTimer timer;
        timer.start();
        const yeardb::SampleSummary s = yeardb::makeSampleDatabase(path, options);

        const QString ini = withSlash(iniFolder) + QStringLiteral("ZOLV.INI");
        platform::IniFile file(ini);
        file.writeString(QStringLiteral("ZOLV"), QStringLiteral("ano"), QString::number(options.year));
        file.writeString(QStringLiteral("ZOLV"), QStringLiteral("Caminho_Base_Dados"), base);
        file.writeString(QStringLiteral("ZOLV"), QStringLiteral("Servidor"), QString());

        say(QStringLiteral("Base de dados: %1").arg(path));
        say(QStringLiteral("ZOLV.INI:      %1").arg(file.resolvedPath()));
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
