/*
 * Tests how the shell settings code finds and uses ZOLV.INI. DiretorioIni picks the folder for a
 * settings file: the program folder, or a per-user copy when TERMINAL_SERVICES is on. LeIni and
 * GravaIni read and write through that choice. RetornaCaminho turns short path codes into folders
 * and creates some of them. The SettingsTest fixture gives each test its own temporary program
 * folder and points APPDATA, XDG_CONFIG_HOME and HOME into it, so each test writes ZOLV.INI first
 * and then calls the functions. The functions read the settings again on every call.
 */
#include <gtest/gtest.h>

#include "platform/app_error.h"
#include "platform/files.h"
#include "platform/qt_printers.h"
#include "shell/core/trata_erros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "support/as_user.h"

namespace {

// A program folder of the test's own, with a ZOLV.INI written from "key=value" lines of [ZOLV].
class SettingsTest : public testing::Test {
protected:
    // Runs before each test. It makes the program folder and registers it, then saves the three
    // environment variables before changing them so that TearDown can put them back.
    void SetUp() override
    {
        // If the temporary folder could not be made, the setup stops here, because every path
        // below is built on it.
        ASSERT_TRUE(tmp.isValid());
        // The final slash matters because the tests compare this string directly with what
        // DiretorioIni returns.
        programFolder = tmp.path() + "/prog/";
        QDir().mkpath(programFolder);
        platform::setProgramFolder(programFolder);
        // qgetenv returns a null array for an unset variable, so setEnv in TearDown unsets it
        // again instead of leaving it set to an empty value.
        for (const char* name : {"APPDATA", "XDG_CONFIG_HOME", "HOME"})
            saved.emplace_back(name, qgetenv(name));
        qunsetenv("APPDATA");
        // Without APPDATA a user's copy goes here: never into the home of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base("config")));
        qputenv("HOME", QFile::encodeName(base("home")));
    }
    // Unregisters the program folder and restores each saved variable, unsetting the ones that
    // were unset before the test.
    void TearDown() override
    {
        platform::setProgramFolder(QString());
        for (const auto& [name, value] : saved)
            setEnv(name, value);
    }

