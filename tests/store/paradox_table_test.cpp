/*
 * Tests `ParadoxTable`, the reader for Paradox .DB tables and their .MB memo files. Each test
 * writes its own table into a temporary directory with the `ParadoxWriter` fixture, then opens it.
 * The tests check field metadata, typed values, empty versus zero values, memos in each storage
 * form, case-insensitive file lookup, and the `ParadoxError` thrown for bad or damaged files.
 * Damaged files are copies of a good table's bytes with single bytes overwritten at fixed offsets.
 */
#include "paradox_writer.h"
#include "store/upkeep/paradox_table.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

using namespace zaf::store;
using zaf::fixtures::ParadoxWriter;
using zaf::fixtures::pxField;

namespace {

class ParadoxTableTest : public ::testing::Test {
protected:
    // Files go in the per-test temporary directory, which is removed along with the fixture.
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file closes when it leaves scope, so the bytes are on disk before the caller opens
        // it.
        file.write(bytes);
    }

    /// A table with one field of every kind the logbook programs use.
    void writeEveryKind(const QString& name, const QVector<QVariantList>& records) const
    {
        // The nine fields come in this order, so index 5 is "Time In" and index 8 the memo.
        // Records with fewer than nine values leave the remaining fields empty.
        ParadoxWriter writer(path(name), {
            pxField("Name", ParadoxType::Alpha, 30),
            pxField("Count", ParadoxType::Short),
            pxField("ID", ParadoxType::Long),
            pxField("Depth", ParadoxType::Number),
            pxField("Date", ParadoxType::Date),
            pxField("Time In", ParadoxType::Time),
            pxField("Stamp", ParadoxType::Timestamp),
            pxField("Wetsuit", ParadoxType::Logical),
            pxField("Comments", ParadoxType::Memo, 20),
        });
        for (const QVariantList& values : records)
            writer.append(values);
        writer.close();
    }

    QTemporaryDir dir;
};

TEST_F(ParadoxTableTest, ReadsFieldsAndTypedValues)
{
    const QDateTime stamp(QDate(1999, 7, 4), QTime(13, 45, 10));
    // The first record has non-ASCII text and positive values. The second has negative numbers, a
    // 1901 date, the last second of a day, false and no memo.
    writeEveryKind("log.db", {
        {QString::fromUtf8("Cozumel, Palancar – Café"), 3, 12345, 18.5, QDate(1998, 12, 31),
         QTime(9, 30), stamp, true, QStringLiteral("short memo")},
        {QStringLiteral("Negative"), -7, -40, -2.25, QDate(1901, 1, 1), QTime(23, 59, 59), stamp, false, {}},
    });

    const auto table = ParadoxTable::open(path("log.db"));
    // All nine fields come back with the names and types they were written with.
    ASSERT_EQ(table->fields().size(), 9);
    EXPECT_EQ(table->fields()[5].name, "Time In");
    EXPECT_EQ(table->fields()[5].type, ParadoxType::Time);
    EXPECT_EQ(table->fields()[8].type, ParadoxType::Memo);
    // Field lookup ignores case and returns -1 for a name not in the table.
    EXPECT_EQ(table->fieldIndex("time in"), 5);
    EXPECT_EQ(table->fieldIndex("Buddy"), -1);
    ASSERT_EQ(table->recordCount(), 2);

    const QVariantList first = table->record(0);
    EXPECT_EQ(first[0].toString(), QString::fromUtf8("Cozumel, Palancar – Café"));
    EXPECT_EQ(first[1].toLongLong(), 3);
    EXPECT_EQ(first[2].toLongLong(), 12345);
    EXPECT_DOUBLE_EQ(first[3].toDouble(), 18.5);
    EXPECT_EQ(first[4].toDate(), QDate(1998, 12, 31));
    EXPECT_EQ(first[5].toTime(), QTime(9, 30));
    EXPECT_EQ(first[6].toDateTime(), stamp);
    // A Logical field reads as a real bool, not as a number.
    EXPECT_EQ(first[7].typeId(), QMetaType::Bool);
    EXPECT_TRUE(first[7].toBool());
    EXPECT_EQ(first[8].toString(), "short memo");

    const QVariantList second = table->record(1);
    EXPECT_EQ(second[1].toLongLong(), -7);
    EXPECT_EQ(second[2].toLongLong(), -40);
    EXPECT_DOUBLE_EQ(second[3].toDouble(), -2.25);
    EXPECT_EQ(second[4].toDate(), QDate(1901, 1, 1));
    EXPECT_EQ(second[5].toTime(), QTime(23, 59, 59));
    EXPECT_FALSE(second[7].toBool());
    EXPECT_TRUE(second[7].isValid()) << "false is a value, not an empty field";
    // An empty memo reads as an invalid variant, not as an empty string.
    EXPECT_FALSE(second[8].isValid());
}

