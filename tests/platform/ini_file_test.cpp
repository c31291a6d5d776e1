#include <gtest/gtest.h>

#include "platform/qt_printers.h"
#include "platform/app_error.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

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

TEST(IniFile, IgnoresLinesThatAreNotKeyValueAndTakesTheFirstOfDuplicates)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("z.ini"),
               "orphan=1\n[ZOLV]\n; Ano=1999\njust text\n=novalue\n  Servidor =  dbhost  \n"
               "Caminho=\"C:\\Base\\\"\nano=2013\nano=2014\n[ZOLV]\nDLL=second\n");
    const IniFile ini(dir.filePath("z.ini"));
    EXPECT_EQ(ini.readString("ZOLV", "ano", ""), "2013");
    EXPECT_EQ(ini.readString("ZOLV", "Servidor", ""), "dbhost");
    EXPECT_EQ(ini.readString("ZOLV", "Caminho", ""), "C:\\Base\\");  // surrounding quotes dropped
    EXPECT_EQ(ini.readString("ZOLV", "just text", "d"), "d");
    EXPECT_EQ(ini.readString("ZOLV", "", "d"), "d");
    EXPECT_EQ(ini.readString("", "orphan", "d"), "d");  // before any section: nobody's
    EXPECT_EQ(ini.readString("ZOLV", "DLL", "d"), "d");  // second section of the same name
}

TEST(IniFile, ReadsWindows1252WhenNotUtf8AndWritesUtf8)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Zolv.ini"), "[QUORVEL]\r\nNOME=Munic\xEDpio \x80\r\n");
    const IniFile ini(dir.filePath("Zolv.ini"));
    EXPECT_EQ(ini.readString("QUORVEL", "NOME", ""), QString::fromUtf8("Município €"));
    ini.writeString("QUORVEL", "QUADRO2", "C");
    EXPECT_EQ(readBytes(dir.filePath("Zolv.ini")),
              QByteArray("[QUORVEL]\r\nNOME=Munic\xC3\xADpio \xE2\x82\xAC\r\nQUADRO2=C\r\n"));
    EXPECT_EQ(ini.readString("QUORVEL", "NOME", ""), QString::fromUtf8("Município €"));
}

TEST(IniFile, WriteKeepsTheRestOfTheFileAndEditsInPlace)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("ZOLV.ini"),
               "; suite settings\n[ZOLV]\nano=2013\n\n[quorvel]\nquadro2=O\nOUTRA=x\n\n[FIM]\nk=v\n");
    const IniFile ini(dir.filePath("Zolv.INI"));
    ini.writeString("QUORVEL", "QUADRO2", "C");    // existing key, other casing
    ini.writeString("ZOLV", "Novo", "1");           // new key in an existing section
    ini.writeString("NOVA", "chave", "valor");      // new section
    EXPECT_EQ(readBytes(dir.filePath("ZOLV.ini")),
              QByteArray("; suite settings\n[ZOLV]\nano=2013\nNovo=1\n\n[quorvel]\nQUADRO2=C\nOUTRA=x\n\n"
                         "[FIM]\nk=v\n\n[NOVA]\nchave=valor\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath("Zolv.INI")));
}

TEST(IniFile, WriteWhereNoFileCanBeMadeThrowsNamingTheFile)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("plain"), "x");
    for (const QString& path : {dir.filePath("missing/Zolv.ini"), dir.filePath("plain/Zolv.ini")}) {
        try {
            IniFile(path).writeString("QUORVEL", "QUADRO2", "C");
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"plain"});
    EXPECT_EQ(readBytes(dir.filePath("plain")), "x");
}

TEST(IniFile, ReadOnlyFolderThrowsAndKeepsTheFileWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    QTemporaryDir dir;
    const QString path = dir.filePath("Zolv.ini");
    const QByteArray before("[QUORVEL]\nQUADRO2=O\n");
    writeBytes(path, before);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(IniFile(path).writeString("QUORVEL", "QUADRO2", "C"), platform::AppError);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Zolv.ini"});
}

TEST(IniFile, EveryCallReadsTheFileAgain)
{
    QTemporaryDir dir;
    const IniFile ini(dir.filePath("Zolv.ini"));
    writeBytes(dir.filePath("ZOLV.INI"), "[ZOLV]\nano=2013\n");
    EXPECT_EQ(ini.readString("ZOLV", "ano", ""), "2013");
    writeBytes(dir.filePath("ZOLV.INI"), "[ZOLV]\nano=2014\n");
    EXPECT_EQ(ini.readString("ZOLV", "ano", ""), "2014");
}
