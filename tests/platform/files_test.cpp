/*
 * Checks three helpers from platform/files.h: the program folder, file lookup that ignores letter
 * case, and reading an environment variable. The program folder defaults to the executable's own
 * folder, an explicit setting overrides it, and an empty setting restores the default. Lookup
 * returns the joined path even when nothing matches, so callers use fileExistsNoCase to test for
 * existence.
 */
#include <gtest/gtest.h>

#include "platform/qt_printers.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(ProgramFolder, IsTheExecutablesFolderUnlessSet)
{
    // The expected default comes from /proc/self/exe, made canonical, with a trailing "/" added.
    const QString exeFolder = QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath() + "/";
    EXPECT_EQ(platform::programFolder(), exeFolder);
    {
        // Creating a QCoreApplication must not change the answer.
        int argc = 1;
        char name[] = "test";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        EXPECT_EQ(platform::programFolder(), exeFolder);
    }
    // A setting without a final "/" gets one added.
    platform::setProgramFolder("/tmp/prog");
    EXPECT_EQ(platform::programFolder(), "/tmp/prog/");
    platform::setProgramFolder("/tmp/other/");
    EXPECT_EQ(platform::programFolder(), "/tmp/other/");
    platform::setProgramFolder(QString());
    EXPECT_EQ(platform::programFolder(), exeFolder);
}

TEST(FindFileNoCase, FindsAnyCasingAndPrefersTheExactName)
{
    QTemporaryDir dir;
    // "ZOLV.INI" and "zolv.ini" only exist as two files on a case-sensitive file system. That is
    // what lets the exact name be shown to win.
    for (const char* name : {"ZOLV.INI", "Ajuda.CHM", "zolv.ini"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString folder = dir.path() + "/";
    EXPECT_EQ(platform::findFileNoCase(folder, "zolv.ini"), folder + "zolv.ini");
    EXPECT_EQ(platform::findFileNoCase(folder, "ZOLV.INI"), folder + "ZOLV.INI");
    EXPECT_EQ(platform::findFileNoCase(dir.path(), "ajuda.chm"), folder + "Ajuda.CHM");  // no final "/"
    EXPECT_TRUE(platform::fileExistsNoCase(folder, "AJUDA.chm"));
    // With no match in any casing, the folder and name are joined unchanged.
    EXPECT_EQ(platform::findFileNoCase(folder, "Nada.txt"), folder + "Nada.txt");
    EXPECT_FALSE(platform::fileExistsNoCase(folder, "Nada.txt"));
    EXPECT_FALSE(platform::fileExistsNoCase(folder + "missing/", "x"));
}

TEST(LeVariavelAmbiente, ValueOrEmpty)
{
    qputenv("QV_TEST_VAR", "C:\\Users\\ana\\AppData");
    EXPECT_EQ(platform::LeVariavelAmbiente("QV_TEST_VAR"), "C:\\Users\\ana\\AppData");
    qunsetenv("QV_TEST_VAR");
    EXPECT_EQ(platform::LeVariavelAmbiente("QV_TEST_VAR"), "");
}
