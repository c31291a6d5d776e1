// A set of pages (PNG here) put in place by another process that is killed, or held, at each of
// its steps: what the file system shows the user at that moment and after.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <map>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <vector>

#include "report/export.h"
#include "support/access_list.h"
#include "support/as_user.h"

namespace {

using Files = std::map<QString, QByteArray>;  // name -> bytes

const int kPages = 5;

QString pageName(int i) { return QFileInfo(report::pageFileName(QStringLiteral("R.png"), i)).fileName(); }

// Every entry of `folder`, hidden ones too: a folder shows as "<pasta>".
Files contents(const QString& folder) {
    Files files;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                          QDir::NoDotAndDotDot)) {
        QFile f(fi.filePath());
        files[fi.fileName()] = fi.isDir() ? QByteArray("<pasta>") : f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
    }
    return files;
}

struct User {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

// export-pages writing `pages` pages marked `tag` into `folder`, with the step hook preloaded, as
// `user`.
void start(QProcess& p, const QString& folder, const char* tag, const QStringList& env = {}, int pages = kPages,
           const User& user = {}) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(STEP_HOOK_PATH));
    e.insert(QStringLiteral("QV_STEPS_IN"), folder + QLatin1Char('/'));
    static const QTemporaryDir runtime;  // Qt's own warning without one would stand in stderr
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const QString& kv : env) e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(e);
    if (user.uid != 0)
        p.setChildProcessModifier([user] {
            if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0 ||
                ::setuid(user.uid) != 0)
                ::_exit(2);
        });
    p.start(QStringLiteral(EXPORT_PAGES_PATH),
            {folder + QStringLiteral("/R.png"), QString::fromLatin1(tag), QString::number(pages)});
    ASSERT_TRUE(p.waitForStarted());
}

// The pages an undisturbed run of `tag` writes.
Files pagesOf(const char* tag, int pages = kPages) {
    QTemporaryDir dir;
    QProcess p;
    start(p, dir.path(), tag, {}, pages);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return contents(dir.path());
}

QByteArray nativeIn(const QString& folder, const QString& name) { return QFile::encodeName(folder + QLatin1Char('/') + name); }

// Waits until `mark` exists, or `p` has ended.
bool waitHeld(QProcess& p, const QString& mark) {
    for (int i = 0; i < 6000 && !QFileInfo::exists(mark) && p.state() == QProcess::Running; ++i) QThread::msleep(10);
    return QFileInfo::exists(mark);
}

void write(const QString& folder, const Files& files) {
    for (const auto& [name, bytes] : files) {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
}

}  // namespace

// A kill (power cut, SIGKILL) before any step of putting a 5-page set over an older 4-page one:
// every page name holds a whole page, its older one or its new one (the fifth, new, may not be
// there yet); temporaries left beside them are all a kill leaves. Killed before each step in
// turn until the run ends whole, with hard links and on a file system without them, where the
// older pages are kept as copies.
TEST(PageSet, AKillAtAnyStepLeavesEveryPageWhole) {
    const Files fresh = pagesOf("nova");
    ASSERT_EQ(fresh.size(), size_t(kPages));
    const Files older = pagesOf("anterior", kPages - 1);
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "hard links" : "no hard links");
        int k = 1;
        for (;; ++k) {
            SCOPED_TRACE(k);
            QTemporaryDir dir;
            write(dir.path(), older);
            QProcess p;
            QStringList env{QStringLiteral("QV_KILL_AT=%1").arg(k)};
            if (!hardLinks) env << QStringLiteral("QV_NO_HARD_LINKS=1");
            start(p, dir.path(), "nova", env);
            ASSERT_TRUE(p.waitForFinished(60000));
            const Files now = contents(dir.path());
            if (p.exitStatus() == QProcess::NormalExit) {  // past the last step
                EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
                EXPECT_EQ(now, fresh);
                break;
            }
            // What a kill leaves besides the pages is hidden and tells whose it is.
            static const QRegularExpression stray(QStringLiteral("^\\.(R[2-5]?\\.png)\\.[a-z0-9]{6}$"));
            for (const auto& [name, bytes] : now) {
                const QRegularExpressionMatch m = stray.match(name);
                EXPECT_TRUE(fresh.count(name) || (m.hasMatch() && fresh.count(m.captured(1))))
                    << name.toStdString();
            }
            for (int i = 0; i < kPages; ++i) {
                const QString name = pageName(i);
                const auto it = now.find(name);
                if (it == now.end()) {
                    EXPECT_FALSE(older.count(name)) << name.toStdString() << " missing";
                    continue;
                }
                EXPECT_TRUE(it->second == fresh.at(name) || (older.count(name) && it->second == older.at(name)))
                    << name.toStdString() << " is neither its older page nor its new one";
            }
        }
        EXPECT_GT(k, kPages) << "every rename a step";
    }
}

