/*
 * Checks platform::IniFile against real files in temporary folders. The file name, section names
 * and key names are all matched without regard to case. A read returns the given default when the
 * file, section or key is missing. Each call reads the file from disk again. A write edits only
 * the bytes of its own key or appends them, keeping the file's encoding (Windows-1252, UTF-8, or
 * UTF-8 with a BOM) and its line ends. A failed write throws platform::AppError naming the file
 * and leaves the original bytes and folder exactly as they were.
 */
#include <gtest/gtest.h>

#include "platform/qt_printers.h"
#include "platform/app_error.h"
#include "platform/ini_file.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::IniFile;

namespace {

// ASSERT_TRUE inside a void helper only leaves the helper. The calling test still fails but
// carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns an empty array when the file cannot be opened, so a comparison also catches a file that
// is missing.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


}  // namespace

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCaseAndFileNameCase)
{
    QTemporaryDir dir;
    // The file is written as "ZOLV.INI" and opened as "Zolv.ini", so resolvedPath must find the
    // existing casing. " 2013 " is read back as "2013".
    writeBytes(dir.filePath("ZOLV.INI"), "[ZOLV]\r\nano = 2013 \r\nDLL=fbclient.dll\r\n[Quorvel]\r\nQUADRO2=C\r\n");
    const IniFile ini(dir.path() + "/Zolv.ini");
    EXPECT_EQ(ini.resolvedPath(), dir.filePath("ZOLV.INI"));
    EXPECT_EQ(ini.readString("zolv", "Ano", "2005"), "2013");
    EXPECT_EQ(ini.readString("ZOLV", "dll", ""), "fbclient.dll");
    EXPECT_EQ(ini.readString("QUORVEL", "quadro2", ""), "C");
    // A key is found only in its own section.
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
    // The section "[ZOLV]" appears twice, and the first "ano" wins. The ";" line, the line without
    // "=", the empty key and the key before any section are all skipped.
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
    // A second heading with the same name does not add to the first section.
    EXPECT_EQ(ini.readString("ZOLV", "DLL", "d"), "d");  // second section of the same name
}

TEST(IniFile, ReadsWindows1252WhenNotUtf8)
{
    QTemporaryDir dir;
    // These bytes are not valid UTF-8, so the whole file is decoded as Windows-1252.
    writeBytes(dir.filePath("Zolv.ini"), "[QUORVEL]\r\nNOME=Munic\xEDpio \x80\r\n");
    const IniFile ini(dir.filePath("Zolv.ini"));
    EXPECT_EQ(ini.readString("QUORVEL", "NOME", ""), QString::fromUtf8("Município €"));
}

