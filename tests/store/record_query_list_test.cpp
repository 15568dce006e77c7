#include "store/engine/errors.h"
#include "store/engine/field_def.h"
#include "store/engine/record_query.h"
#include "store/engine/table.h"
#include "store/engine/table_file.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

// The questions a long list asks of the store: the row ids of a log sorted and narrowed in
// one query, and the rows it shows read back by their ids.
namespace zaf::test {
namespace {

using store::Filter;
using store::RecordQuery;

class RecordQueryListTest : public ::testing::Test {
protected:
    static store::TableDef def()
    {
        using store::FieldType;
        store::TableDef d;
        d.name = QStringLiteral("Log");
        d.fields = {
            {QStringLiteral("Owner"), FieldType::Text, 10, true, {}},
            {QStringLiteral("Number"), FieldType::Int32, 0, false, {}},
            {QStringLiteral("Start"), FieldType::DateTime, 0, false, {}},
            {QStringLiteral("Site"), FieldType::Text, 20, false, {}},
            {QStringLiteral("Buddy"), FieldType::Text, 20, false, {}},
            {QStringLiteral("Depth"), FieldType::Float, 0, false, {}},
            {QStringLiteral("Format"), FieldType::Int32, 0, false, {}},
            {QStringLiteral("Notes"), FieldType::Memo, 0, false, {}},
            {QStringLiteral("Done"), FieldType::Logical, 0, false, {}},
        };
        d.primaryKey = {QStringLiteral("Owner"), QStringLiteral("Number")};
        return d;
    }

    /// Five dives stored in this order (row ids 1 to 5); the fifth is Max's, the rest Jo's.
    /// Dive 4 has no number, so the table's key order puts it first of Jo's while it was
    /// stored last: a tie that follows the table's order instead of the stored one shows.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.path() + QStringLiteral("/Log");
        store::table_file::create(path, def());
        table.setPath(path);
        table.setDefinition(def());
        table.open();
        const QVariant none;
        const QVector<QVariantList> dives{
            {"Jo", 3, 46000.5, "reef Point", "Kim", 18.5, 1, "turtle at 50% visibility", true},
            {"Jo", 1, 45000.25, "Blue Hole", "O'Neil", 60.0, 0, "C:\\dives\\log", false},
            {"Jo", 2, none, "anchor Bay", "", none, 1, "say \"wow\" at a_b", none},
            {"Jo", none, 45500.0, "", "Jörg", 10.0, 1, "axb 500 C:dives", true},
            {"Max", 7, 45100.0, "Blue Hole", "Kim", 30.0, 1, "turtle", false},
        };
        for (const QVariantList& dive : dives)
            ASSERT_TRUE(table.appendRecord(dive));
    }

    static Filter jo() { return Filter::equals(QStringLiteral("Owner"), QStringLiteral("Jo")); }

