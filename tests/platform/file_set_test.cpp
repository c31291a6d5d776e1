#include <gtest/gtest.h>

#include "platform/qt_printers.h"
#include "platform/app_error.h"
#include "platform/file_set.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <vector>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every entry of `folder`, hidden ones too, with its bytes; a folder shows as "<pasta>".
std::map<QString, QByteArray> contents(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QFileInfo& fi :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(fi.filePath());
        files[fi.fileName()] = fi.isDir() ? QByteArray("<pasta>") : f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return files;
}

// Runs `work` in a process of its own as user `uid` (group `gid`, also a member of `groups`):
// 0 when it ended without an error.
int asUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<void()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        try {
            work();
            ::_exit(0);
        } catch (...) {
            ::_exit(1);
        }
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool opens(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const QString& path, QIODevice::OpenMode mode)
{
    return asUser(uid, gid, groups, [&] {
        if (!QFile(path).open(mode))
            throw platform::AppError(path);
    }) == 0;
}

}  // namespace

// A replaced file keeps who may open it: the older file's owner and group where the writer may
// give them, then its mode; a group that cannot be kept gets no more than the older file gave
// everyone. For a report and for the settings file the whole office shares.
TEST(FileSet, AReplacedFileKeepsWhoMayOpenIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t a = 4001, b = 4002, colleague = 4003, nobody = 65534;
    constexpr gid_t contab = 4100, groupOfB = 4002;
    const struct {
        const char* name;
        uid_t writer;
        std::vector<gid_t> writerGroups;
        bool settings;  // through the settings file's own writer
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t newOwner;
        gid_t newGroup;
        mode_t newMode;
    } cases[] = {
        {"the superuser over another user's report", 0, {}, false, nobody, nobody, 0640, nobody, nobody, 0640},
        {"the superuser over another user's settings", 0, {}, true, nobody, nobody, 0640, nobody, nobody, 0640},
        {"a member of the file's group", b, {contab}, false, a, contab, 0660, b, contab, 0660},
        {"a member of the file's group, settings", b, {contab}, true, a, contab, 0660, b, contab, 0660},
        {"a writer outside the file's group", b, {}, false, a, contab, 0662, b, groupOfB, 0622},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString path = dir.filePath(c.settings ? "ZOLV.INI" : "R.pdf");
        const QByteArray native = QFile::encodeName(path);
        writeBytes(path, "[ZOLV]\r\nano=2013\r\n");
        ASSERT_EQ(::chown(native.constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);

        const int written = asUser(c.writer, c.writer ? groupOfB : 0, c.writerGroups, [&] {
            if (c.settings) {
                platform::IniFile(path).writeString("QUORVEL", "QUADRO2", "C");
            } else {
                platform::FileSet files;
                files.write(path, "nova");
                files.commit();
            }
        });
        ASSERT_EQ(written, 0);
        struct stat st;
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.newOwner);
        EXPECT_EQ(st.st_gid, c.newGroup);
        EXPECT_EQ(st.st_mode & 07777, c.newMode);
        if (c.newGroup == contab) {
            EXPECT_TRUE(opens(a, a, {contab}, path, QIODevice::ReadWrite)) << "the file's owner, through its group";
        }
        // Nobody gets more than he had: the writer's own group could not read the older file.
        EXPECT_FALSE(opens(colleague, groupOfB, {}, path, QIODevice::ReadOnly));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(path).fileName()});
    }
}

// A rename that fails midway through a set (a later page's name taken by a folder since that page
// was written) puts every older file back: the pages already renamed in hold their older bytes
// again, with their permissions, a page that had none before is gone, and nothing of the new set
// is left.
TEST(FileSet, ARenameThatFailsMidwayPutsEveryOlderFileBack)
{
    QTemporaryDir dir;
    const QStringList pages{dir.filePath("R.png"), dir.filePath("R2.png"), dir.filePath("R3.png"),
                            dir.filePath("R4.png"), dir.filePath("R5.png")};
    for (int i : {0, 1, 4})
        writeBytes(pages[i], "anterior " + QByteArray::number(i + 1));
    ASSERT_TRUE(QFile::setPermissions(pages[0], QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const auto before = contents(dir.path());

    platform::FileSet files;
    for (int i = 0; i < pages.size(); ++i)
        files.write(pages[i], "nova " + QByteArray::number(i + 1));
    ASSERT_TRUE(QDir().mkpath(pages[3]));
    writeBytes(pages[3] + "/dentro", "x");
    try {
        files.commit();
        ADD_FAILURE() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo \"" + pages[3] + "\": é uma pasta");
    }
    auto expected = before;
    expected["R4.png"] = "<pasta>";
    EXPECT_EQ(contents(dir.path()), expected);
    const auto mode = QFileInfo(pages[0]).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

// What is not a file is not replaced by one: a pipe (as a device, /dev/null, which the superuser
// could otherwise replace) is refused, naming it, and stays a pipe.
TEST(FileSet, APipeIsNotReplaced)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("fila.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    try {
        platform::FileSet files;
        files.write(pipe, "x");
        files.commit();
        ADD_FAILURE() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo \"" + pipe + "\": não é um arquivo comum");
    }
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"fila.txt"});
}
