#include <gtest/gtest.h>

#include "platform/qt_printers.h"
#include "platform/app_error.h"
#include "platform/file_set.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "support/access_list.h"
#include "support/as_user.h"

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

}  // namespace

// A replaced file keeps who may open it: the older file's owner and group where the writer may
// give them, then its access list and mode; a group that cannot be kept gets no more than the older
// file gave everyone, and an owner that cannot be kept (the new file is its writer's) is named in
// the list with what he had, so that he still reads and writes his report. For a report and for
// the settings file the whole office shares. With an access list the mode's group bits are the
// list's mask: the owning group must not gain what the list gave a named user, nor that user lose
// it, even where the mask grows to hold the older owner.
TEST(FileSet, AReplacedFileKeepsWhoMayOpenIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t a = 4001, b = 4002, colleague = 4003, named = 4004, member = 4005, nobody = 65534;
    constexpr gid_t contab = 4100, groupOfB = 4002;
    const char* const namedRw = "u::rw-,u:4004:rw-,g::---,m::rw-,o::---";
    const struct {
        const char* name;
        uid_t writer;
        std::vector<gid_t> writerGroups;
        bool settings;  // through the settings file's own writer
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* acl;  // the older file's access list, over its mode
        uid_t newOwner;
        gid_t newGroup;
        mode_t newMode;
        const char* newAcl;
        // What the owning group's member 4005, and the user 4004, may do: 0 nothing, 1 read, 2 read and write.
        int member = 0;
        int named = 0;
    } cases[] = {
        {"the superuser over another user's report", 0, {}, false, nobody, nobody, 0640, nullptr, nobody, nobody, 0640,
         "u::rw-,g::r--,o::---"},
        {"the superuser over another user's settings", 0, {}, true, nobody, nobody, 0640, nullptr, nobody, nobody, 0640,
         "u::rw-,g::r--,o::---"},
        {"a member of the file's group", b, {contab}, false, a, contab, 0660, nullptr, b, contab, 0660,
         "u::rw-,u:4001:rw-,g::rw-,m::rw-,o::---", 2},
        {"a member of the file's group, settings", b, {contab}, true, a, contab, 0660, nullptr, b, contab, 0660,
         "u::rw-,u:4001:rw-,g::rw-,m::rw-,o::---", 2},
        {"a writer outside the file's group", b, {}, false, a, contab, 0662, nullptr, b, groupOfB, 0662,
         "u::rw-,u:4001:rw-,g::-w-,m::rw-,o::-w-"},
        {"an access list, its owner writing", a, {contab}, false, a, contab, 0600, namedRw, a, contab, 0660, namedRw, 0, 2},
        {"an access list, the superuser writing", 0, {}, false, a, contab, 0600, namedRw, a, contab, 0660, namedRw, 0, 2},
        {"an access list on the settings, the superuser writing", 0, {}, true, a, contab, 0600, namedRw, a, contab,
         0660, namedRw, 0, 2},
        {"an access list, a writer outside the file's group", b, {}, false, a, contab, 0640,
         "u::rw-,u:4002:rw-,g::r--,m::rw-,o::---", b, groupOfB, 0660,
         "u::rw-,u:4001:rw-,u:4002:rw-,g::---,m::rw-,o::---"},
        {"a colleague the owner's folder lists", b, {}, false, a, a, 0600, "u::rw-,u:4002:rwx,g::---,m::rwx,o::---", b,
         groupOfB, 0670, "u::rw-,u:4001:rw-,u:4002:rwx,g::---,m::rwx,o::---"},
        {"a mask that grows to hold the older owner", b, {contab}, false, a, contab, 0600,
         "u::rw-,u:4002:rw-,u:4004:rw-,g::rw-,m::-w-,o::---", b, contab, 0660,
         "u::rw-,u:4001:rw-,u:4002:-w-,u:4004:-w-,g::-w-,m::rw-,o::---"},
    };
    bool listsSkipped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        if (c.acl && !keepsAccessLists(dir.path())) {
            listsSkipped = true;
            continue;
        }
        const QString path = dir.filePath(c.settings ? "ZOLV.INI" : "R.pdf");
        const QByteArray native = QFile::encodeName(path);
        writeBytes(path, "[ZOLV]\r\nano=2013\r\n");
        ASSERT_EQ(::chown(native.constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        if (c.acl) {
            ASSERT_TRUE(setAcl(path, c.acl)) << std::strerror(errno);
        }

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
        EXPECT_EQ(aclOf(path), QString(c.newAcl));
        if (c.owner == a) {
            EXPECT_TRUE(opens(a, a, {}, path, O_RDWR)) << "the older owner, as he could";
        }
        for (const auto& [who, groups, may] : {std::tuple{member, std::vector<gid_t>{contab}, c.member},
                                               std::tuple{named, std::vector<gid_t>{}, c.named}}) {
            EXPECT_EQ(opens(who, who, groups, path), may >= 1) << who << " reads";
            EXPECT_EQ(opens(who, who, groups, path, O_RDWR), may == 2) << who << " writes";
        }
        // Nobody gets more than he had: the writer's own group could not read the older file.
        EXPECT_FALSE(opens(colleague, groupOfB, {}, path));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(path).fileName()});
    }
    if (listsSkipped)
        GTEST_SKIP() << "the cases with access lists: the temporary folder's file system keeps none";
}

