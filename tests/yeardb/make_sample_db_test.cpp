// make-sample-db as a user runs it: what it leaves on disk when it succeeds and when it fails.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "support/raw_args.h"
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

// Also a settings file that a link leads to (ZOLV.INI -> suite/zolv.ini): written where the link
// ends, the link staying a link.
TEST(MakeSampleDb, WritesTheDatabaseAndOnlyItsKeysOfTheSettingsFile)
{
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "linked settings file" : "settings file");
        QTemporaryDir t;
        const QString raiz = t.path();
        const QString arquivo = raiz + (link ? "/suite/zolv.ini" : "/ZOLV.INI");
        if (link) {
            ASSERT_TRUE(QDir(raiz).mkdir("suite"));
            ASSERT_TRUE(QFile::link("suite/zolv.ini", raiz + "/ZOLV.INI"));
        }
        grava(arquivo, kIniAlheio);
        const Saida s = roda({"--data", raiz + "/dados", "--ini", raiz});
        ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();

        QFile ini(arquivo);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_EQ(ini.readAll().toStdString(), (kIniAlheio + "\r\n[ZOLV]\r\nano=2013\r\nCaminho_Base_Dados=" +
                                                (raiz + "/dados/").toUtf8() + "\r\nServidor=\r\n")
                                                   .toStdString());
        EXPECT_EQ(QFileInfo(raiz + "/ZOLV.INI").isSymLink(), link);
        // The database under its own name only, whole: it opens and holds a journal.
        EXPECT_EQ(QDir(raiz + "/dados/ARQ2013").entryList(QDir::Files | QDir::Hidden), QStringList{"ZOLV2013.FDB"});
        auto db = yeardb::YearDb::open(raiz + "/dados/ARQ2013/ZOLV2013.FDB");
        EXPECT_GT(std::get<qint64>(db->query("SELECT COUNT(*) FROM CONDIA_TCE").rows.at(0).at(0)), 100);
    }
}

// Remade with --force, the database and the settings file are opened by whoever could open the
// older ones (a server's own user, the office): owner, group and permissions kept.
TEST(MakeSampleDb, ARemadeDatabaseKeepsWhoMayOpenIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to another user takes the superuser";
    QTemporaryDir t;
    const QString raiz = t.path();
    ASSERT_EQ(roda({"--data", raiz + "/dados", "--ini", raiz}).codigo, 0);
    const QByteArray files[] = {QFile::encodeName(raiz + "/dados/ARQ2013/ZOLV2013.FDB"),
                                QFile::encodeName(raiz + "/ZOLV.INI")};
    constexpr uid_t kDono = 65534;
    constexpr gid_t kGrupo = 65533;
    for (const QByteArray& f : files) {
        ASSERT_EQ(::chown(f.constData(), kDono, kGrupo), 0);
        ASSERT_EQ(::chmod(f.constData(), 0640), 0);
    }
    const Saida s = roda({"--data", raiz + "/dados", "--ini", raiz, "--force"});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    for (const QByteArray& f : files) {
        SCOPED_TRACE(f.toStdString());
        struct stat st;
        ASSERT_EQ(::stat(f.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, kDono);
        EXPECT_EQ(st.st_gid, kGrupo);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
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
        const char* mensagem;  // "RAIZ": the test's folder
        const char* somenteLeitura = nullptr;  // made read-only after the earlier run
    } casos[] = {
        {"data folder outside the settings file's code page", false, "/dados/数据", "", false,
         "Não é possível gravar o caractere \"数\" no arquivo "},
        {"the same, replacing an earlier database", true, "/数据", "", true,
         "Não é possível gravar o caractere \"数\" no arquivo "},
        {"settings folder under a file", false, "/dados/novos", "/arquivo/ini", false,
         "Não é possível criar o diretório: "},
        {"existing database without --force", true, "", "", false, "A base de dados já existe"},
        // No write permission: refused also to the superuser, whom the system lets write anything.
        {"read-only settings file", true, "", "", true, "Não foi possível gravar o arquivo \"RAIZ/ZOLV.INI\": "
                                                        "o arquivo é somente leitura", "/ZOLV.INI"},
        {"read-only database, with --force", true, "", "", true,
         "Não foi possível gravar o arquivo \"RAIZ/ARQ2013/ZOLV2013.FDB\": o arquivo é somente leitura",
         "/ARQ2013/ZOLV2013.FDB"},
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
        if (c.somenteLeitura) {
            ASSERT_TRUE(QFile::setPermissions(raiz + c.somenteLeitura, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        const auto antes = arvore(raiz);
        QStringList args{"--data", raiz + QString::fromUtf8(c.dados), "--ini", raiz + QString::fromUtf8(c.ini)};
        if (c.force)
            args << "--force";
        const Saida s = roda(args);
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.erro.startsWith(QString::fromUtf8(c.mensagem).replace("RAIZ", raiz))) << s.erro.toStdString();
        EXPECT_EQ(arvore(raiz), antes);
    }
}

// A folder named with bytes that are no text in the system's encoding (a Latin-1 "ç" under UTF-8)
// would reach the program as another name: refused, saying so, and nothing is made.
TEST(MakeSampleDb, ANameTheSystemCannotCarryIsRefused)
{
    QTemporaryDir t;
    const QByteArray raiz = QFile::encodeName(t.path());
    for (const char* opcao : {"--data", "--ini"}) {
        SCOPED_TRACE(opcao);
        QByteArrayList args{"--size", "100", "--data", raiz + "/dados", "--ini", raiz};
        args[args.indexOf(opcao) + 1] = raiz + "/d\xE7";
        QProcess p;
        startWithBytes(p, QStringLiteral(MAKE_SAMPLE_DB_PATH), args);
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(p.readAllStandardError().toStdString(),
                  QString("O nome em %1 não é texto na codificação do sistema (UTF-8): '%2/d\\xE7'; nenhum arquivo foi "
                          "lido nem gravado.\n")
                      .arg(opcao, t.path())
                      .toStdString());
        EXPECT_TRUE(std::filesystem::is_empty(raiz.toStdString()));
    }
}

// A settings file that is a link to a name that is no text (ZOLV.INI -> zolv\xE7.ini): the file
// the link names is written or nothing is; never a file of another name, reported as done.
TEST(MakeSampleDb, ALinkToANameThatIsNoTextIsRefused)
{
    QTemporaryDir t;
    const std::string raiz = QFile::encodeName(t.path()).toStdString();
    const std::string ligado = raiz + "/zolv\xE7.ini";
    {
        std::ofstream(ligado) << "[ZOLV]\nCAMINHO=antigo\n";
    }
    std::filesystem::create_symlink("zolv\xE7.ini", raiz + "/ZOLV.INI");
    QProcess p;
    startWithBytes(p, QStringLiteral(MAKE_SAMPLE_DB_PATH),
                   {"--size", "100", "--data", QByteArray::fromStdString(raiz) + "/dados", "--ini",
                    QByteArray::fromStdString(raiz)});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1);
    const std::string erro = p.readAllStandardError().toStdString();
    EXPECT_NE(erro.find("o link leva a 'zolv\\xE7.ini', nome que não é texto"), std::string::npos) << erro;
    std::set<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(raiz))
        nomes.insert(e.path().filename().string());
    EXPECT_EQ(nomes, (std::set<std::string>{"ZOLV.INI", "zolv\xE7.ini"}));
    std::ifstream f(ligado);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "[ZOLV]\nCAMINHO=antigo\n");
    std::filesystem::remove_all(raiz);  // a name Qt cannot carry is not Qt's to remove
}

}  // namespace