// Two exports of one set at once (two windows, two runs): while one puts its set in place (held
// there at one of its steps) the other waits, so that the set ends whole and from one run, and
// both say they wrote theirs. Held before its first step, amid keeping the older pages, and
// with two of its pages renamed in.
TEST(PageSet, TwoExportsToOneTargetTakeTurns) {
    const std::map<QString, Files> sets{{QStringLiteral("A"), pagesOf("A")}, {QStringLiteral("B"), pagesOf("B")}};
    const Files older = pagesOf("anterior", kPages - 1);
    for (const int held : {1, 3, 7}) {
        SCOPED_TRACE(held);
        QTemporaryDir dir, marks;
        write(dir.path(), older);
        const QString mark = marks.filePath(QStringLiteral("held")), go = marks.filePath(QStringLiteral("go"));
        QProcess b, a;
        start(b, dir.path(), "B",
              {QStringLiteral("QV_HOLD_AT=%1").arg(held), QStringLiteral("QV_HOLD_MARK=") + mark,
               QStringLiteral("QV_HOLD_GO=") + go});
        ASSERT_TRUE(waitHeld(b, mark)) << b.readAllStandardError().toStdString();
        start(a, dir.path(), "A");
        a.waitForFinished(3000);  // it waits for B's set, or, writing amid it, ends first
        QFile(go).open(QIODevice::WriteOnly);
        for (QProcess* p : {&b, &a}) {
            ASSERT_TRUE(p->state() == QProcess::NotRunning || p->waitForFinished(60000));
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0);
            EXPECT_EQ(p->readAllStandardError(), QByteArray());
        }
        const Files now = contents(dir.path());
        EXPECT_TRUE(now == sets.at(QStringLiteral("A")) || now == sets.at(QStringLiteral("B")))
            << "a set of pages from both runs, or other files beside them";
    }
}

// A failing disk: a rename of the set fails (the third page's), and so does every rename that
// would put the older pages back. The older pages already replaced are not lost: each stays
// under its second name, which the message gives; the pages not reached keep their older bytes,
// and nothing else is left.
TEST(PageSet, OlderPagesThatCannotGoBackStayUnderTheirSecondName) {
    const Files fresh = pagesOf("nova");
    const Files older = pagesOf("anterior");
    QTemporaryDir dir;
    write(dir.path(), older);
    QProcess p;
    start(p, dir.path(), "nova", {QStringLiteral("QV_FAIL_FROM=%1").arg(kPages + 3)});  // after 5 links, 2 renames
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString message = QString::fromUtf8(p.readAllStandardError());

    Files expected = older;
    for (int i : {0, 1}) {
        const QString name = pageName(i);
        expected[name] = fresh.at(name);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("o arquivo anterior \"%1\" não pôde voltar ao seu nome e está em \"%2/([^\"]+)\"")
                                   .arg(QRegularExpression::escape(dir.filePath(name)),
                                        QRegularExpression::escape(dir.path())))
                .match(message);
        ASSERT_TRUE(m.hasMatch()) << message.toStdString();
        expected[m.captured(1)] = older.at(name);
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": ")
                                       .arg(dir.filePath(pageName(2)))))
        << message.toStdString();
    EXPECT_EQ(contents(dir.path()), expected);
}