// Whoever watches the folder while a file is written (a second user, as a file manager or
// inotify would) may open the new file no sooner than he could open the older one: a temporary
// has the older file's owner, group and access list before its first byte, and a writer's scratch
// file is its own only. A file where none was is made as any new file in its folder (here by the
// folder's default access list), before and after it takes its name.
TEST(FileSet, EveryFileOfAWriteIsClosedToOthersFromItsStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t a = 4001, named = 4004, member = 4005;
    constexpr gid_t contab = 4100;
    const char* const namedR = "u::rw-,u:4004:r--,g::---,m::r--,o::---";
    QTemporaryDir dir;
    if (!keepsAccessLists(dir.path()))
        GTEST_SKIP() << "the temporary folder's file system keeps no access lists";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString older = dir.filePath("R.xlsx"), fresh = dir.filePath("novo.xlsx"), plain = dir.filePath("comum");
    writeBytes(older, "anterior");
    ASSERT_EQ(::chown(QFile::encodeName(older).constData(), a, contab), 0);
    ASSERT_TRUE(setAcl(older, namedR));
    ASSERT_TRUE(setAcl(dir.path(), "u::rwx,u:4004:rwx,g::r-x,m::rwx,o::r-x", ACL_TYPE_DEFAULT));
    writeBytes(plain, "");

    platform::FileSet files;
    const QString temporary = files.temporaryFor(older), scratch = files.scratchFor(older);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(temporary).constData(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_uid, a);
    EXPECT_EQ(st.st_gid, contab);
    EXPECT_EQ(aclOf(temporary), QString(namedR));
    EXPECT_TRUE(opens(named, named, {}, temporary)) << "as he may read the older file";
    EXPECT_FALSE(opens(member, member, {contab}, temporary));
    ASSERT_EQ(::stat(QFile::encodeName(scratch).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << aclOf(scratch).toStdString();
    EXPECT_FALSE(opens(named, named, {}, scratch));
    EXPECT_FALSE(opens(a, a, {contab}, scratch));

    const QString newTemporary = files.temporaryFor(fresh);
    EXPECT_EQ(aclOf(newTemporary), aclOf(plain));
    writeBytes(temporary, "nova");
    writeBytes(newTemporary, "nova");
    files.written(older);
    files.written(fresh);
    files.commit();
    EXPECT_EQ(aclOf(older), QString(namedR));
    EXPECT_EQ(aclOf(fresh), aclOf(plain));
    EXPECT_TRUE(opens(named, named, {}, fresh)) << "the folder's default list names him";
}

// A link that another user made in a sticky folder that everyone may write (/tmp, a shared drop
// folder) is not followed, as the system's fs.protected_symlinks would have it whatever this
// machine's setting: the export is refused naming the link, and the file it leads to (one of
// the writer's own) stays as it was. The writer's own links there, and the folder owner's, are
// followed; so is any link in a folder that is not sticky.
TEST(FileSet, ALinkPlantedByAnotherUserIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t a = 4001, b = 4002, owner = 4006;
    const struct {
        const char* name;
        const char* folder;  // where the link is: "sticky" (1777, owned by `owner`) or "open" (0777)
        uid_t linkOwner;
        uid_t writer;
        const char* link;  // name -> "private/Orcamento.ods" (a file), or "private" (a folder link)
        const char* target;
        bool followed;
    } cases[] = {
        {"another user's link, the superuser writing", "sticky", b, 0, "Relatorio.pdf", "Relatorio.pdf", false},
        {"another user's link, its victim writing", "sticky", b, a, "Relatorio.pdf", "Relatorio.pdf", false},
        {"another user's link to a folder on the way", "sticky", b, a, "dl", "dl/Orcamento.ods", false},
        {"the writer's own link", "sticky", a, a, "Relatorio.pdf", "Relatorio.pdf", true},
        {"the folder owner's link", "sticky", owner, a, "Relatorio.pdf", "Relatorio.pdf", true},
        {"another user's link in a folder that is not sticky", "open", b, a, "Relatorio.pdf", "Relatorio.pdf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString folder = dir.filePath(c.folder), privateFolder = dir.filePath("private");
        const QString victim = privateFolder + "/Orcamento.ods";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(privateFolder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), owner, owner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), QByteArray(c.folder) == "sticky" ? 01777 : 0777), 0);
        writeBytes(victim, "planilha");
        for (const QString& mine : {privateFolder, victim})
            ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), a, a), 0);
        const QString link = folder + "/" + c.link;
        const QByteArray to = QByteArray(c.link) == "dl" ? QFile::encodeName(privateFolder) : QFile::encodeName(victim);
        ASSERT_EQ(::symlink(to.constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), c.linkOwner, c.linkOwner), 0);

        QString message;
        const int written = asUser(
            c.writer, c.writer, {},
            [&] {
                platform::FileSet files;
                files.write(folder + "/" + c.target, "nova");
                files.commit();
            },
            &message);
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::ReadOnly));
        if (c.followed) {
            EXPECT_EQ(written, 0) << message.toStdString();
            EXPECT_EQ(v.readAll(), QByteArray("nova"));
        } else {
            EXPECT_EQ(written, 1);
            EXPECT_EQ(message, QString("Não foi possível gravar o arquivo \"%1/%2\": o link \"%3\" é de outro usuário, "
                                       "numa pasta em que todos podem gravar, e não é seguido")
                                   .arg(folder, c.target, link));
            EXPECT_EQ(v.readAll(), QByteArray("planilha"));
        }
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFile::decodeName(to));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{c.link});
        EXPECT_EQ(QDir(privateFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"Orcamento.ods"});
    }
}

