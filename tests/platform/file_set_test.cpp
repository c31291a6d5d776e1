#include <gtest/gtest.h>

#include "platform/qt_printers.h"
#include "platform/app_error.h"
#include "platform/file_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <map>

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