    QTemporaryDir dir;
    store::Table table{QStringLiteral("Log")};
};

RecordQuery::SortKey key(const char* field, bool descending = false)
{
    return {QString::fromLatin1(field), descending};
}

// Each kind of field sorts as its values do, an empty value last in either direction, and
// records equal in every key come in the order they were stored.
TEST_F(RecordQueryListTest, RowIdsSortByEveryKindOfFieldWithEmptyValuesLast)
{
    // Depths in two unit systems: Format 1 holds metres, the others feet (60 ft = 18.29 m).
    RecordQuery::SortKey metres = key("Depth");
    metres.unitField = QStringLiteral("Format");
    metres.unitValue = 1;
    metres.factor = 0.3048;
    RecordQuery::SortKey metresDown = metres;
    metresDown.descending = true;
    struct Case {
        const char* what;
        QVector<RecordQuery::SortKey> sort;
        QVector<qint64> ids;
    } cases[] = {
        {"text, letter case aside", {key("Site")}, {3, 2, 1, 4}},
        {"text descending", {key("Site", true)}, {1, 2, 3, 4}},
        {"integer", {key("Number")}, {2, 3, 1, 4}},
        {"integer descending", {key("Number", true)}, {1, 3, 2, 4}},
        {"date and time", {key("Start")}, {2, 4, 1, 3}},
        {"date and time descending", {key("Start", true)}, {1, 4, 2, 3}},
        {"bare numbers", {key("Depth")}, {4, 1, 2, 3}},
        {"measures in their units", {metres}, {4, 2, 1, 3}},
        {"measures in their units descending", {metresDown}, {1, 2, 4, 3}},
        {"logical, ties in stored order", {key("Done")}, {2, 1, 4, 3}},
        {"logical descending, ties still in stored order", {key("Done", true)}, {1, 4, 2, 3}},
        {"two keys", {key("Format", true), key("Site")}, {3, 1, 4, 2}},
        {"no key: stored order", {}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordQuery(table, jo()).rowIds(c.sort), c.ids);
    }
    // Without the owner filter Max's dive joins; of the two at Blue Hole Jo's was stored first.
    EXPECT_EQ(RecordQuery(table, {}).rowIds({key("Site")}), (QVector<qint64>{3, 2, 5, 1, 4}));
}

// The typed text is looked for as it stands: quotes, a backslash and the wildcards of LIKE
// are plain characters; letter case does not count, outer spaces are dropped, and only the
// owner's dives in the fields asked for are searched.
TEST_F(RecordQueryListTest, RowIdsMatchTheTypedTextLiterally)
{
    const QStringList searched{QStringLiteral("Site"), QStringLiteral("Buddy"), QStringLiteral("Notes")};
    struct Case {
        const char* typed;
        QVector<qint64> ids;
        QStringList fields;
    } cases[] = {
        {"turtle", {1}, searched}, // Max's turtle is not Jo's
        {"TURTLE", {1}, searched},
        {"50%", {1}, searched},    // not "500"
        {"%", {1}, searched},
        {"a_b", {3}, searched},    // not "axb"
        {"_", {3}, searched},
        {"\\dives", {2}, searched}, // not "C:dives"
        {"\\", {2}, searched},
        {"O'Neil", {2}, searched},
        {"\"wow\"", {3}, searched},
        {"  kim ", {1}, searched},
        {"JÖRG", {4}, searched},
        {"blue hole", {2}, searched},
        {"kim", {}, {QStringLiteral("Site"), QStringLiteral("Notes")}},
        {"nowhere", {}, searched},
        {"", {2, 3, 1, 4}, searched},
        {"   ", {2, 3, 1, 4}, searched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(RecordQuery(table, jo()).rowIds({key("Number")}, {QString::fromUtf8(c.typed), c.fields}), c.ids);
    }
}

// Rows come back in the order of the ids asked for, an id asked twice twice, and a dive
// deleted since the ids were read as an empty row in its place; any number of ids is read.
TEST_F(RecordQueryListTest, RowsByIdFollowTheIdsAndLeaveDeletedOnesEmpty)
{
    ASSERT_TRUE(table.findRowId(3));
    table.deleteRecord();
    EXPECT_EQ(RecordQuery(table, jo()).rowIds({key("Number")}), (QVector<qint64>{2, 1, 4}));

    const QStringList fields{QStringLiteral("Number"), QStringLiteral("Site")};
    const QVector<QVariantList> rows = RecordQuery(table, {}).rowsById(fields, {4, 99, 2, 3, 2, 5});
    const QVector<QVariantList> expected{
        {QVariant(), QString()}, {}, {1, QStringLiteral("Blue Hole")}, {}, {1, QStringLiteral("Blue Hole")},
        {7, QStringLiteral("Blue Hole")},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[i].size(), expected[i].size());
        for (int f = 0; f < rows[i].size(); ++f)
            EXPECT_EQ(rows[i][f].toString(), expected[i][f].toString()) << f;
    }

    // A whole log's ids at once: more than one statement may bind.
    QVector<qint64> many;
    for (int i = 0; i < 40000; ++i)
        many.append(QVector<qint64>{1, 2, 4}[i % 3]);
    const QVector<QVariantList> all = RecordQuery(table, {}).rowsById({QStringLiteral("Number")}, many);
    ASSERT_EQ(all.size(), many.size());
    EXPECT_EQ(all[39999], (QVariantList{3}));
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const QVariantList& r) { return r.size() == 1; }));
}

// A list narrowed further keeps the ids given that still pass the owner filter and the new
// text, in the order it holds them; a dive deleted meanwhile drops out.
TEST_F(RecordQueryListTest, RowIdsAmongKeepTheGivenOrderOfThoseThatStillMatch)
{
    ASSERT_TRUE(table.findRowId(3));
    table.deleteRecord();
    const QStringList searched{QStringLiteral("Site"), QStringLiteral("Notes")};
    struct Case {
        const char* typed;
        QVector<qint64> among;
        QVector<qint64> kept;
    } cases[] = {
        {"", {4, 3, 2, 1, 5}, {4, 2, 1}},       // Max's dive and the deleted one go
        {"blue", {5, 2, 1}, {2}},
        {"o", {4, 1, 2}, {1, 2}},               // "reef Point", "Blue Hole" ("axb 500 C:dives" has none)
        {"C:", {2, 4}, {2, 4}},
        {"c:\\", {4, 2}, {2}},
        {"turtle", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(RecordQuery(table, jo()).rowIdsAmong(c.among, {QString::fromUtf8(c.typed), searched}), c.kept);
    }
    QVector<qint64> many;
    for (int i = 0; i < 3000; ++i)
        many.append(5 - i % 5);
    const QVector<qint64> kept = RecordQuery(table, jo()).rowIdsAmong(many, {QStringLiteral("l"), searched});
    EXPECT_EQ(kept.size(), 1200) << "ids 2 and 1 (\"Blue Hole\", \"turtle\") of each five";
    EXPECT_EQ(kept.mid(0, 4), (QVector<qint64>{2, 1, 2, 1}));
}

// A field the table does not have is a clear error, not a query of something else.
TEST_F(RecordQueryListTest, AnUnknownFieldIsRefused)
{
    EXPECT_THROW(RecordQuery(table, {}).rowIds({key("Nope")}), store::DatabaseError);
    EXPECT_THROW(RecordQuery(table, {}).rowIds({}, {QStringLiteral("x"), {QStringLiteral("Nope")}}), store::DatabaseError);
    EXPECT_THROW(RecordQuery(table, {}).rowsById({QStringLiteral("Nope")}, {1}), store::DatabaseError);
}

} // namespace
} // namespace zaf::test