TEST_F(ParadoxTableTest, EmptyFieldsAreInvalidNotSentinels)
{
    // One record with no values at all: every field, of every kind, must come back invalid.
    writeEveryKind("log.db", {{}});
    const QVariantList values = ParadoxTable::open(path("log.db"))->record(0);
    ASSERT_EQ(values.size(), 9);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_FALSE(values[i].isValid()) << "field " << i << " reads as " << values[i].toString().toStdString();
}

TEST_F(ParadoxTableTest, ZeroIsAValueNotAnEmptyField)
{
    // Short, Long and Number set to zero must read as valid zeros.
    writeEveryKind("log.db", {{QStringLiteral("x"), 0, 0, 0.0}});
    const QVariantList values = ParadoxTable::open(path("log.db"))->record(0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(values[i].isValid()) << "field " << i;
        EXPECT_EQ(values[i].toDouble(), 0.0);
    }
}

TEST_F(ParadoxTableTest, MemosComeWholeFromLeaderSharedAndWholeBlocks)
{
    const QString inLeader = QStringLiteral("fits the leader");
    const QString shared = QString::fromUtf8("Line one\r\nLine two, with a comma and ümlaut\r\n").repeated(8);
    const QString shared2 = QStringLiteral("second small memo beyond the leader");
    // The phrase is 20 characters, so 400 repeats make 8000 bytes.
    const QString whole = QStringLiteral("A long dive report. ").repeated(400); // ~8000 bytes, three blocks
    // Writing LOG.DB in upper case must still produce a lower-case LOG.mb beside it, as checked
    // below.
    writeEveryKind("LOG.DB", {
        {QStringLiteral("a"), {}, {}, {}, {}, {}, {}, {}, inLeader},
        {QStringLiteral("b"), {}, {}, {}, {}, {}, {}, {}, shared},
        {QStringLiteral("c"), {}, {}, {}, {}, {}, {}, {}, whole},
        {QStringLiteral("d"), {}, {}, {}, {}, {}, {}, {}, shared2},
    });
    ASSERT_TRUE(QFile::exists(path("LOG.mb")));

    const auto table = ParadoxTable::open(path("LOG.DB"));
    EXPECT_EQ(table->record(0)[8].toString(), inLeader);
    EXPECT_EQ(table->record(1)[8].toString(), shared);
    EXPECT_EQ(table->record(2)[8].toString(), whole);
    EXPECT_EQ(table->record(3)[8].toString(), shared2);
}

TEST_F(ParadoxTableTest, FileNamesMatchWithoutRegardToCase)
{
    writeEveryKind("EQA.DB", {{QStringLiteral("Regulator"), {}, {}, {}, {}, {}, {}, {},
                               QStringLiteral("x").repeated(300)}});
    // After renaming the memo to EQA.MB, both the table and its memo can be found only by ignoring
    // case.
    QFile::rename(path("EQA.mb"), path("EQA.MB"));

    EXPECT_EQ(findFileIgnoringCase(dir.path(), "eqa.db"), path("EQA.DB"));
    EXPECT_TRUE(findFileIgnoringCase(dir.path(), "eqb.db").isEmpty());
    // This overload resolves "eqa.db" to EQA.DB, and reading the 300-character memo shows EQA.MB
    // was found too.
    const auto table = ParadoxTable::open(dir.path(), "eqa.db");
    EXPECT_EQ(table->record(0)[8].toString().size(), 300);
}