    // Sets `name` to `value`, or unsets it when `value` is null.
    static void setEnv(const char* name, const QByteArray& value)
    {
        // Null and empty are handled apart, so a test can tell "not set" from "set to nothing".
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    // ASSERT_TRUE only leaves this helper, not the test, so a failed open reports the path and the
    // test goes on with whatever file exists.
    static void writeFile(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        // WriteOnly on QFile truncates, so any earlier content is replaced.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(text);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A missing file reads as "(missing)", so it never equals real content, including an empty
        // file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Replaces the whole file with one [ZOLV] section using LF line ends. The name parameter lets
    // a test use another casing of the file name.
    void writeZolv(const QStringList& lines, const QString& name = "ZOLV.INI")
    {
        writeFile(programFolder + name, ("[ZOLV]\n" + lines.join('\n') + "\n").toUtf8());
    }
    // With no argument this gives the temporary folder followed by "/". For example,
    // base("config") gives <tmp>/config.
    QString base(const QString& sub = QString()) const { return tmp.path() + "/" + sub; }

    QTemporaryDir tmp;
    QString programFolder;
    // The names point at the string literals from SetUp, so they stay valid until TearDown.
    std::vector<std::pair<const char*, QByteArray>> saved;
};

struct PathCase {
    const char* code;
    QString expected;
};

// Checks each code through RetornaCaminho and names the code in any failure.
void expectPaths(const std::vector<PathCase>& cases)
{
    for (const PathCase& c : cases)
        EXPECT_EQ(RetornaCaminho(c.code), c.expected) << "code " << c.code;
}

}  // namespace

// ---- folder of the settings file ----

TEST_F(SettingsTest, ProgramFolderUnlessTheTerminalServicesRuleIsOn)
{
    // The per-user folder is available here, so only the rule itself decides the result.
    qputenv("APPDATA", base("appdata").toLocal8Bit());
    EXPECT_EQ(DiretorioIni("ZOLV.INI"), programFolder);  // no file at all
    // Lowercase "s", "SIM", an empty value and "S S" all leave the rule off. Only a value that is
    // "S" after trimming turns it on.
    for (const char* value : {"N", "s", "SIM", "", "S S"}) {
        writeZolv({QString("TERMINAL_SERVICES=") + value});
        EXPECT_EQ(DiretorioIni("ZOLV.INI"), programFolder) << value;
    }
    // While the rule is off, nothing is created under APPDATA.
    EXPECT_FALSE(QDir(base("appdata")).exists());
}

// Under APPDATA, or where it is not set under the per-user configuration folder.
TEST_F(SettingsTest, PerUserCopyIsMadeOnceAndNeverRefreshed)
{
    const struct {
        const char* name;
        QByteArray appData;  // null: not set
        QString user;
    } cases[] = {
        {"APPDATA", QFile::encodeName(base("appdata")), base("appdata") + "/Velmorra/ZOLV_8/"},
        {"no APPDATA", QByteArray(), base("config") + "/Velmorra/ZOLV_8/"},
    };
    // Both cases run in the same fixture. The second one unsets APPDATA, so the copy goes under
    // XDG_CONFIG_HOME.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setEnv("APPDATA", c.appData);
        // Spaces around "S" still turn the rule on.
        writeZolv({"TERMINAL_SERVICES= S ", "ano=2013"});

        EXPECT_EQ(DiretorioIni("ZOLV.INI"), c.user);
        // The first call copies the program file into the user folder byte for byte.
        EXPECT_EQ(readFile(c.user + "ZOLV.INI"), readFile(programFolder + "ZOLV.INI"));

        // After the program file changes, the copy that already exists is kept, so LeIni still
        // reads 2013 from it.
        writeZolv({"TERMINAL_SERVICES=S", "ano=2014"});
        EXPECT_EQ(DiretorioIni("ZOLV.INI"), c.user);
        EXPECT_EQ(LeIni("ZOLV", "ano", ""), "2013");

        // The section and key are written in capitals and read in lowercase, so names match
        // whatever their case.
        GravaIni("QUORVEL", "QUADRO2", "C");
        EXPECT_EQ(LeIni("quorvel", "quadro2", ""), "C");
        EXPECT_TRUE(readFile(c.user + "ZOLV.INI").contains("QUADRO2=C"));
        // The write goes only to the per-user copy. The program file never sees it.
        EXPECT_FALSE(readFile(programFolder + "ZOLV.INI").contains("QUADRO2"));
    }
}

// Where APPDATA is not set (or blank), $XDG_CONFIG_HOME, by default ~/.config, takes its place;
// a relative value is no value there.
TEST_F(SettingsTest, PerUserFolderWithoutAppData)
{
    // The rule is on for every case below, so only the environment decides where the copy goes.
    writeZolv({"TERMINAL_SERVICES=S"});
    const struct {
        const char* appData;  // null: not set
        const char* config;
        const char* home;
        QString expected;
    } cases[] = {
        {nullptr, "config", "home", base("config") + "/Velmorra/ZOLV_8/"},
        {nullptr, "config/", "home", base("config") + "/Velmorra/ZOLV_8/"},
        {"   ", "config", "home", base("config") + "/Velmorra/ZOLV_8/"},
        {nullptr, nullptr, "home", base("home") + "/.config/Velmorra/ZOLV_8/"},
        {nullptr, "", "home", base("home") + "/.config/Velmorra/ZOLV_8/"},
        {nullptr, "relative", "home", base("home") + "/.config/Velmorra/ZOLV_8/"},
        {nullptr, nullptr, nullptr, programFolder},  // no folder of the user's to be found
        {nullptr, "relative", "", programFolder},
        {"appdata", "config", "home", base("appdata") + "/Velmorra/ZOLV_8/"},  // APPDATA holds
    };
    // Folders of the test's own, except the relative names.
    const auto value = [this](const char* text) {
        // A null pointer becomes a null array, which setEnv turns into an unset variable.
        if (!text)
            return QByteArray();
        const QString t = QString::fromUtf8(text);
        // Empty, blank and "relative" values are passed on as they are. Any other name becomes a
        // folder inside the temp dir, for example "config" becomes <tmp>/config.
        return QFile::encodeName(t.isEmpty() || t == "relative" || t.trimmed().isEmpty() ? t : base(t));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.appData ? c.appData : "-") << " " << (c.config ? c.config : "-")
                                        << " " << (c.home ? c.home : "-"));
        setEnv("APPDATA", value(c.appData));
        setEnv("XDG_CONFIG_HOME", value(c.config));
        setEnv("HOME", value(c.home));
        // In the cases that fall back to the program folder, the file compared below is the
        // program file itself.
        EXPECT_EQ(DiretorioIni("ZOLV.INI"), c.expected);
        EXPECT_EQ(readFile(c.expected + "ZOLV.INI"), "[ZOLV]\nTERMINAL_SERVICES=S\n");
    }
    // A relative XDG_CONFIG_HOME is never used, so no folder appears under the current directory.
    EXPECT_FALSE(QDir("relative").exists());
}