// Where the system refuses to give a new file the older one's mode or access list (a failing
// disk, a mount that fixes every file's owner, group and mode), the new files are put in place
// only where they already stand as the older ones did: else one file and a set alike fail naming
// the first file and why, the older files stay byte for byte and as closed as they were, and
// nothing else is left. A file system that keeps no lists takes the older mode as the whole access.
TEST(PageSet, AModeThatCannotBeGivenKeepsTheOlderFiles) {
    const QString namedR = QStringLiteral("u::rw-,u:4004:r--,g::---,m::r--,o::---");
    const struct {
        const char* name;
        const char* fault;
        int pages;
        uid_t owner;      // of the older pages, and their group 4100; 0: the test's own user
        mode_t mode;      // of the older pages
        bool listed;      // the older pages also carry namedR
        const char* why;  // the message's reason, or none: written
        const char* acl;  // of the pages after
    } cases[] = {
        {"a failing disk, one file", "QV_FAIL_MODE=1", 1, 0, 0600, true,
         "as permissões do arquivo anterior não puderam ser dadas ao novo: EIO", nullptr},
        {"a failing disk, a set", "QV_FAIL_MODE=1", kPages, 0, 0600, true,
         "as permissões do arquivo anterior não puderam ser dadas ao novo: EIO", nullptr},
        {"a failing disk, the new files as the older stood", "QV_FAIL_MODE=1", kPages, 0, 0600, false, nullptr,
         "u::rw-,g::---,o::---"},
        {"no lists kept", "QV_NO_ACLS=1", kPages, 0, 0640, false, nullptr, "u::rw-,g::r--,o::---"},
        {"a fixed mount", "QV_FIXED_MOUNT=4001:4100:0775", kPages, 4001, 0775, false, nullptr, "u::rwx,g::rwx,o::r-x"},
    };
    bool listsSkipped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Files older = pagesOf("anterior", c.pages);
        QTemporaryDir dir;
        if (c.listed && !keepsAccessLists(dir.path())) {
            listsSkipped = true;
            continue;
        }
        if (c.owner != 0 && ::geteuid() != 0) continue;  // giving files away takes the superuser
        write(dir.path(), older);
        for (const auto& [name, bytes] : older) {
            if (c.owner != 0) {
                ASSERT_EQ(::chown(nativeIn(dir.path(), name).constData(), c.owner, 4100), 0);
            }
            ASSERT_EQ(::chmod(nativeIn(dir.path(), name).constData(), c.mode), 0);
            if (c.listed) {
                ASSERT_TRUE(setAcl(dir.filePath(name), namedR.toLatin1().constData()));
            }
        }
        QProcess p;
        start(p, dir.path(), "nova", {QString::fromLatin1(c.fault)}, c.pages);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString message = QString::fromUtf8(p.readAllStandardError());
        if (c.why) {
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_EQ(message, QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2\n")
                                   .arg(dir.filePath(QStringLiteral("R.png")), QString::fromUtf8(c.why))
                                   .replace(QStringLiteral("EIO"), QString::fromLocal8Bit(std::strerror(EIO))));
            EXPECT_EQ(contents(dir.path()), older);
        } else {
            EXPECT_EQ(p.exitCode(), 0) << message.toStdString();
            EXPECT_EQ(contents(dir.path()), pagesOf("nova", c.pages));
        }
        const QString kept = c.acl ? QString::fromLatin1(c.acl) : namedR;
        for (const auto& [name, bytes] : older) {
            EXPECT_EQ(aclOf(dir.filePath(name)), kept) << name.toStdString();
            struct stat st;
            ASSERT_EQ(::stat(nativeIn(dir.path(), name).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, c.owner != 0 ? c.owner : ::geteuid()) << name.toStdString();
        }
    }
    if (listsSkipped) GTEST_SKIP() << "the cases with access lists: the temporary folder's file system keeps none";
}