// In a sticky folder (/tmp) a file is replaced only by its owner or the folder's, as the system
// has it, even one that everyone may write: another user is refused, saying so, before anything
// is written, and the file stays as it was.
TEST(FileSet, AnotherUsersFileInAStickyFolderIsReplacedOnlyByItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t a = 4001, b = 4002, owner = 4006;
    const struct {
        const char* name;
        uid_t writer;
        bool written;
    } cases[] = {
        {"another user", b, false},
        {"the file's owner", a, true},
        {"the folder's owner", owner, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), owner, owner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
        const QString path = dir.filePath("R.pdf");
        writeBytes(path, "anterior");
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), a, a), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        QString message;
        const int written = asUser(
            c.writer, c.writer, {},
            [&] {
                platform::FileSet files;
                files.write(path, "nova");
                files.commit();
            },
            &message);
        if (c.written) {
            EXPECT_EQ(written, 0) << message.toStdString();
        } else {
            EXPECT_EQ(written, 1);
            EXPECT_EQ(message, "Não foi possível gravar o arquivo \"" + path +
                                   "\": o arquivo é de outro usuário, numa pasta em que só o dono de um arquivo pode "
                                   "substituí-lo");
        }
        EXPECT_EQ(contents(dir.path()),
                  (std::map<QString, QByteArray>{{"R.pdf", c.written ? "nova" : "anterior"}}));
    }
}

// A drop folder lets its users write but not read (0733). One file needs no lock, since it takes
// its name in one rename: it is written. A set of pages, whose folder must be locked while its
// pages take their names, is refused naming the folder before anything is written.
TEST(FileSet, ADropFolderTakesOneFileAndRefusesASetWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t a = 4001;
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString drop = dir.filePath("entrega");
    ASSERT_TRUE(QDir().mkdir(drop));
    ASSERT_EQ(::chmod(QFile::encodeName(drop).constData(), 0733), 0);
    const QString single = drop + "/R.pdf", page1 = drop + "/R.png", page2 = drop + "/R2.png";

    QString message;
    EXPECT_EQ(asUser(a, a, {},
                     [&] {
                         platform::FileSet files;
                         files.write(single, "nova");
                         files.commit();
                     },
                     &message),
              0)
        << message.toStdString();
    const QString why = QString("a pasta \"%1\" não pôde ser reservada para as páginas serem postas no lugar juntas: %2")
                            .arg(drop, QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(asUser(a, a, {}, [&] { platform::filesToReplace({page1, page2}); }, &message), 1);
    EXPECT_EQ(message, "Não foi possível gravar o arquivo \"" + page1 + "\": " + why);
    EXPECT_EQ(asUser(a, a, {},
                     [&] {
                         platform::FileSet files;
                         files.write(page1, "página 1");
                         files.write(page2, "página 2");
                         files.commit();
                     },
                     &message),
              1);
    EXPECT_EQ(message, "Não foi possível gravar o arquivo \"" + page1 + "\": " + why);
    EXPECT_EQ(contents(drop), (std::map<QString, QByteArray>{{"R.pdf", "nova"}}));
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
