// The embedded engine's lock folder: the user's own, whoever runs the program, and one year's
// database in one engine at a time whatever folders the engines use.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "fbdriver/db_api.h"
#include "fbdriver/lock_folder.h"
#include "support/temp_year_db.h"

namespace {

using fbdriver::fb::userLockFolder;

mode_t modeOf(const QString& path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

void makeFolder(const QString& path, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

QString refusal(const std::function<QString()>& choose)
{
    try {
        choose();
    } catch (const fbdriver::DbError& e) {
        return e.message();
    }
    return {};
}

struct FolderCase {
    const char* name;
    bool runtimeGiven;                                 // $XDG_RUNTIME_DIR names the user's folder
    std::function<void(const QString& lock)> before;  // what stands at the folder's name first
    bool otherUser;                                    // asked for another user than the folder's owner
    const char* refusedFor;                            // empty: used
};

}  // namespace

// The folder is the user's alone: made so, narrowed to it when the user's own, and never taken
// when another user made it, others may write it or something else stands at its name.
TEST(LockFolder, IsTheUsersAloneOrIsRefused)
{
    const uid_t me = ::geteuid();
    const FolderCase cases[] = {
        {"absent, in the runtime folder", true, nullptr, false, ""},
        {"absent, no runtime folder", false, nullptr, false, ""},
        {"the user's, open to reading", true, [](const QString& l) { makeFolder(l, 0755); }, false, ""},
        {"the user's, others may write it", true, [](const QString& l) { makeFolder(l, 0777); }, false,
         "permite que outros usuários gravem nela"},
        {"the group may write it", false, [](const QString& l) { makeFolder(l, 0770); }, false,
         "permite que outros usuários gravem nela"},
        {"another user's", false, [](const QString& l) { makeFolder(l, 0700); }, true, "é de outro usuário"},
        {"a link to a folder of the user's", true,
         [](const QString& l) {
             makeFolder(l + ".real", 0700);
             ASSERT_TRUE(QFile::link(l + ".real", l));
         },
         false, "não é uma pasta"},
        {"a file", false,
         [](const QString& l) {
             QFile f(l);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         false, "não é uma pasta"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime, temp;
        const uid_t uid = c.otherUser ? me + 1 : me;
        const QString expected = c.runtimeGiven ? runtime.path() + "/quorvel-firebird"
                                                : temp.path() + QStringLiteral("/quorvel-firebird-%1").arg(uid);
        if (c.before)
            c.before(expected);
        const QByteArray runtimeDir = c.runtimeGiven ? QFile::encodeName(runtime.path()) : QByteArray();
        if (*c.refusedFor) {
            const QString message = refusal([&] { return userLockFolder(runtimeDir, temp.path(), uid); });
            EXPECT_TRUE(message.contains(c.refusedFor)) << message.toStdString();
            EXPECT_TRUE(message.contains(expected)) << message.toStdString();
            EXPECT_TRUE(message.contains("FIREBIRD_LOCK")) << message.toStdString();
        } else {
            EXPECT_EQ(userLockFolder(runtimeDir, temp.path(), uid), expected);
            EXPECT_EQ(modeOf(expected), mode_t(0700));
        }
    }
}

// A runtime folder that is not the user's (one `su` left behind) is passed over for the
// temporary folder, where the user's folder is judged as any other.
TEST(LockFolder, ARuntimeFolderOfAnotherUserIsPassedOver)
{
    QTemporaryDir runtime, temp;
    const uid_t other = ::geteuid() + 1;
    const QString message = refusal([&] { return userLockFolder(QFile::encodeName(runtime.path()), temp.path(), other); });
    EXPECT_TRUE(message.contains(temp.path() + QStringLiteral("/quorvel-firebird-%1").arg(other))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(runtime.path() + "/quorvel-firebird"));
}

TEST(LockFolder, ALocalFileIsEmbeddedAndAServersFileIsNot)
{
    struct {
        const char* database;
        bool embedded;
    } cases[] = {
        {"/srv/dados/ARQ2013/ZOLV2013.FDB", true}, {"dados/ZOLV2013.FDB", true},
        {"servidor:/srv/dados/ZOLV2013.FDB", false}, {"servidor/3051:/srv/ZOLV2013.FDB", false},
        {"192.168.0.2:C:\\dados\\ZOLV2013.FDB", false}, {"[::1]:/srv/ZOLV2013.FDB", false},
        {"inet://servidor/srv/ZOLV2013.FDB", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fbdriver::fb::isEmbedded(QString::fromLatin1(c.database)), c.embedded) << c.database;
}

namespace {

struct Ran {
    int status = -1;
    QString out, err;
};

// `program` as another user (no supplementary group) with exactly `environment`.
Ran runAs(uid_t uid, const QString& program, const QStringList& args, const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setChildProcessModifier([uid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
    });
    p.start(program, args);
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Debian's packages leave the engine's default folder to the firebird group alone.
bool defaultFolderAsDebianLeavesIt()
{
    const QByteArray path = "/tmp/firebird";
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0) {
        const group* firebird = ::getgrnam("firebird");
        if (!firebird || ::mkdir(path.constData(), 0770) != 0 || ::chown(path.constData(), 0, firebird->gr_gid) != 0)
            return false;
        return ::chmod(path.constData(), 0770) == 0;
    }
    return S_ISDIR(st.st_mode) && !(st.st_mode & S_IWOTH);
}

void copyFile(const QString& from, const QString& to)
{
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    ASSERT_TRUE(QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOther | QFile::ReadOther));
}

}  // namespace

// An ordinary user, in no group, with FIREBIRD_LOCK unset: the sample database is made and a
// table printed, with and without a runtime folder.
TEST(LockFolder, AnOrdinaryUserMakesTheSampleAndPrintsATable)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching to another user takes the superuser";
    if (!defaultFolderAsDebianLeavesIt())
        GTEST_SKIP() << "/tmp/firebird is open to everyone here, so it would not show the fault";
    const uid_t uid = 42731;
    for (const bool runtimeFolder : {false, true}) {
        SCOPED_TRACE(runtimeFolder ? "with a runtime folder" : "without a runtime folder");
        QTemporaryDir root;
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
        // The programs where any user reaches them, wherever the build lies.
        const QString bin = root.path() + "/bin";
        ASSERT_TRUE(QDir().mkdir(bin));
        for (const QString& program : {QStringLiteral(MAKE_SAMPLE_DB_PATH), QStringLiteral(DUMP_TABLE_PATH)})
            copyFile(program, bin + "/" + QFileInfo(program).fileName());
        copyFile(QFileInfo(QStringLiteral(DUMP_TABLE_PATH)).absolutePath() + "/libdbxfb.so", bin + "/libdbxfb.so");
        const QString home = root.path() + "/home";
        const QString runtime = root.path() + "/run";
        for (const QString& folder : {home, runtime}) {
            makeFolder(folder, 0700);
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), uid, uid), 0);
        }
        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("HOME", home);
        env.insert("LD_LIBRARY_PATH", bin);
        env.insert("TMPDIR", home);
        if (runtimeFolder)
            env.insert("XDG_RUNTIME_DIR", runtime);

        const Ran made = runAs(uid, bin + "/make-sample-db",
                               {"--size", "300", "--year", "2013", "--data", home + "/demo", "--ini", home}, env);
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        const Ran printed =
            runAs(uid, bin + "/dump-table", {"--ini", home + "/ZOLV.INI", "--table", "1", "--end", "31/03/2013"}, env);
        ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
        EXPECT_TRUE(printed.out.startsWith("## cdsQ1\r\n")) << printed.out.left(200).toStdString();
        EXPECT_GT(printed.out.count('\n'), 10);

        const QString lock = runtimeFolder ? runtime + "/quorvel-firebird" : home + QStringLiteral("/quorvel-firebird-%1").arg(uid);
        struct stat st{};
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &st), 0) << lock.toStdString();
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0700));
    }
}

// One year's database is never open in two engines at once: another program, whether its
// engine takes this process's lock folder or another, is refused while this one holds it.
TEST(LockFolder, OneDatabaseIsOpenInOneEngineAtATime)
{
    TempYearDb db;
    db.rectab("1112.02.00.00", "IPTU");
    db.journal({.datae = QDate(2013, 2, 10), .balco = "621200000", .codre = "11120200", .credi = 1500.25});
    const QString ours = qEnvironmentVariable("FIREBIRD_LOCK");
    ASSERT_FALSE(ours.isEmpty()) << "the first connection gives the engine its folder";
    QTemporaryDir other;
    for (const QString& folder : {ours, other.path()}) {
        SCOPED_TRACE(folder.toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD_LOCK", folder);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DUMP_TABLE_PATH), {"--ini", db.iniPath(), "--table", "1", "--end", "31/03/2013"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("Database already opened with engine instance, incompatible with current"))
            << err.toStdString();
    }
    // What this engine holds is as it was.
    EXPECT_EQ(std::get<qint64>(db.scalar("SELECT COUNT(*) FROM CONDIA_TCE")), 1);
}