// A program installed for all users: its folder and file read-only. An ordinary user, without
// APPDATA, keeps a setting in a copy under ~/.config that only that user may open.
TEST_F(SettingsTest, OrdinaryUserKeepsSettingsInAPrivateCopy)
{
    // chown and running code as another uid take the superuser, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t user = 4001, neighbour = 4002;
    // The file uses CRLF line ends, so the check below can see how the appended section is
    // written.
    const QByteArray suite("[ZOLV]\r\nTERMINAL_SERVICES=S\r\nano=2013\r\n");
    writeFile(programFolder + "ZOLV.INI", suite);
    const QString home = base("home");
    ASSERT_TRUE(QDir().mkpath(home));
    // The user owns the home folder, so it can make .config there.
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), user, user), 0);
    // The temp folder and home are 0755 so the user can pass through them. The program folder
    // (0555) and its file (0444) cannot be written by the user.
    for (const auto& [path, mode] : {std::pair{tmp.path(), 0755}, {home, 0755}, {programFolder, 0555},
                                     {programFolder + "ZOLV.INI", 0444}})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
    // XDG_CONFIG_HOME is unset, so the copy must land under HOME/.config.
    qunsetenv("XDG_CONFIG_HOME");

    QString message;
    // The lambda runs as the user. A throw inside it is reported through message, and the test
    // expects asUser to return 0.
    EXPECT_EQ(asUser(user, user, {}, [] {
                  GravaIni("QUORVEL", "QUADRO2", "C");
                  if (LeIni("QUORVEL", "QUADRO2", "") != "C")
                      throw platform::AppError("the setting was not kept");
              }, &message), 0) << message.toStdString();

    EXPECT_EQ(readFile(programFolder + "ZOLV.INI"), suite);
    const QString copy = home + "/.config/Velmorra/ZOLV_8/ZOLV.INI";
    // The new section follows a blank line, and every line ends in CRLF like the rest of the file.
    EXPECT_EQ(readFile(copy), suite + "\r\n[QUORVEL]\r\nQUADRO2=C\r\n");
    // The folders made for the copy and the copy are the user's alone.
    for (const auto& [path, mode] : {std::pair{home + "/.config", 0700}, {home + "/.config/Velmorra", 0700},
                                     {home + "/.config/Velmorra/ZOLV_8", 0700}, {copy, 0600}}) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        EXPECT_EQ(st.st_uid, user) << path.toStdString();
        // The 07777 mask keeps only the permission bits and leaves out the file type, so they can
        // be compared with the plain modes.
        EXPECT_EQ(st.st_mode & 07777, mode_t(mode)) << path.toStdString();
    }
    EXPECT_TRUE(opens(user, user, {}, copy, O_RDWR));
    // The second uid cannot open the copy, which the 0600 mode allows only to its owner.
    EXPECT_FALSE(opens(neighbour, neighbour, {}, copy));
}