// The file is the whole suite's: a write touches the bytes of its own key only and keeps the
// file's encoding and line ends.
TEST(IniFile, WriteChangesOnlyItsOwnKeyAndKeepsTheFileEncoding)
{
    // before is the file's content. after is its exact expected content once value has been
    // written to section/key.
    struct Case {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;  // UTF-8 in the source
        QByteArray after;
    };
    // The accented bytes make this file Windows-1252, so the cases that use it show how that
    // encoding is kept.
    const QByteArray cidade("[ZOLV]\r\nMunicipio=S\xE3o Jos\xE9 da Concei\xE7\xE3o\r\nano=2013\r\n");
    // A new key goes after its section's last key and before any blank lines. A new section is
    // appended after a blank line. A rewritten line takes the caller's key casing, drops its
    // spacing, and copies the line end of the line before it.
    const Case cases[] = {
        {"existing key, Windows-1252 file, CRLF", cidade + "[QUORVEL]\r\nQUADRO2=O\r\n", "QUORVEL",
         "QUADRO2", "C", cidade + "[QUORVEL]\r\nQUADRO2=C\r\n"},
        {"new key in an existing section", cidade + "\r\n[QUORVEL]\r\nOUTRA=x\r\n\r\n", "QUORVEL", "QUADRO2",
         "C", cidade + "\r\n[QUORVEL]\r\nOUTRA=x\r\nQUADRO2=C\r\n\r\n"},
        {"new section, accented value written in Windows-1252", cidade, "QUORVEL", "NOTA", "Orçamento",
         cidade + "\r\n[QUORVEL]\r\nNOTA=Or\xE7" "amento\r\n"},
        {"accented key rewritten in Windows-1252", cidade, "ZOLV", "municipio", "Itaú",
         "[ZOLV]\r\nmunicipio=Ita\xFA\r\nano=2013\r\n"},
        {"UTF-8 file stays UTF-8", "[ZOLV]\nMunicipio=S\xC3\xA3o Jos\xC3\xA9\n[QUORVEL]\nQUADRO2=O\n", "QUORVEL",
         "NOTA", "Orçamento",
         "[ZOLV]\nMunicipio=S\xC3\xA3o Jos\xC3\xA9\n[QUORVEL]\nQUADRO2=O\nNOTA=Or\xC3\xA7" "amento\n"},
        {"UTF-8 with BOM keeps the BOM", "\xEF\xBB\xBF[QUORVEL]\r\nQUADRO2=O\r\n", "QUORVEL", "QUADRO2", "Ç",
         "\xEF\xBB\xBF[QUORVEL]\r\nQUADRO2=\xC3\x87\r\n"},
        {"plain ASCII file takes Windows-1252", "[ZOLV]\nano=2013\n", "ZOLV", "Municipio", "Ribeirão",
         "[ZOLV]\nano=2013\nMunicipio=Ribeir\xE3o\n"},
        {"mixed line ends each kept; the new line takes its neighbour's",
         "[ZOLV]\r\nano=2013\r\n[QUORVEL]\nQUADRO2=O\n\r\n; fim\r", "ZOLV", "DLL", "x",
         "[ZOLV]\r\nano=2013\r\nDLL=x\r\n[QUORVEL]\nQUADRO2=O\n\r\n; fim\r"},
        {"last line without an end gets one before the new line", "[QUORVEL]\nQUADRO2=O", "QUORVEL",
         "NOTA", "1", "[QUORVEL]\nQUADRO2=O\nNOTA=1\n"},
        {"spacing and comments elsewhere untouched", "; S\xE3o\n[QUORVEL]\n  OUTRA =  x  \nquadro2 = O\n",
         "QUORVEL", "QUADRO2", "C", "; S\xE3o\n[QUORVEL]\n  OUTRA =  x  \nQUADRO2=C\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Written as "ZOLV.INI" but opened as "Zolv.ini". The edit must land in the existing file.
        writeBytes(dir.filePath("ZOLV.INI"), c.before);
        const IniFile ini(dir.filePath("Zolv.ini"));
        ini.writeString(c.section, c.key, QString::fromUtf8(c.value));
        EXPECT_EQ(readBytes(dir.filePath("ZOLV.INI")), c.after);
        // Reading back through the same object must decode what was just written.
        EXPECT_EQ(ini.readString(c.section, c.key, ""), QString::fromUtf8(c.value));
    }
}

TEST(IniFile, NewFileIsWindows1252)
{
    QTemporaryDir dir;
    const IniFile ini(dir.filePath("Zolv.ini"));
    ini.writeString("QUORVEL", "NOTA", QString::fromUtf8("Conceição"));
    // A new file gets "\n" line ends and Windows-1252 bytes.
    EXPECT_EQ(readBytes(dir.filePath("Zolv.ini")), QByteArray("[QUORVEL]\nNOTA=Concei\xE7\xE3o\n"));
    EXPECT_EQ(ini.readString("QUORVEL", "NOTA", ""), QString::fromUtf8("Conceição"));
}

TEST(IniFile, TextAWindows1252FileCannotHoldThrowsAndLeavesTheFile)
{
    QTemporaryDir dir;
    const QByteArray before("[ZOLV]\r\nMunicipio=S\xE3o Paulo\r\n");
    writeBytes(dir.filePath("Zolv.ini"), before);
    const IniFile ini(dir.filePath("Zolv.ini"));
    // Both values hold characters that Windows-1252 cannot encode. Each must throw an error naming
    // the path, and the file must stay byte for byte as before.
    for (const char* value : {"東京", "a\xF0\x9F\x99\x82"}) {
        try {
            ini.writeString("ZOLV", "Municipio", QString::fromUtf8(value));
            ADD_FAILURE() << "no error for " << value;
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.message().contains(dir.filePath("Zolv.ini"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(readBytes(dir.filePath("Zolv.ini")), before);
}

TEST(IniFile, WriteKeepsTheRestOfTheFileAndEditsInPlace)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("ZOLV.ini"),
               "; suite settings\n[ZOLV]\nano=2013\n\n[quorvel]\nquadro2=O\nOUTRA=x\n\n[FIM]\nk=v\n");
    const IniFile ini(dir.filePath("Zolv.INI"));
    // "[quorvel]" and "quadro2" are found in lower case, and the key line is rewritten in the
    // caller's casing.
    ini.writeString("QUORVEL", "QUADRO2", "C");    // existing key, other casing
    ini.writeString("ZOLV", "Novo", "1");           // new key in an existing section
    ini.writeString("NOVA", "chave", "valor");      // new section
    EXPECT_EQ(readBytes(dir.filePath("ZOLV.ini")),
              QByteArray("; suite settings\n[ZOLV]\nano=2013\nNovo=1\n\n[quorvel]\nQUADRO2=C\nOUTRA=x\n\n"
                         "[FIM]\nk=v\n\n[NOVA]\nchave=valor\n"));
    // No second file is created in the requested casing.
    EXPECT_FALSE(QFile::exists(dir.filePath("Zolv.INI")));
}

TEST(IniFile, WriteWhereNoFileCanBeMadeThrowsNamingTheFile)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("plain"), "x");
    // One parent folder is missing and the other is a regular file. Neither case may create
    // anything.
    for (const QString& path : {dir.filePath("missing/Zolv.ini"), dir.filePath("plain/Zolv.ini")}) {
        try {
            IniFile(path).writeString("QUORVEL", "QUADRO2", "C");
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    // Only the helper's own file remains, so nothing was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"plain"});
    EXPECT_EQ(readBytes(dir.filePath("plain")), "x");
}

// A write cut short (a full disk, a quota) fails for the superuser too.
TEST(IniFile, WriteCutShortThrowsAndKeepsTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Zolv.ini");
    const QByteArray before("[QUORVEL]\nQUADRO2=O\n");
    writeBytes(path, before);
    {
        // While the limit object is in scope the write cannot finish, and IniFile must report that
        // as an AppError.
        const FileSizeLimit limit(8);
        EXPECT_THROW(IniFile(path).writeString("QUORVEL", "QUADRO2", "C"), platform::AppError);
    }
    EXPECT_EQ(readBytes(path), before);
    // No leftover file sits beside the original after the failed replacement.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Zolv.ini"});
}

// The settings file is replaced as every file the program writes: a read-only one (no write
// permission, which binds no superuser: the bits tell) is refused, naming it, and stays byte for
// byte; one reached through a link (ZOLV.INI -> conf/zolv.ini) is written where the link ends,
// and the link stays a link.
TEST(IniFile, AReadOnlyFileIsRefusedAndALinkedOneWrittenWhereTheLinkEnds)
{
    const QByteArray before("[QUORVEL]\r\nQUADRO2=O\r\n");
    QTemporaryDir dir;
    const QString path = dir.filePath("ZOLV.INI");
    writeBytes(path, before);
    // Only read bits are set, so the refusal follows the permission bits.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    try {
        IniFile(dir.filePath("Zolv.ini")).writeString("QUORVEL", "QUADRO2", "C");
        ADD_FAILURE() << "no error";
    } catch (const platform::AppError& e) {
        // The message names the file's real casing, not the requested one.
        EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo \"" + path + "\": o arquivo é somente leitura");
    }
    EXPECT_EQ(readBytes(path), before);
    // Hidden is included so that a leftover hidden file would also make this fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZOLV.INI"});

    QTemporaryDir linked;
    ASSERT_TRUE(QDir(linked.path()).mkdir("conf"));
    writeBytes(linked.filePath("conf/zolv.ini"), before);
    // A relative link: ZOLV.INI points to conf/zolv.ini.
    ASSERT_TRUE(QFile::link("conf/zolv.ini", linked.filePath("ZOLV.INI")));
    IniFile(linked.filePath("Zolv.ini")).writeString("QUORVEL", "QUADRO2", "C");
    // The target receives the new bytes and the link is still a link.
    EXPECT_EQ(readBytes(linked.filePath("conf/zolv.ini")), "[QUORVEL]\r\nQUADRO2=C\r\n");
    EXPECT_EQ(QFileInfo(linked.filePath("ZOLV.INI")).symLinkTarget(), linked.filePath("conf/zolv.ini"));
}

TEST(IniFile, EveryCallReadsTheFileAgain)
{
    QTemporaryDir dir;
    // The object exists before the file does, yet it finds "ZOLV.INI" later. This shows both the
    // path resolution and the contents are fresh on each call.
    const IniFile ini(dir.filePath("Zolv.ini"));
    writeBytes(dir.filePath("ZOLV.INI"), "[ZOLV]\nano=2013\n");
    EXPECT_EQ(ini.readString("ZOLV", "ano", ""), "2013");
    writeBytes(dir.filePath("ZOLV.INI"), "[ZOLV]\nano=2014\n");
    EXPECT_EQ(ini.readString("ZOLV", "ano", ""), "2014");
}
