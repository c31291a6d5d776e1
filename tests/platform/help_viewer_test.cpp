#include <gtest/gtest.h>

#include "platform/desktop_sandbox.h"
#include "platform/help_viewer.h"
#include "platform/qt_printers.h"

namespace {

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
    EXPECT_FALSE(platform::openHelpFile(help, "::/zolv8.htm"));
}

TEST_F(HelpViewerTest, MissingFileOpensNothing)
{
    desktop.fakeProgram("xchm");
    EXPECT_FALSE(platform::openHelpFile(desktop.path("nada.chm"), "::/zolv8.htm"));
}

TEST_F(HelpViewerTest, HelpViewerIsGivenTheTopic)
{
    desktop.fakeProgram("xchm");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(desktop.argumentsOf("xchm"), QStringList{"file:" + help + "#xchm:/zolv8.htm"});
}

TEST_F(HelpViewerTest, OtherHelpViewerIsGivenThePage)
{
    desktop.fakeProgram("kchmviewer");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(desktop.argumentsOf("kchmviewer"), QStringList({"-showPage", "zolv8.htm", help}));
}

TEST_F(HelpViewerTest, GenericOpenerOnlyWhenTheDesktopHasAnApplicationForTheFile)
{
    desktop.fakeProgram("xdg-open");
    EXPECT_FALSE(platform::openHelpFile(help, "::/zolv8.htm"));

    // Listed in the cache but not installed: still none.
    desktop.writeFile("sysdata/applications/mimeinfo.cache",
              "[MIME Cache]\napplication/vnd.ms-htmlhelp=chmview.desktop;\n");
    EXPECT_FALSE(platform::openHelpFile(help, "::/zolv8.htm"));

    desktop.writeFile("sysdata/applications/chmview.desktop", "[Desktop Entry]\nType=Application\nExec=chmview %f\n");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(desktop.argumentsOf("xdg-open"), QStringList{help});
}

TEST_F(HelpViewerTest, UserDefaultApplicationCounts)
{
    desktop.fakeProgram("xdg-open");
    desktop.writeFile("config/mimeapps.list", "[Default Applications]\napplication/x-chm=my-viewer.desktop\n");
    desktop.writeFile("data/applications/my-viewer.desktop", "[Desktop Entry]\nType=Application\nExec=v %f\n");
    ASSERT_TRUE(platform::openHelpFile(help, "::/zolv8.htm"));
    EXPECT_EQ(desktop.argumentsOf("xdg-open"), QStringList{help});
}