// The program file is Zolv.ini and the user copy is zolv.INI. A request for ZOLV.INI still finds
// both and makes no second copy.
TEST_F(SettingsTest, PerUserFileIsFoundWhateverItsCasing)
{
    const QString user = base("appdata") + "/Velmorra/ZOLV_8/";
    qputenv("APPDATA", base("appdata").toLocal8Bit());
    writeZolv({"TERMINAL_SERVICES=S"}, "Zolv.ini");
    QDir().mkpath(user);
    writeFile(user + "zolv.INI", "[ZOLV]\nano=2010\n");
    EXPECT_EQ(DiretorioIni("ZOLV.INI"), user);
    EXPECT_EQ(QDir(user).entryList(QDir::Files), QStringList{"zolv.INI"});
    // The value comes from the existing user copy (2010), not from the program file.
    EXPECT_EQ(LeIni("ZOLV", "ano", ""), "2010");
}

TEST_F(SettingsTest, PerUserRuleFallsBackToTheProgramFolder)
{
    writeZolv({"TERMINAL_SERVICES=S"});
    // The file asked for is not in the program folder: nothing to copy.
    qputenv("APPDATA", base("appdata").toLocal8Bit());
    // OUTRO.INI is not in the program folder, so there is nothing to copy and the program folder
    // is used.
    EXPECT_EQ(DiretorioIni("OUTRO.INI"), programFolder);
    // The user folder cannot be made.
    writeFile(base("blocked"), "x");
    qputenv("APPDATA", base("blocked").toLocal8Bit());
    EXPECT_EQ(DiretorioIni("ZOLV.INI"), programFolder);
    // LeIni then falls back to the program file.
    EXPECT_EQ(LeIni("ZOLV", "TERMINAL_SERVICES", ""), "S");
}

TEST_F(SettingsTest, AppDataWithoutSlashIsJoinedWithTheLocalSeparator)
{
    writeZolv({"TERMINAL_SERVICES=S"});
    const QString previous = QDir::currentPath();
    // The current directory moves to the temp folder so the relative APPDATA lands inside it. It
    // is restored before any check can fail.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    qputenv("APPDATA", "appdata");
    const QString folder = DiretorioIni("ZOLV.INI");
    QDir::setCurrent(previous);
    // The result stays relative, and its parts are joined with "/".
    EXPECT_EQ(folder, "appdata/Velmorra/ZOLV_8/");
    EXPECT_TRUE(QFile::exists(base("appdata/Velmorra/ZOLV_8/ZOLV.INI")));
}

// ---- folder rules ----

TEST_F(SettingsTest, WorkstationModeCodes)
{
    writeZolv({"ano=2013", "Caminho_Base_Dados=/opt/ZOLV_8/DADOS/"});
    // Worked examples with ano=2013: "D" gives ARQ2013 under the base folder, "DA3" gives 2013-3 =
    // ARQ2010, "DA-1" gives ARQ2014, and "DA0" stays at ARQ2013. "AP" is the base folder, "EXE" is
    // the base cut after ZOLV_8, and TD, TB, unknown codes and "" all give TABDEF under it.
    expectPaths({
        {"B", "/opt/ZOLV_8/DADOS/ARQ2013/"},
        {"D", "/opt/ZOLV_8/DADOS/ARQ2013/"},
        {"d", "/opt/ZOLV_8/DADOS/ARQ2013/"},
        {"BK", "/opt/ZOLV_8/DADOS/ARQ2013/"},
        {"DA", "/opt/ZOLV_8/DADOS/ARQ2012/"},
        {"DA3", "/opt/ZOLV_8/DADOS/ARQ2010/"},
        {"da2", "/opt/ZOLV_8/DADOS/ARQ2011/"},
        {"BA", "/opt/ZOLV_8/DADOS/ARQ2012/"},
        {"BA3", "/opt/ZOLV_8/DADOS/ARQ2010/"},
        {"DA0", "/opt/ZOLV_8/DADOS/ARQ2013/"},
        {"DA-1", "/opt/ZOLV_8/DADOS/ARQ2014/"},
        {"AP", "/opt/ZOLV_8/DADOS/"},
        {"EXE", "/opt/ZOLV_8/"},
        {"TD", "/opt/ZOLV_8/TABDEF/"},
        {"TB", "/opt/ZOLV_8/TABDEF/"},
        {"XYZ", "/opt/ZOLV_8/TABDEF/"},
        {"", "/opt/ZOLV_8/TABDEF/"},
    });
}

