#include "query_plan.h"
#include "table_fixture.h"

#include "store/engine/record_query.h"
#include "store/engine/sqlite_file.h"

#include <random>

namespace zaf::test {
namespace {

using store::Filter;
using store::Table;

TEST_F(TableFixture, NavigationSeeksInTheIndex)
{
    for (int n = 0; n < 50; ++n)
        add(QStringLiteral("Jo"), n, QStringLiteral("Site %1").arg(n));
    for (const QString& index : {QString(), QStringLiteral("Site_Index")}) {
        SCOPED_TRACE(index.toStdString());
        table.setIndexName(index);
        expectSeeksWithoutSorting(table.navigation(), table.fileName());
    }
}

class TableJumpsTest : public TableFixture {
protected:
    /// 300 dives, every third one of "b"; the table shows "a"'s.
    void SetUp() override
    {
        TableFixture::SetUp();
        for (int n = 1; n <= 300; ++n)
            add(n % 7 == 0 ? QStringLiteral("Al") : QStringLiteral("Jo"), n, QStringLiteral("Site %1").arg(n % 11),
                n % 3 == 0 ? QStringLiteral("b") : QStringLiteral("a"));
        table.setFilter(Filter::equals(QStringLiteral("Owner"), QStringLiteral("a")));
    }

    /// The order of the table as a walk sees it: the dive number of each record number.
    QList<int> walkOrder()
    {
        QList<int> numbers;
        for (const QString& n : walk(QStringLiteral("Number")))
            numbers.append(n.toInt());
        return numbers;
    }

