// make-sample-db as a user runs it: what it leaves on disk when it succeeds and when it fails.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "yeardb/year_db.h"

namespace {

struct Saida {
    int codigo;
    QString erro;
};

Saida roda(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(MAKE_SAMPLE_DB_PATH), QStringList{"--size", "100"} + args);
    EXPECT_TRUE(p.waitForFinished(120000)) << "make-sample-db did not end";
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

// Every folder and file under `raiz`, with the bytes of each file.
std::map<QString, QByteArray> arvore(const QString& raiz)
{
    std::map<QString, QByteArray> itens;
    QDirIterator it(raiz, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        if (it.fileInfo().isDir())
            itens[p.mid(raiz.size())] = "<dir>";
        else
            itens[p.mid(raiz.size())] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return itens;
}

void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The suite's settings file as another module left it: Windows-1252, CR LF.
const QByteArray kIniAlheio = "[QUORVEL]\r\nQUADRO2=C\r\n; Configura\xe7\xe3o do m\xf3" "dulo\r\n";

TEST(MakeSampleDb, WritesTheDatabaseAndOnlyItsKeysOfTheSettingsFile)
{
    QTemporaryDir t;
    const QString raiz = t.path();
    grava(raiz + "/ZOLV.INI", kIniAlheio);
    const Saida s = roda({"--data", raiz + "/dados", "--ini", raiz});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();

    QFile ini(raiz + "/ZOLV.INI");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll().toStdString(), (kIniAlheio + "\r\n[ZOLV]\r\nano=2013\r\nCaminho_Base_Dados=" +
                                            (raiz + "/dados/").toUtf8() + "\r\nServidor=\r\n")
                                               .toStdString());
    // The database under its own name only, whole: it opens and holds a journal.
    EXPECT_EQ(QDir(raiz + "/dados/ARQ2013").entryList(QDir::Files | QDir::Hidden), QStringList{"ZOLV2013.FDB"});
    auto db = yeardb::YearDb::open(raiz + "/dados/ARQ2013/ZOLV2013.FDB");
    EXPECT_GT(std::get<qint64>(db->query("SELECT COUNT(*) FROM CONDIA_TCE").rows.at(0).at(0)), 100);
}

// A run that is going to fail writes nothing: no database, no settings, no folder, and what was
// there before stays byte for byte.
TEST(MakeSampleDb, AFailingRunLeavesEverythingAsItWas)
{
    const struct {
        const char* caso;
        bool anterior;  // a database and settings file of an earlier run are there
        const char* dados;
        const char* ini;
        bool force;
        const char* mensagem;
    } casos[] = {
        {"data folder outside the settings file's code page", false, "/dados/数据", "", false,
         "Não é possível gravar o caractere \"数\" no arquivo "},
        {"the same, replacing an earlier database", true, "/数据", "", true,
         "Não é possível gravar o caractere \"数\" no arquivo "},
        {"settings folder under a file", false, "/dados/novos", "/arquivo/ini", false,
         "Não é possível criar o diretório: "},
        {"existing database without --force", true, "", "", false, "A base de dados já existe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir t;
        const QString raiz = t.path();
        grava(raiz + "/arquivo", "x");
        if (c.anterior) {
            grava(raiz + "/ZOLV.INI", kIniAlheio);
            ASSERT_EQ(roda({"--data", raiz, "--ini", raiz}).codigo, 0);
        }
        const auto antes = arvore(raiz);
        QStringList args{"--data", raiz + QString::fromUtf8(c.dados), "--ini", raiz + QString::fromUtf8(c.ini)};
        if (c.force)
            args << "--force";
        const Saida s = roda(args);
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.erro.startsWith(QString::fromUtf8(c.mensagem))) << s.erro.toStdString();
        EXPECT_EQ(arvore(raiz), antes);
    }
}

}  // namespace
