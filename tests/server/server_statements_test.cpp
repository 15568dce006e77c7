/*
 * Checks the SQL text built from the current record of a local table: delete statements that name
 * the record by its owner and identifying fields, insert statements over every field in definition
 * order, and the server form of single field values. Each test adds a record through the StoreTest
 * fixture and then calls deleteStatement, insertStatement or serverValue. The escaping goes
 * through kEscape, so no server connection is needed. The last test changes the regional decimal
 * separator first, which serverValue reads when it formats a float.
 */
#include "server/server_statements.h"
#include "server/sql_connection.h"
#include "server/sql_values.h"
#include "server_fixture.h"

#include "core/regional_settings.h"

using namespace zaf;
using namespace zaf::server;
using zaf::test::StoreTest;

namespace {

// Wraps escapeSqlText as an Escape so the builders can escape each value without a live
// connection.
const Escape kEscape = [](const QString& v) { return escapeSqlText(v); };

} // namespace

using ServerStatements = StoreTest;

TEST_F(ServerStatements, DeleteNamesTheRecordsIdentityWithEscapedValues)
{
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "7"}});
    addRecord(data.DiveSite_Table, {{"DiveSite", "Jo's Reef"}, {"Location", R"(Bay\North)"}});
    addRecord(data.Pictures_Table, {{"FileName", R"(Jo\Jo_jo@example.org\reef.jpg)"}, {"Title", "Reef"}});
    addRecord(data.MenuItems_Table, {{"Menu", "Suit"}, {"Item", "Semi-dry"}, {"CopyOnServer", "False"}});

    // The owner's name and email are not among the values passed to addRecord, yet they lead the
    // where clause, ahead of the identity fields in their own order.
    EXPECT_EQ(deleteStatement(QStringLiteral("DiveLog"), data.DiveLog_Table, kEscape),
              QStringLiteral("DELETE FROM DiveLog WHERE ((OwnerName='Jo') AND (OwnerEmail='jo@example.org') AND "
                             "(DiverName='Jo') AND (DiveNumber='7'))"));
    // The quote is carried inside the value; the backslash reaches the server doubled, as the
    // statement always had it.
    EXPECT_EQ(deleteStatement(QStringLiteral("DiveSite"), data.DiveSite_Table, kEscape),
              QStringLiteral(R"(DELETE FROM DiveSite WHERE ((OwnerName='Jo') AND (OwnerEmail='jo@example.org') AND )"
                             R"((DiveSite='Jo\'s Reef') AND (Location='Bay\\North')))"));
    // The file name was stored with backslashes and goes out with forward slashes, so the path is
    // rewritten and not just escaped.
    EXPECT_EQ(deleteStatement(QStringLiteral("Pictures"), data.Pictures_Table, kEscape),
              QStringLiteral("DELETE FROM Pictures WHERE ((OwnerName='Jo') AND (OwnerEmail='jo@example.org') AND "
                             "(FileName='Jo/Jo_jo@example.org/reef.jpg'))"));
    // A MenuItems record gives an empty delete statement, while its insert is still built; "False"
    // in CopyOnServer goes out as '0', and the statement ends with a space before the closing
    // parenthesis.
    EXPECT_TRUE(deleteStatement(QStringLiteral("MenuItems"), data.MenuItems_Table, kEscape).isEmpty());
    EXPECT_EQ(insertStatement(QStringLiteral("MenuItems"), data.MenuItems_Table, kEscape),
              QStringLiteral("INSERT INTO MenuItems (Menu,Item,CopyOnServer) VALUES ('Suit','Semi-dry','0' )"));
}

TEST_F(ServerStatements, InsertListsEveryColumnInFieldOrderWithServerForms)
{
    addRecord(data.Travel_Table, {{"TripNumber", "3"}, {"StartDate", "2024-01-05"}, {"AirFare", "1234.5"}, {"CopyOnServer", "False"}, {"LastModified", "2024-03-14 10:30:00"}});
    const QString insert = insertStatement(QStringLiteral("Travel"), data.Travel_Table, kEscape);
    QStringList columns;
    // The expected column list is read from the table definition, so the test follows the field
    // order without spelling it out.
    for (const auto& f : data.Travel_Table.definition().fields)
        columns << f.name;
    const QString head = QStringLiteral("INSERT INTO Travel (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES ('");
    ASSERT_TRUE(insert.startsWith(head)) << insert.toStdString();
    ASSERT_TRUE(insert.endsWith(QStringLiteral("' )")));
    // Cuts off the head and the three-character tail "' )" and splits on "','"; this holds only
    // while no value contains that sequence. Fields never set still take a slot as empty text,
    // which is why the count must equal the column count.
    const QStringList values = insert.mid(head.size(), insert.size() - head.size() - 3).split(QStringLiteral("','"));
    ASSERT_EQ(values.size(), columns.size());
    // Looks a value up by the column's position in the definition.
    auto valueOf = [&](const char* column) { return values[columns.indexOf(QLatin1String(column))]; };
    EXPECT_EQ(valueOf("TripNumber"), QStringLiteral("3"));
    EXPECT_EQ(valueOf("StartDate"), QStringLiteral("2024-01-05"));
    EXPECT_EQ(valueOf("AirFare"), QStringLiteral("1234.5"));
    EXPECT_EQ(valueOf("LastModified"), QStringLiteral("2024-03-14 10:30:00"));
    EXPECT_EQ(valueOf("CopyOnServer"), QStringLiteral("0"));
}

TEST_F(ServerStatements, ValuesTakeTheirServerFormByFieldType)
{
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "-4"}, {"Wetsuit", "True"},
                                   {"Pictures", R"(Jo\Jo_jo@example.org\a.jpg)"}});
    store::Table& t = data.DiveLog_Table;
    // edit and post bracket the direct field changes; clearing Hood and StartTime shows what an
    // empty field of each type becomes.
    t.edit();
    t.field(QStringLiteral("Drysuit")).setAsBoolean(false);
    t.field(QStringLiteral("Hood")).clear();
    t.field(QStringLiteral("StartTime")).clear();
    t.post();
    const struct {
        const char* field;
        const char* expected;
    } cases[] = {
        {"DiveNumber", "-4"},
        {"Wetsuit", "1"},
        {"Drysuit", "0"},
        {"Hood", "-1"},
        {"StartTime", "1899-12-30 00:00:00"}, // an empty date-time is day zero
        {"Pictures", "Jo/Jo_jo@example.org/a.jpg"},
    };
    // The field name goes out with each failure, so a mismatch names its case.
    for (const auto& c : cases)
        EXPECT_EQ(serverValue(QStringLiteral("DiveLog"), t.field(QLatin1String(c.field))), QLatin1String(c.expected))
            << c.field;
}

TEST_F(ServerStatements, FloatsGoOutWithTheRegionalDecimalSeparator)
{
    // Only the decimal separator changes; 12.5 then goes out as "12,5" rather than with a point.
    RegionalSettings comma;
    comma.decimalSeparator = QLatin1Char(',');
    setRegionalSettings(comma);
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "1"}});
    data.DiveLog_Table.edit();
    data.DiveLog_Table.field(QStringLiteral("MaximumDepth")).setAsFloat(12.5);
    data.DiveLog_Table.post();
    EXPECT_EQ(serverValue(QStringLiteral("DiveLog"), data.DiveLog_Table.field(QStringLiteral("MaximumDepth"))),
              QStringLiteral("12,5"));
}