TEST_F(SettingsTest, MarkerRootOfTheBaseFolder)
{
    // Each case gives a Caminho_Base_Dados value and the EXE and TD results expected from it.
    const struct {
        const char* cbd;
        const char* exe;
        const char* tabdef;
    } cases[] = {
        {"/Base/zolv_8/2013/", "/Base/ZOLV_8/", "/Base/ZOLV_8/TABDEF/"},   // any case, written upper
        {"/a/Zolv_8x/zolv_8/", "/a/ZOLV_8/", "/a/ZOLV_8/TABDEF/"},         // the first occurrence
        {"/dados/base/", "/dados/base/", "/dados/base/TABDEF/"},           // no marker: the whole text
        {"/dados/base", "/dados/base/", "/dados/base/TABDEF/"},
        {"C:\\ZOLV_8\\DADOS\\", "C:\\ZOLV_8/", "C:\\ZOLV_8/TABDEF/"},
        {"C:\\Dados\\", "C:\\Dados\\", "C:\\Dados\\TABDEF/"},              // a final "\" counts
    };
    for (const auto& c : cases) {
        // "Ano" with a capital letter is found too, because keys match whatever their case.
        writeZolv({"Ano=2013", QString("Caminho_Base_Dados=") + c.cbd});
        EXPECT_EQ(RetornaCaminho("EXE"), c.exe) << c.cbd;
        EXPECT_EQ(RetornaCaminho("TD"), c.tabdef) << c.cbd;
    }
}

TEST_F(SettingsTest, ServerModeCodes)
{
    writeZolv({"ano=2013", "Servidor=dbhost", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/zolv_8/",
               "Diretorio_Servidor=/mnt/z/"});
    // A non-empty Servidor turns on server mode. B codes become "dbhost:" plus Caminho_Base_Dados,
    // D, AP, TD and EXE codes use Diretorio_Servidor, and TB uses the capitalised marker root of
    // the base folder. Unknown codes give "".
    expectPaths({
        {"B", "dbhost:/dados/zolv_8/ARQ2013/"},
        {"D", "/mnt/z/ARQ2013/"},
        {"d", "/mnt/z/ARQ2013/"},
        {"BA", "dbhost:/dados/zolv_8/ARQ2012/"},
        {"BA3", "dbhost:/dados/zolv_8/ARQ2010/"},
        {"DA", "/mnt/z/ARQ2012/"},
        {"DA3", "/mnt/z/ARQ2010/"},
        {"BK", "dbhost:/dados/zolv_8/ARQ2013/"},
        {"AP", "/mnt/z/"},
        {"TD", "/mnt/z/TABDEF/"},
        {"TB", "dbhost:/dados/ZOLV_8/TABDEF/"},
        {"EXE", "/mnt/z/"},
        {"XYZ", ""},
        {"", ""},
    });
}

