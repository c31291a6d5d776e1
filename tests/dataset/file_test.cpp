/*
 * Tests how Dataset saves to and loads from a file: saveToFile writes the fields and rows, and
 * loadFromFile rebuilds them into another Dataset. Each test works inside a QTemporaryDir and
 * builds its data through the fixture helpers. It then checks the bytes on disk with readAll and
 * the folder contents with a QDir listing. A failed save must raise platform::AppError naming the
 * path, leave any earlier file byte for byte, and leave no other file in the folder. A failed load
 * must leave the target's fields and rows untouched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "dataset/dataset.h"
#include "dataset_fixture.h"
#include "platform/app_error.h"
#include "support/file_size_limit.h"

using ds::Dataset;
using ds::FieldType;
using testds::addRow;

namespace {

// Seven fields, one per FieldType the snapshot must carry. Only S and N pass a third value, which
// is given as the field size and compared again after loading.
void defineAllTypes(Dataset& d)
{
    testds::define(d, {{"I", FieldType::Integer},
                       {"S", FieldType::String, 6},
                       {"F", FieldType::Float},
                       {"D", FieldType::Date},
                       {"T", FieldType::DateTime},
                       {"N", FieldType::Decimal, 2},
                       {"B", FieldType::Blob}});
}

// Runs `action`, which must raise an error whose message names `path`.
void expectErrorNaming(const std::function<void()>& action, const QString& path)
{
    // Three outcomes: the test fails if the action returns normally, and also if an AppError's
    // message lacks the path. Any exception other than platform::AppError is not caught here and
    // reaches gtest.
    try {
        action();
        ADD_FAILURE() << "no error for " << path.toStdString();
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unopenable or missing file yields an empty array rather than an error, so byte
    // comparisons simply fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(DatasetFile, SaveAndLoadKeepFieldsRowsAndNulls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QUORVELQ4.XML"));

    Dataset d(QStringLiteral("cdsQ4"));
    defineAllTypes(d);
    const QDateTime stamp(QDate(2013, 3, 31), QTime(23, 59, 58, 120));
    // Each value tests an edge: an integer beyond 32 bits, non-ASCII text, a float with no exact
    // binary form, and a timestamp with milliseconds. The decimal is given as text, and the blob
    // is built with an explicit length of 2 so that its leading zero byte is kept.
    addRow(d, {5000000000LL, "ação", -0.1, QDate(2013, 1, 2), stamp, "123456.78", QByteArray("\x00\xff", 2)});
    // Every field is Null, and after loading each must read back as Null rather than as an empty
    // or zero value.
    addRow(d, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    // The string holds a character outside the Basic Multilingual Plane (a UTF-16 surrogate pair)
    // plus one letter. The float is near the top of the double range.
    addRow(d, {-7, "\U0001F600x", 1e300, QDate(1899, 12, 30), QVariant(), "-0.01", QVariant()});
    // This filter would keep only the -7 row. Switching it on before saving checks that all three
    // rows still reach the file.
    d.setFilter(QStringLiteral("I = -7"));
    d.setFiltered(true);  // the file holds the data, not the view
    d.saveToFile(path);

    Dataset back;
    // The index is set on the empty dataset before loading, and it survives the load. Rows come
    // back sorted by I: the all-Null row first, then -7, then 5000000000, which is the order the
    // checks below walk.
    back.setIndexFieldNames(QStringLiteral("I"));
    back.loadFromFile(path);
    EXPECT_TRUE(back.isActive());
    EXPECT_EQ(back.fieldNames(), d.fieldNames());
    for (int i = 0; i < back.fieldCount(); ++i) {
        EXPECT_EQ(back.field(i).dataType(), d.field(i).dataType());
        EXPECT_EQ(back.field(i).size(), d.field(i).size());
    }
    // A count of 3 shows that the two rows hidden by the filter were saved too.
    ASSERT_EQ(back.rowCountAll(), 3);
    EXPECT_EQ(back.indexFieldNames(), QStringLiteral("I"));  // own index applied: Null first

    back.first();
    for (int i = 0; i < back.fieldCount(); ++i)
        EXPECT_TRUE(back.field(i).isNull()) << i;
    back.next();
    EXPECT_EQ(back.fieldByName("I").asInteger(), -7);
    EXPECT_EQ(back.fieldByName("S").asString(), QStringLiteral("\U0001F600x"));
    EXPECT_EQ(back.fieldByName("F").asFloat(), 1e300);
    EXPECT_EQ(back.fieldByName("N").asString(), QStringLiteral("-0.01"));
    back.next();
    // Read with asLargeInt because 5000000000 does not fit in 32 bits.
    EXPECT_EQ(back.fieldByName("I").asLargeInt(), 5000000000LL);
    EXPECT_EQ(back.fieldByName("S").asString(), QStringLiteral("ação"));
    EXPECT_EQ(back.fieldByName("F").asFloat(), -0.1);
    EXPECT_EQ(back.fieldByName("D").asDate(), QDate(2013, 1, 2));
    EXPECT_EQ(back.fieldByName("T").asDateTime(), stamp);
    EXPECT_EQ(back.fieldByName("N").asString(), QStringLiteral("123456.78"));
    EXPECT_EQ(back.fieldByName("B").asBytes(), QByteArray("\x00\xff", 2));
}

TEST(DatasetFile, StructureOnlySnapshotReplacesAnExistingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QUORVELQ9.XML"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // A 4096-byte file of 'x'. The new snapshot must end up shorter, which shows it replaced
        // the file rather than writing over its start and leaving the old tail.
        old.write(QByteArray(4096, 'x'));
    }
    Dataset d;
    defineAllTypes(d);
    d.saveToFile(path);  // right after creating: the structure only
    const QByteArray first = readAll(path);
    // Every snapshot in these tests is recognised by this leading tag.
    EXPECT_TRUE(first.startsWith("QVDS"));
    EXPECT_LT(first.size(), 4096);
    // Only the target remains, so any intermediate file used during the save is gone after a
    // success.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"QUORVELQ9.XML"}));  // no temp left

    Dataset back;
    back.loadFromFile(path);
    EXPECT_EQ(back.fieldCount(), 7);
    // The structure comes back with all seven fields and zero rows.
    EXPECT_EQ(back.rowCountAll(), 0);
}

TEST(DatasetFile, UnwritableTargetRaisesNamingTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Dataset d;
    defineAllTypes(d);
    addRow(d, {1, "a", 1.0, QVariant(), QVariant(), "1", QVariant()});

    // A folder that does not exist, and a "folder" that is a file: both unwritable, also as root.
    const QString blocker = dir.filePath(QStringLiteral("ARQ2013"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Both paths must fail regardless of process permissions, and each error message must contain
    // the exact path given.
    for (const QString& path : {dir.filePath(QStringLiteral("NAOEXISTE/QUORVELQ4.XML")),
                                blocker + QStringLiteral("/QUORVELQ4.XML")}) {
        SCOPED_TRACE(path.toStdString());
        expectErrorNaming([&] { d.saveToFile(path); }, path);
    }
}

// A disk that fills up midway: the snapshot of the last print stays whole, no partial file.
TEST(DatasetFile, AWriteCutShortRaisesAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QUORVELQ4.XML"));
    Dataset old;
    defineAllTypes(old);
    old.saveToFile(path);
    const QByteArray before = readAll(path);

    Dataset d;
    defineAllTypes(d);
    // 200 rows with a 60-character string each make the new snapshot much larger than the old
    // structure-only one.
    for (int i = 0; i < 200; ++i)
        addRow(d, {i, QString(60, QLatin1Char('x')), 1.0, QVariant(), QVariant(), "1", QVariant()});
    {
        // The cap is set to 100 bytes beyond the old snapshot's size, so the larger new snapshot
        // must fail. The brace scope destroys limit before readAll and the listing below run.
        const FileSizeLimit limit(before.size() + 100);
        expectErrorNaming([&] { d.saveToFile(path); }, path);
    }
    // The old structure-only snapshot must survive unchanged, and no partial or temporary file may
    // remain.
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"QUORVELQ4.XML"}));
}

// A snapshot is replaced as every file the program writes: a read-only one (no write permission,
// which binds no superuser: the bits tell) is refused, naming it, and stays byte for byte; one
// reached through a link is written where the link ends, and the link stays a link.
TEST(DatasetFile, AReadOnlyFileIsRefusedAndALinkedOneWrittenWhereTheLinkEnds)
{
    Dataset d;
    defineAllTypes(d);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QUORVELQ4.XML"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("anterior");
    }
    // Only owner and group read bits are set; no write bit is set for anyone.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    try {
        d.saveToFile(path);
        ADD_FAILURE() << "no error";
    } catch (const platform::AppError& e) {
        // The message must match exactly, with the path in double quotes.
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": o arquivo é somente leitura").arg(path));
    }
    EXPECT_EQ(readAll(path), "anterior");
    // QDir::Hidden is included so that a leftover dot-named temporary file would also be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"QUORVELQ4.XML"}));

    const QString link = dir.filePath(QStringLiteral("QUORVELQ9.XML"));
    // A relative link to real.XML, which does not exist yet, so the link dangles until the save
    // creates its target.
    ASSERT_TRUE(QFile::link(QStringLiteral("real.XML"), link));
    d.saveToFile(link);
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("real.XML"))).startsWith("QVDS"));
    // The link still points to real.XML, so the save wrote through it instead of replacing the
    // link with a regular file.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), dir.filePath(QStringLiteral("real.XML")));
}

TEST(DatasetFile, LoadingABadFileRaisesAndChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Dataset d;
    // d holds one field and one row, and both must still be there after every failed load.
    testds::define(d, {{"SEQ", FieldType::Integer}});
    addRow(d, {1});

    const QString good = dir.filePath(QStringLiteral("good.dat"));
    Dataset other;
    defineAllTypes(other);
    for (int i = 0; i < 3; ++i)
        addRow(other, {i, "x", 1.0, QVariant(), QVariant(), "1", QVariant()});
    other.saveToFile(good);
    const QByteArray bytes = readAll(good);

    const QString garbage = dir.filePath(QStringLiteral("garbage.dat"));
    const QString truncated = dir.filePath(QStringLiteral("truncated.dat"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a dataset at all");
    }
    {
        QFile f(truncated);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A valid snapshot minus its last 5 bytes: it starts correctly but is incomplete.
        f.write(bytes.left(bytes.size() - 5));
    }
    // Three failure kinds: content that is not a snapshot, a truncated snapshot, and a file that
    // does not exist.
    for (const QString& path : {garbage, truncated, dir.filePath(QStringLiteral("missing.dat"))}) {
        SCOPED_TRACE(path.toStdString());
        expectErrorNaming([&] { d.loadFromFile(path); }, path);
        // Checking after each attempt catches a partial load from the truncated file, which would
        // otherwise replace d's one field and one row.
        EXPECT_EQ(d.fieldNames(), QStringList({"SEQ"}));
        EXPECT_EQ(d.rowCountAll(), 1);
    }
}
