/*
 * Runs openHelpFile and openWebAddress inside a DesktopSandbox. The sandbox holds fake programs
 * that record their arguments, along with user config, user data and system data folders. Each
 * help test fakes one viewer and checks the return value and the exact arguments that viewer
 * received. The generic opener counts only when an installed desktop entry is linked to the help
 * file's MIME type, either through the system cache or the user's mimeapps.list. Web addresses
 * follow the same rule, using the address's scheme as the type.
 */
#include <gtest/gtest.h>

#include "platform/desktop_sandbox.h"
#include "platform/help_viewer.h"
#include "platform/qt_printers.h"

namespace {

// Gives every test a fresh sandbox containing an empty help file, so each test can choose which
// programs exist.
class HelpViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        help = desktop.path("ZOLV_HELP_ENSINO.chm");
        desktop.writeFile("ZOLV_HELP_ENSINO.chm", "");
    }

    DesktopSandbox desktop;
    QString help;
};

}  // namespace

TEST_F(HelpViewerTest, NoViewerOnTheMachine)
{
    // No program has been faked, so no viewer can be found.
    EXPECT_FALSE(platform::openHelpFile(help, "::/zolv8.htm"));
}

TEST_F(HelpViewerTest, MissingFileOpensNothing)
{
    desktop.fakeProgram("xchm");
    // A viewer is present, but openHelpFile refuses a help file that does not exist.
    EXPECT_FALSE(platform::openHelpFile(desktop.path("nada.chm"), "::/zolv8.htm"));
}

TEST_F(HelpViewerTest, HelpViewerIsGivenTheTopic)
{
    desktop.fakeProgram("xchm");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    // The topic "::/zolv8.htm" becomes the fragment "#xchm:/zolv8.htm", placed after a "file:"
    // address, all in one argument.
    EXPECT_EQ(desktop.argumentsOf("xchm"), QStringList{"file:" + help + "#xchm:/zolv8.htm"});
}

TEST_F(HelpViewerTest, OtherHelpViewerIsGivenThePage)
{
    desktop.fakeProgram("kchmviewer");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    // This viewer gets "-showPage" and the page name with "::/" stripped, then the file path as a
    // separate argument.
    EXPECT_EQ(desktop.argumentsOf("kchmviewer"), QStringList({"-showPage", "zolv8.htm", help}));
}

TEST_F(HelpViewerTest, GenericOpenerOnlyWhenTheDesktopHasAnApplicationForTheFile)
{
    desktop.fakeProgram("xdg-open");
    // The opener on its own is not enough, because no desktop entry claims the help type yet.
    EXPECT_FALSE(platform::openHelpFile(help, "::/zolv8.htm"));

    // Listed in the cache but not installed: still none.
    desktop.writeFile("sysdata/applications/mimeinfo.cache",
              "[MIME Cache]\napplication/vnd.ms-htmlhelp=chmview.desktop;\n");
    EXPECT_FALSE(platform::openHelpFile(help, "::/zolv8.htm"));

    // Once the entry that the cache names exists, the opener gets only the file path and the topic
    // is dropped.
    desktop.writeFile("sysdata/applications/chmview.desktop", "[Desktop Entry]\nType=Application\nExec=chmview %f\n");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(desktop.argumentsOf("xdg-open"), QStringList{help});
}

TEST_F(HelpViewerTest, UserDefaultApplicationCounts)
{
    desktop.fakeProgram("xdg-open");
    // This uses a different MIME type name from the cache test, application/x-chm, in the user's
    // default applications list.
    desktop.writeFile("config/mimeapps.list", "[Default Applications]\napplication/x-chm=my-viewer.desktop\n");
    desktop.writeFile("data/applications/my-viewer.desktop", "[Desktop Entry]\nType=Application\nExec=v %f\n");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(desktop.argumentsOf("xdg-open"), QStringList{help});
}

// xdg-open reports success as soon as it starts, browser or not: the address goes to it only
// when the desktop names an installed application for its scheme.
TEST(WebAddress, OpenedOnlyWhereTheDesktopHasAnApplicationForTheScheme)
{
    const QString address = "https://www.example.org/sites/planilha.xls";
    // One row per desktop setup. opened is both the expected return value and whether the opener
    // must have been called.
    struct Caso {
        const char* what;
        QStringList files;  // relative path, then contents
        bool opened;
    };
    const QString browser = "[Desktop Entry]\nType=Application\nExec=browser %u\n";
    // The http-only row shows the scheme has to match exactly. The last row's id
    // "org-browser.desktop" is found as org/browser.desktop under a subfolder.
    const Caso casos[] = {
        {"no association at all", {}, false},
        {"associated but not installed",
         {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/https=browser.desktop\n"}, false},
        {"only plain http has a browser",
         {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser.desktop\n",
          "data/applications/browser.desktop", browser},
         false},
        {"the user's default browser",
         {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/https=browser.desktop\n",
          "data/applications/browser.desktop", browser},
         true},
        {"a system browser in the cache",
         {"sysdata/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/https=org-browser.desktop;\n",
          "sysdata/applications/org/browser.desktop", browser},
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        DesktopSandbox desktop;
        desktop.fakeProgram("xdg-open");
        // Creates the subfolder that the last row's entry is written into.
        QDir().mkpath(desktop.path("sysdata/applications/org"));
        // The list is read in pairs. The i + 1 bound skips a trailing path that has no contents.
        for (qsizetype i = 0; i + 1 < c.files.size(); i += 2)
            desktop.writeFile(c.files[i], c.files[i + 1].toUtf8());
        EXPECT_EQ(platform::openWebAddress(address), c.opened);
        if (c.opened)
            EXPECT_EQ(desktop.argumentsOf("xdg-open"), QStringList{address});
        else
            EXPECT_FALSE(QFile::exists(desktop.path("xdg-open.args")));
    }
}

TEST(WebAddress, NoAddressNoOpener)
{
    DesktopSandbox desktop;
    desktop.fakeProgram("xdg-open");
    desktop.writeFile("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/https=b.desktop\n");
    desktop.writeFile("data/applications/b.desktop", "[Desktop Entry]\nType=Application\nExec=b %u\n");
    // An https handler is installed, yet an empty address and one with no scheme are still
    // refused.
    EXPECT_FALSE(platform::openWebAddress(""));
    EXPECT_FALSE(platform::openWebAddress("sem esquema"));
    EXPECT_FALSE(QFile::exists(desktop.path("xdg-open.args")));
}