TEST_F(ParadoxTableTest, BadFilesGiveClearErrors)
{
    // Empty, plain-text and all-zero files must each be rejected as not a Paradox table.
    writeFile("empty.db", {});
    writeFile("text.db", "Date,Location\r\n1/1/2000,Reef\r\n");
    writeFile("zeros.db", QByteArray(4096, '\0'));
    // A good table with its header spoilt where a reader that trusted it would loop forever.
    writeEveryKind("good.db", {{QStringLiteral("x")}});
    QFile good(path("good.db"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // The header size is a little-endian 16-bit word at offset 2, and it locates the first block.
    const int headerSize = quint8(bytes[2]) | quint8(bytes[3]) << 8;
    QByteArray locked = bytes;
    locked[0x5c] = 1; // the password word of the extended header
    QByteArray looped = bytes;
    looped[headerSize] = 1; // the first block names itself as the next
    writeFile("locked.db", locked);
    QByteArray oldLock = bytes;
    oldLock[0x28] = 0; // the fixed part's word no longer 0xff00ff00
    writeFile("oldlock.db", oldLock);
    QByteArray future = bytes;
    // The test expects this header byte to be reported as an unknown version.
    future[0x39] = 14;
    writeFile("future.db", future);
    // The field list follows the header's fixed part: "Count", a Short, claims 9 bytes.
    QByteArray widened = bytes;
    widened[0x78 + 2 + 1] = 9;
    writeFile("widened.db", widened);
    writeFile("looped.db", looped);
    // Each error message must contain both the reason and the file name, for example "looped.db"
    // with "damaged chain of blocks".
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"missing.db", "missing"},
        {"empty.db", "not a Paradox table"},
        {"text.db", "not a Paradox table"},
        {"zeros.db", "not a Paradox table"},
        {"locked.db", "protected by a password"},
        {"oldlock.db", "protected by a password"},
        {"future.db", "unknown version"},
        {"looped.db", "damaged chain of blocks"},
        {"widened.db", "field Count is 9 bytes long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            ParadoxTable::open(path(c.file));
            // This is reached only if open did not throw.
            ADD_FAILURE() << "opened";
        } catch (const ParadoxError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.file)) << e.message().toStdString();
        }
    }
}

TEST_F(ParadoxTableTest, AMissingOrDamagedMemoFileIsAnErrorForThatRecordOnly)
{
    writeEveryKind("log.db", {
        {QStringLiteral("plain"), 1},
        {QStringLiteral("long memo"), 2, {}, {}, {}, {}, {}, {}, QStringLiteral("y").repeated(200)},
    });
    const QString memoPath = path("log.mb");
    // The good memo file is read whole, so each case below can be built from its bytes.
    QFile memo(memoPath);
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    const QByteArray good = memo.readAll();
    memo.close();

    // The memo's block, cut off, retyped and with its entry pointing outside the block.
    QByteArray retyped = good;
    // The test takes offset 4096 as the start of the memo's block, and each copy spoils that block
    // in a different way.
    retyped[4096] = 7;
    QByteArray badEntry = good;
    badEntry[4096 + 12] = char(0xff);
    const struct {
        const char* what;
        QByteArray bytes;
        bool present;
    } cases[] = {
        {"missing", {}, false},
        {"truncated", good.left(4096 + 100), true},
        {"retyped", retyped, true},
        {"entry outside", badEntry, true},
    };
    // Each case writes log.mb afresh; the "missing" case only removes it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(memoPath);
        if (c.present)
            writeFile("log.mb", c.bytes);
        const auto table = ParadoxTable::open(path("log.db"));
        // Record 0 has no memo and must still read. Record 1, whose memo is in the spoilt block,
        // must throw.
        EXPECT_EQ(table->record(0)[0].toString(), "plain");
        EXPECT_THROW(table->record(1), ParadoxError);
    }
}

} // namespace