// Where the file system keeps no access lists, a member of the pages' group who replaces them owns
// the new pages, and their older owner keeps what the group had: he reads and writes them as a
// member, and nobody outside the group opens them.
TEST(PageSet, WithoutListsTheOlderOwnerKeepsWhatHisGroupHad) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t a = 4001, b = 4002, outsider = 4003;
    constexpr gid_t contab = 4100;
    const Files older = pagesOf("anterior");
    QTemporaryDir dir, runtime;
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), a, contab), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0770), 0);
    ASSERT_EQ(::chown(QFile::encodeName(runtime.path()).constData(), b, b), 0);
    write(dir.path(), older);
    for (const auto& [name, bytes] : older) {
        ASSERT_EQ(::chown(nativeIn(dir.path(), name).constData(), a, contab), 0);
        ASSERT_EQ(::chmod(nativeIn(dir.path(), name).constData(), 0660), 0);
    }
    QProcess p;
    start(p, dir.path(), "nova", {QStringLiteral("QV_NO_ACLS=1"), QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()},
          kPages, {b, b, {contab}});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(contents(dir.path()), pagesOf("nova"));
    for (const auto& [name, bytes] : older) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, b);
        EXPECT_EQ(st.st_gid, contab);
        EXPECT_EQ(aclOf(path), QStringLiteral("u::rw-,g::rw-,o::---"));
        EXPECT_TRUE(opens(a, a, {contab}, path, O_RDWR));
        EXPECT_FALSE(opens(outsider, outsider, {}, path));
    }
}

// A second user who watches the folder while a set replaces pages he may not read sees nothing
// he could not open before: neither the new pages under their hidden names nor the copies that
// keep the older pages (on a file system without hard links), held as they all stand before the
// first page takes its name. The colleague that the pages' access list names reads them all, as
// he could the older pages, and the new pages keep that list.
TEST(PageSet, AWatcherOpensNothingHeCouldNotOpenBefore) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t a = 4001, named = 4004, watcher = 4005;
    constexpr gid_t contab = 4100;
    const QString acl = QStringLiteral("u::rw-,u:4004:r--,g::---,m::r--,o::---");
    const Files older = pagesOf("anterior");
    QTemporaryDir dir, marks;
    if (!keepsAccessLists(dir.path())) GTEST_SKIP() << "the temporary folder's file system keeps no access lists";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    write(dir.path(), older);
    for (const auto& [name, bytes] : older) {
        ASSERT_EQ(::chown(nativeIn(dir.path(), name).constData(), a, contab), 0);
        ASSERT_TRUE(setAcl(dir.filePath(name), acl.toLatin1().constData()));
    }
    const QString mark = marks.filePath(QStringLiteral("held")), go = marks.filePath(QStringLiteral("go"));
    QProcess p;
    start(p, dir.path(), "nova",
          {QStringLiteral("QV_NO_HARD_LINKS=1"), QStringLiteral("QV_HOLD_AT=1"), QStringLiteral("QV_HOLD_MARK=") + mark,
           QStringLiteral("QV_HOLD_GO=") + go});
    ASSERT_TRUE(waitHeld(p, mark)) << p.readAllStandardError().toStdString();
    QStringList hidden;
    for (const auto& [name, bytes] : contents(dir.path()))
        if (name.startsWith(QLatin1Char('.'))) hidden << name;
    EXPECT_EQ(hidden.size(), 2 * kPages) << "a new page and a copy of the older one for each page";
    for (const QString& name : hidden) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, a);
        EXPECT_EQ(st.st_gid, contab);
        EXPECT_EQ(aclOf(path), acl);
        EXPECT_FALSE(opens(watcher, watcher, {contab}, path));
        EXPECT_TRUE(opens(named, named, {}, path));
    }
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const Files now = contents(dir.path());
    EXPECT_EQ(now.size(), size_t(kPages));
    for (const auto& [name, bytes] : now) {
        EXPECT_EQ(aclOf(dir.filePath(name)), acl) << name.toStdString();
        EXPECT_FALSE(opens(watcher, watcher, {contab}, dir.filePath(name))) << name.toStdString();
    }
}
