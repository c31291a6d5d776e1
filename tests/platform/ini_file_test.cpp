#include <gtest/gtest.h>

#include "platform/app_error.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::IniFile;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCaseAndFileNameCase)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("ZOLV.INI"), "[ZOLV]\r\nano = 2013 \r\nDLL=fbclient.dll\r\n[Quorvel]\r\nQUADRO2=C\r\n");
    const IniFile ini(dir.path() + "/Zolv.ini");
    EXPECT_EQ(ini.resolvedPath(), dir.filePath("ZOLV.INI"));
    EXPECT_EQ(ini.readString("zolv", "Ano", "2005"), "2013");
    EXPECT_EQ(ini.readString("ZOLV", "dll", ""), "fbclient.dll");
    EXPECT_EQ(ini.readString("QUORVEL", "quadro2", ""), "C");
    EXPECT_EQ(ini.readString("ZOLV", "QUADRO2", "x"), "x");  // key of another section
    EXPECT_EQ(ini.readString("OUTRA", "ano", "d"), "d");
}

TEST(IniFile, MissingFileGivesDefaultAndWriteCreatesIt)
{
    QTemporaryDir dir;
    const IniFile ini(dir.path() + "/Zolv.ini");
    EXPECT_EQ(ini.readString("QUORVEL", "QUADRO2", "def"), "def");
    ini.writeString("QUORVEL", "QUADRO2", "O");
    EXPECT_EQ(ini.readString("quorvel", "QUADRO2", ""), "O");
    ini.writeString("QUORVEL", "QUADRO2", "C");
    EXPECT_EQ(ini.readString("QUORVEL", "QUADRO2", ""), "C");
    EXPECT_EQ(readBytes(dir.filePath("Zolv.ini")), QByteArray("[QUORVEL]\nQUADRO2=C\n"));
}
