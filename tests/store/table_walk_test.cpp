#include "table_fixture.h"

#include "store/engine/filter.h"
#include "support/ftp_kit.h"

#include <QCoreApplication>
#include <sqlite3.h>

namespace zaf::test {
namespace {

using store::Filter;
using store::Table;

class TableWalkTest : public TableFixture {
protected:
    /// Dives 1 to 40 of "a", with notes of every length and script, and a few of "b" between.
    void SetUp() override
    {
        TableFixture::SetUp();
        for (int n = 1; n <= 40; ++n) {
            ASSERT_TRUE(table.appendRecord({QStringLiteral("Jo"), n, QVariant(), QStringLiteral("Site %1").arg(n % 5),
                                            QStringLiteral("a"), QVariant(), noteOf(n), n % 2 == 0}));
            if (n % 9 == 0)
                add(QStringLiteral("Jo"), 100 + n, QStringLiteral("Other"), QStringLiteral("b"));
        }
        table.setFilter(Filter::equals(QStringLiteral("Owner"), QStringLiteral("a")));
    }

    /// A note whose length and characters change from dive to dive (long after short, wide
    /// characters after plain ones), so a walk that reuses the memory of the last note meets
    /// every kind of change.
    static QString noteOf(int n)
    {
        static const QString kinds[] = {
            QString(),
            QStringLiteral("calm"),
            QStringLiteral("Ørsted Æble — blåhval"),
            QStringLiteral("珊瑚礁とウミガメ"),
            QStringLiteral("🐢 turtle 🦈 shark"),
            QString(300, QLatin1Char('w')),
            QStringLiteral("x"),
        };
        return kinds[n % 7] + QString::number(n);
    }

    int number() { return table.field(QStringLiteral("Number")).asInteger(); }
};

// Two table objects on one file walking the same order and filter, step by step in turn:
// each keeps its own place (a statement shared between them would be started over by the other).
TEST_F(TableWalkTest, TwoWalksInTurnKeepTheirOwnPlaces)
{
    Table other(QStringLiteral("other"));
    store::openSecondCursor(other, table);
    other.setFilter(table.filter());
    QList<int> mine, theirs;
    table.first();
    other.first();
    // The other walks two steps to each of this one's.
    while (!table.eof() || !other.eof()) {
        if (!table.eof()) {
            mine.append(number());
            table.next();
        }
        for (int i = 0; i < 2 && !other.eof(); ++i) {
            theirs.append(other.field(QStringLiteral("Number")).asInteger());
            other.next();
        }
    }
    QList<int> all;
    for (int n = 1; n <= 40; ++n)
        all.append(n);
    EXPECT_EQ(mine, all);
    EXPECT_EQ(theirs, all);
}

// A walk reads every record into the same buffer: what a reader kept of an earlier record
// (the value, or a text taken from it) stays as it was, and each record shows its own notes.
TEST_F(TableWalkTest, ValuesKeptFromEarlierRecordsStayAsTheyWere)
{
    const int notes = table.field(QStringLiteral("Notes")).index();
    QList<QVariant> keptValues;
    QStringList keptTexts;
    for (table.first(); !table.eof(); table.next()) {
        ASSERT_EQ(table.field(notes).asString(), noteOf(number())) << number();
        ASSERT_EQ(table.field(QStringLiteral("Sent")).asBoolean(), number() % 2 == 0) << number();
        keptValues.append(table.field(notes).value());
        keptTexts.append(table.field(notes).asString());
    }
    ASSERT_EQ(keptValues.size(), 40);
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(keptValues[n - 1].toString(), noteOf(n)) << n;
        EXPECT_EQ(keptTexts[n - 1], noteOf(n)) << n;
    }
}

/// Whether a read of the file is open on any connection: SQLite's truncating checkpoint,
/// asked on a connection of its own, cannot empty the write-ahead log past an open read.
bool readHeldOn(const QString& fileName)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(fileName.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &stmt, nullptr), SQLITE_OK);
    const bool busy = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return busy;
}

// A walk keeps a read open on the file only between its steps: at its end, before anything
// is written to the file, and once the program is idle again, the read is let go, so the
// file's write-ahead log can be folded in. A walk let go goes on where it stood.
TEST_F(TableWalkTest, AWalkLetsGoOfItsReadAtItsEndBeforeAWriteAndWhenIdle)
{
    ensureCoreApplication();
    QCoreApplication::processEvents();
    Table other(QStringLiteral("other"));
    store::openSecondCursor(other, table);
    const auto halfway = [&] {
        table.first();
        for (int i = 0; i < 10; ++i)
            table.next();
        ASSERT_EQ(number(), 11);
    };
    int kim = 0;
    struct Case {
        const char* name;
        std::function<void()> then;
    };
    const Case cases[] = {
        {"walked to its end",
         [&] {
             while (!table.eof())
                 table.next();
         }},
        {"a write through another table object",
         [&] { ASSERT_TRUE(other.appendRecord({QStringLiteral("Kim"), 100 + kim, QVariant(), QString(), QStringLiteral("c")})); }},
        {"idle", [] { QCoreApplication::processEvents(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Something in the log, for the walk's read to hold back.
        ASSERT_TRUE(other.appendRecord({QStringLiteral("Kim"), ++kim, QVariant(), QString(), QStringLiteral("c")}));
        halfway();
        EXPECT_TRUE(readHeldOn(table.fileName()));
        c.then();
        EXPECT_FALSE(readHeldOn(table.fileName()));
    }
    table.next();
    EXPECT_EQ(number(), 12);
}

} // namespace
} // namespace zaf::test