TEST_F(SettingsTest, WindowsServerKeepsItsSeparatorAndTableDefinitionSettings)
{
    // ARQ2013 already exists on this machine's side because only the last folder level is created.
    QDir().mkpath(base("z/ARQ2013"));
    const QString ds = base("z/");
    // No SO_Servidor is set, so server paths use "\". TD comes from Diretorio_Servidor_TABDEF cut
    // at its marker: "/mnt/t/zolv_8/x" becomes "/mnt/t/ZOLV_8/TABDEF/".
    writeZolv({"ano=2013", "Servidor=srv", "Caminho_Base_Dados=D:\\ZOLV_8\\DADOS\\", "Diretorio_Servidor=" + ds,
               "ServidorTABDEF=tabsrv", "Diretorio_Servidor_TABDEF=/mnt/t/zolv_8/x"});
    expectPaths({
        {"B", "srv:D:\\ZOLV_8\\DADOS\\ARQ2013\\"},
        {"BA2", "srv:D:\\ZOLV_8\\DADOS\\ARQ2011\\"},
        {"BKAB", "D:\\ZOLV_8\\DADOS\\ARQ2013\\BCK\\"},
        {"TPB", "D:\\ZOLV_8\\DADOS\\ARQ2013\\TEMP\\"},
        {"TB", "tabsrv:D:\\ZOLV_8\\TABDEF\\"},
        {"TD", "/mnt/t/ZOLV_8/TABDEF/"},
    });
    // The server-side results ensure the folders this machine sees.
    EXPECT_TRUE(QDir(ds + "ARQ2013/BCK").exists());
    EXPECT_TRUE(QDir(ds + "ARQ2013/TEMP").exists());

    writeZolv({"ano=2013", "Servidor=srv", "SO_Servidor=linux", "Caminho_Base_Dados=/d/",
               "Caminho_Base_Dados_TABDEF=E:\\TAB\\", "Diretorio_Servidor=/mnt/z/ZOLV_8/DADOS/",
               "Diretorio_Servidor_TABDEF=   "});
    // SO_Servidor=linux is not exactly "LINUX", so the separator stays "\" even after a "/"-style
    // base folder.
    expectPaths({
        {"B", "srv:/d/ARQ2013\\"},          // only "LINUX" exactly selects "/"
        {"TB", "srv:E:\\TAB\\TABDEF\\"},    // ServidorTABDEF defaults to Servidor
        {"TD", "/mnt/z/ZOLV_8/TABDEF/"},    // blank DST takes Diretorio_Servidor
        {"EXE", "/mnt/z/ZOLV_8/"},
    });
}

TEST_F(SettingsTest, LoneBlankServerSelectsServerMode)
{
    // Written directly because writeZolv cannot show the quotes. The quoted blank counts as a
    // server name, and the quotes are not part of the result.
    writeFile(programFolder + "ZOLV.INI", "[ZOLV]\nano=2013\nServidor=\" \"\nCaminho_Base_Dados=/b/\n");
    EXPECT_EQ(RetornaCaminho("B"), " :/b/ARQ2013\\");
    EXPECT_EQ(RetornaCaminho("XYZ"), "");
}

TEST_F(SettingsTest, EnsuredFoldersAreCreatedOnceInTheBaseFolder)
{
    const QString cbd = base("dados/");
    // ARQ2013 is made first because each code creates only its last folder level.
    QDir().mkpath(cbd + "ARQ2013");
    writeZolv({"ano=2013", "Caminho_Base_Dados=" + cbd});
    const struct {
        const char* code;
        const char* folder;
    } cases[] = {
        {"RTM", "RTM/"},
        {"BKAD", "ARQ2013/BCK/"},
        {"BKAB", "ARQ2013/BCK/"},
        {"TPD", "ARQ2013/TEMP/"},
        {"TPB", "ARQ2013/TEMP/"},
        {"DE", "ARQ2013/EXPORTA/"},
        {"DI", "ARQ2013/IMPORTA/"},
    };
    // The second call finds the folder already there and returns the same path without an error.
    for (const auto& c : cases) {
        EXPECT_EQ(RetornaCaminho(c.code), cbd + c.folder) << c.code;
        EXPECT_TRUE(QDir(cbd + c.folder).exists()) << c.code;
        EXPECT_EQ(RetornaCaminho(c.code), cbd + c.folder) << c.code << " again";
    }

    // Server mode: under Diretorio_Servidor.
    const QString ds = base("share/");
    QDir().mkpath(ds);
    // In server mode RTM is created under Diretorio_Servidor rather than the base folder.
    writeZolv({"ano=2013", "Servidor=srv", "Caminho_Base_Dados=/srv/", "Diretorio_Servidor=" + ds});
    EXPECT_EQ(RetornaCaminho("RTM"), ds + "RTM/");
    EXPECT_TRUE(QDir(ds + "RTM").exists());
}