    int number() { return table.field(QStringLiteral("Number")).asInteger(); }
};

TEST_F(TableJumpsTest, JumpsLandWhereAWalkPutsTheRecord)
{
    std::mt19937 random(7);
    for (const QString& index : {QString(), QStringLiteral("Site_Index")}) {
        SCOPED_TRACE(index.toStdString());
        table.setIndexName(index);
        QList<int> order = walkOrder();
        for (int i = 0; i < 400; ++i) {
            if (i == 200) {
                // A post in between moves what follows it: earlier places no longer hold.
                add(QStringLiteral("Bo"), 1000 + int(index.size()), QStringLiteral("Site 5"), QStringLiteral("a"));
                order = walkOrder();
            }
            const int to = 1 + int(random() % order.size());
            table.setRecNo(to);
            ASSERT_EQ(number(), order[to - 1]) << "jump " << i << " to " << to;
            ASSERT_EQ(table.recNo(), to);
        }
    }
}

TEST_F(TableJumpsTest, LongMovesStopAtTheEnds)
{
    const QList<int> order = walkOrder();
    const int count = int(order.size());
    struct Case {
        int from, by;
        int at;         ///< record number landed on
        bool eof, bof;
    };
    const Case cases[] = {
        {1, 50, 51, false, false},
        {100, -40, 60, false, false},
        {count - 5, 5, count, false, false},
        {count - 5, 30, count, true, false},
        {10, -30, 1, false, true},
        {count, 3, count, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.by);
        table.setRecNo(c.from);
        table.moveBy(c.by);
        EXPECT_EQ(number(), order[c.at - 1]);
        EXPECT_EQ(table.recNo(), c.at);
        EXPECT_EQ(table.eof(), c.eof);
        EXPECT_EQ(table.bof(), c.bof);
    }
}

TEST_F(TableJumpsTest, JumpsBindTheirOffsetAndKeepTheStatementCacheBounded)
{
    const std::shared_ptr<store::SqliteFile> file = store::SqliteFile::open(table.fileName());
    EXPECT_TRUE(table.navigation().firstAt.endsWith("OFFSET ?"));
    const int before = file->cachedStatements();
    for (int n = 1; n <= 200; ++n)
        table.setRecNo(n * 37 % 200 + 1);
    EXPECT_LE(file->cachedStatements() - before, 8) << "every jump prepared a statement of its own";

    // However many different statements are asked for, the cache keeps a bounded number:
    // filters of 1, 2, 3 … alternatives each make statements of their own.
    QVector<Filter> alternatives;
    for (int n = 1; n <= 150; ++n) {
        alternatives.append(Filter::equals(QStringLiteral("Number"), QString::number(n)));
        QStringList text;
        for (const Filter& f : alternatives)
            text.append(f.text());
        table.setFilter(text.join(QStringLiteral(" OR ")));
        table.last();
        ASSERT_EQ(table.recordCount(), n);
    }
    EXPECT_LE(file->cachedStatements(), 64);
}

TEST_F(TableJumpsTest, CountStaysExactAcrossOwnWrites)
{
    Table other(QStringLiteral("other"));
    store::openSecondCursor(other, table);
    other.setFilter(table.filter());
    auto expectCount = [&](const char* step) {
        other.refresh();
        EXPECT_EQ(table.recordCount(), other.recordCount()) << step;
    };
    expectCount("start");
    add(QStringLiteral("Jo"), 500, {}, QStringLiteral("a"));
    expectCount("added inside the filter");
    add(QStringLiteral("Jo"), 501, {}, QStringLiteral("b"));
    expectCount("added outside the filter");
    ASSERT_TRUE(table.findKey({QStringLiteral("Jo"), 500}));
    table.edit();
    table.field(QStringLiteral("Owner")).setAsString(QStringLiteral("b"));
    table.post();
    expectCount("edited out of the filter");
    table.clearFilter();
    ASSERT_TRUE(table.findKey({QStringLiteral("Jo"), 501}));
    table.setFilter(Filter::compare(QStringLiteral("Number"), Filter::Op::Less, QStringLiteral("501")));
    other.setFilter(table.filter());
    table.recordCount();
    ASSERT_TRUE(table.findKey({QStringLiteral("Jo"), 500}));
    table.edit();
    table.field(QStringLiteral("Number")).setAsInteger(502);
    table.post();
    expectCount("edited across the filter on a key field");
    table.first();
    table.deleteRecord();
    expectCount("deleted");
    table.edit();
    table.field(QStringLiteral("Site")).setAsString(QStringLiteral("Elsewhere"));
    table.post();
    expectCount("edited a field the filter does not read");
}

// A walk forward steps a statement it holds from one record to the next. Writes through another table object
// on the same file while it walks (a record put in right after the current one, one ahead
// taken out, one ahead changed) and steps back in between: every step still lands on the
// record that follows in the table as it is then, with the values it has then.
TEST_F(TableJumpsTest, AWalkForwardSeesWhatChangesAheadOfIt)
{
    Table other(QStringLiteral("other"));
    store::openSecondCursor(other, table);
    // Number and site of the records after the current one, in the table's order now (a
    // number and site together name one record here).
    const auto ahead = [&] {
        store::RecordQuery query(table, table.filter());
        store::RecordQuery::RowReader rows = query.rows({QStringLiteral("Number"), QStringLiteral("Site")});
        QList<QVariantList> found;
        bool past = false;
        while (rows.next()) {
            if (past)
                found.append(rows.values());
            past = past || (rows.values()[0].toInt() == number() &&
                            rows.values()[1].toString() == table.field(QStringLiteral("Site")).asString());
        }
        return found;
    };
    const auto findOther = [&](int n) { ASSERT_TRUE(other.locate({QStringLiteral("Number")}, {n})) << n; };
    table.first();
    int steps = 0;
    for (; !table.eof(); ++steps) {
        SCOPED_TRACE(steps);
        QList<QVariantList> next = ahead();
        if (steps == 12) {
            ASSERT_TRUE(other.appendRecord({table.field(QStringLiteral("Diver")).asString(), number(), 45000.25,
                                            QStringLiteral("New"), QStringLiteral("a")}));
        } else if (steps == 20) {
            findOther(next[1][0].toInt());
            other.deleteRecord();
        } else if (steps == 30) {
            findOther(next[0][0].toInt());
            other.edit();
            other.field(QStringLiteral("Site")).setAsString(QStringLiteral("Changed"));
            other.post();
        } else if (steps == 40) {
            table.prior();
            table.next();
        }
        next = ahead();
        table.next();
        if (next.isEmpty()) {
            EXPECT_TRUE(table.eof());
            break;
        }
        ASSERT_EQ(number(), next[0][0].toInt());
        ASSERT_EQ(table.field(QStringLiteral("Site")).asString(), next[0][1].toString());
    }
    EXPECT_EQ(steps + 1, table.recordCount());
}

// A whole-table pass through the reader gives every value the cursor walk gives, typed the
// same, in the same order, while the cursor (and whatever shows it) stays where it was.
TEST_F(TableJumpsTest, RowReaderReadsWhatTheCursorShowsWithoutMovingIt)
{
    ASSERT_TRUE(table.appendRecord({QStringLiteral("Jo"), QVariant(), 45000.5, QStringLiteral("Site 1"),
                                    QStringLiteral("a"), QVariant(), QStringLiteral("long note"), true}));
    table.setIndexName(QStringLiteral("Site_Index"));
    QVector<QVariantList> walked;
    for (table.first(); !table.eof(); table.next()) {
        QVariantList row;
        for (int i = 0; i < table.fieldCount(); ++i)
            row.append(table.field(i).value());
        walked.append(row);
    }
    table.setRecNo(17);
    const int shown = number();
    int scrolls = 0;
    table.onAfterScroll = [&scrolls](Table&) { ++scrolls; };

    store::RecordQuery query(table, table.filter());
    store::RecordQuery::RowReader rows = query.rows();
    QVector<QVariantList> read;
    while (rows.next())
        read.append(rows.values());
    EXPECT_EQ(read, walked);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(number(), shown);

    store::RecordQuery::RowReader two = query.rows({QStringLiteral("Number"), QStringLiteral("Start")});
    ASSERT_TRUE(two.next());
    EXPECT_EQ(two.values(), (QVariantList{walked[0][1], walked[0][2]}));
}

} // namespace
} // namespace zaf::test
