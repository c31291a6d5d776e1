#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include "platform/help_viewer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A sandbox for the desktop: its own PATH and freedesktop folders, and a help file.
class HelpViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* sub : {"bin", "config", "data/applications", "sysdata/applications", "sysconfig"})
            QDir().mkpath(root.filePath(sub));
        help = root.filePath("ZOLV_HELP_ENSINO.chm");
        QFile f(help);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        qputenv("PATH", root.filePath("bin").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", root.filePath("config").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", root.filePath("sysconfig").toLocal8Bit());
        qputenv("XDG_DATA_HOME", root.filePath("data").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", root.filePath("sysdata").toLocal8Bit());
    }

    // A program on PATH that writes its arguments, one a line, to `name`.args.
    void fakeProgram(const QString& name)
    {
        const QString out = root.filePath(name + ".args");
        QFile f(root.filePath("bin/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && /bin/mv '%1.tmp' '%1'\n").arg(out).toUtf8());
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    QStringList argumentsOf(const QString& name)
    {
        const QString out = root.filePath(name + ".args");
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(out) && !deadline.hasExpired())
            QThread::msleep(20);
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    void writeFile(const QString& relative, const QByteArray& bytes)
    {
        QFile f(root.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir root;
    QString help;
};

}  // namespace

TEST_F(HelpViewerTest, NoViewerOnTheMachine)
{
    EXPECT_FALSE(platform::openHelpFile(help, "::/zolv8.htm"));
}

TEST_F(HelpViewerTest, MissingFileOpensNothing)
{
    fakeProgram("xchm");
    EXPECT_FALSE(platform::openHelpFile(root.filePath("nada.chm"), "::/zolv8.htm"));
}

TEST_F(HelpViewerTest, HelpViewerIsGivenTheTopic)
{
    fakeProgram("xchm");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(argumentsOf("xchm"), QStringList{"file:" + help + "#xchm:/zolv8.htm"});
}

TEST_F(HelpViewerTest, OtherHelpViewerIsGivenThePage)
{
    fakeProgram("kchmviewer");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(argumentsOf("kchmviewer"), QStringList({"-showPage", "zolv8.htm", help}));
}

TEST_F(HelpViewerTest, GenericOpenerOnlyWhenTheDesktopHasAnApplicationForTheFile)
{
    fakeProgram("xdg-open");
    EXPECT_FALSE(platform::openHelpFile(help, "::/zolv8.htm"));

    // Listed in the cache but not installed: still none.
    writeFile("sysdata/applications/mimeinfo.cache",
              "[MIME Cache]\napplication/vnd.ms-htmlhelp=chmview.desktop;\n");
    EXPECT_FALSE(platform::openHelpFile(help, "::/zolv8.htm"));

    writeFile("sysdata/applications/chmview.desktop", "[Desktop Entry]\nType=Application\nExec=chmview %f\n");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(argumentsOf("xdg-open"), QStringList{help});
}

TEST_F(HelpViewerTest, UserDefaultApplicationCounts)
{
    fakeProgram("xdg-open");
    writeFile("config/mimeapps.list", "[Default Applications]\napplication/x-chm=my-viewer.desktop\n");
    writeFile("data/applications/my-viewer.desktop", "[Desktop Entry]\nType=Application\nExec=v %f\n");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(argumentsOf("xdg-open"), QStringList{help});
}