TEST_F(SettingsTest, FolderThatCannotBeCreatedRaisesTheProgramsMessage)
{
    const QString cbd = base("dados/");
    // The base folder exists but ARQ2013 does not, so BCK cannot be made beneath it.
    QDir().mkpath(cbd);  // no ARQ2013: only the last level is created
    writeZolv({"ano=2013", "Caminho_Base_Dados=" + cbd});
    try {
        RetornaCaminho("BKAD");
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        // The message gives the full path that was asked for.
        EXPECT_EQ(e.message(), "Não é possível criar o diretório: " + cbd + "ARQ2013/BCK/");
    }
    // The missing parent is not created as a side effect.
    EXPECT_FALSE(QDir(cbd + "ARQ2013").exists());
    EXPECT_THROW(RetornaCaminho("DE"), platform::AppError);
}

TEST_F(SettingsTest, YearCodesNeedIntegers)
{
    // The year is not a number.
    writeZolv({"ano=dois mil", "Caminho_Base_Dados=/b/"});
    // "D" only joins the year text, so any text works here.
    EXPECT_EQ(RetornaCaminho("D"), "/b/ARQdois mil/");  // other codes use the text as it is
    // "DA" and "BA2" subtract from the year, so they need an integer and report the Ano key.
    for (const char* code : {"DA", "BA2"}) {
        try {
            RetornaCaminho(code);
            ADD_FAILURE() << "no error for " << code;
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.message(), "'dois mil' não é um valor inteiro válido (Ano em ZOLV.INI)");
        }
    }
    writeZolv({"ano=2013", "Caminho_Base_Dados=/b/"});
    try {
        // The code is read in capitals: after "DA" comes "X", which is not a number, and the
        // message shows DAX.
        RetornaCaminho("dax");
        ADD_FAILURE() << "no error for DAX";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.message(), "'X' não é um valor inteiro válido (código de caminho DAX)");
    }
    // "DATA" leaves "TA" after "DA", which is no integer either.
    EXPECT_THROW(RetornaCaminho("DATA"), platform::AppError);
    writeZolv({"Caminho_Base_Dados=/b/"});  // no year at all
    // With no year at all, a code that needs arithmetic fails as well.
    EXPECT_THROW(RetornaCaminho("DA"), platform::AppError);
}

TEST_F(SettingsTest, SettingsAreReadAtEveryCall)
{
    writeZolv({"ano=2013", "Caminho_Base_Dados=/b/"});
    EXPECT_EQ(RetornaCaminho("D"), "/b/ARQ2013/");
    // The new file has a lowercase name. Once ZOLV.INI is removed, it is still found and its year
    // is used.
    writeZolv({"ano=2014", "Caminho_Base_Dados=/b/"}, "zolv.ini");
    QFile::remove(programFolder + "ZOLV.INI");
    EXPECT_EQ(RetornaCaminho("D"), "/b/ARQ2014/");
    // A missing key gives back the default that was passed in.
    EXPECT_EQ(LeIni("ZOLV", "Servidor", "nenhum"), "nenhum");
}
