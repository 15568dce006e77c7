/*
 * Tests the Search page's statement builders and copy_server_record against a sharing kit server.
 * Rows are put in through the raw connection and copies are stored into the fixture's local
 * tables. searchAndCopyAll follows the page's own path: run an advanced search, then for each
 * listed grid row build a full-row statement from the heading row and that row and copy it. The
 * cases cover a value with quotes and a backslash, another diver's records brought in and never
 * sent back, the owner's Shared value choosing privacy, stamp comparison before overwriting, a
 * copy that throws part way, and an unreachable server. A last test checks pageIdentifier on news
 * page text.
 */
#include "core/day_count.h"
#include "server/record_copy.h"
#include "server/news_pages.h"
#include "server/server_search.h"
#include "server/sql_values.h"
#include "server_fixture.h"
#include "shared_rows.h"
#include "store/engine/errors.h"
#include "store/field_names.h"

using namespace zaf;
using namespace zaf::server;
using zaf::test::annsRow;
using zaf::test::KitTest;
using zaf::test::putServerRow;

namespace {

// An escaper that returns its text unchanged, so statement tests see exactly which criteria the
// builder keeps and in what form.
QString passThrough(const QString& v)
{
    return v;
}

class SearchCopy : public test::SharingKitTest {
protected:
    CopyOutcome copy(const QString& statement, store::Table& target, CopyMode mode = CopyMode::KeepNewer)
    {
        // The wait hook adds up the requested milliseconds instead of sleeping, so a test can
        // check how long the copy would have paused without waiting for it.
        CopyContext c{*session, data, [this](int ms) { waited += ms; }};
        return copy_server_record(c, statement, target, mode);
    }
    /// Searches as the Search page does and copies every listed row, each with its own
    /// full-row statement.
    int searchAndCopyAll(const QString& table, const QVector<Criterion>& criteria, store::Table& target)
    {
        // The limit is raised to 1000 so that every matching row in these small tests is listed.
        session->rowLimitText = QStringLiteral("1000");
        session->execute_query(advancedSearchStatement(table, criteria, session->escaper()));
        int stored = 0;
        // Row 0 is the heading row, so copying starts at row 1; the loop also stops when the grid
        // is not visible, which gives no copies.
        for (int r = 1; r < session->grid.rowCount() && session->grid.isVisible(); ++r)
            stored += copy(fullRowStatement(table, session->grid.row(0), session->grid.row(r), session->escaper()),
                           target)
                          .stored;
        return stored;
    }
    int waited = 0;
};

} // namespace

TEST(SearchStatements, OnlyListedFieldsAndComparisonsBecomePartOfTheStatement)
{
    // Only the Rating criterion survives. The second names no DiveSite field and the third's
    // comparison is no known operator, so both are dropped rather than pasted into the statement.
    const QString q = advancedSearchStatement(
        QStringLiteral("DiveSite"),
        {{QStringLiteral("Rating"), QStringLiteral(">"), QStringLiteral("5")},
         {QStringLiteral("Comments) OR (1=1"), QStringLiteral("="), QStringLiteral("x")},
         {QStringLiteral("Location"), QStringLiteral(" OR 1=1 --"), QStringLiteral("y")}},
        passThrough);
    EXPECT_EQ(q, QStringLiteral("SELECT DiveSite,Location,DiveType,Rating,OwnerName,OwnerEmail,LastModified FROM "
                                "DiveSite WHERE (((CopyOnServer=1) OR (CopyOnServer=0) OR (CopyOnServer=-1)) AND "
                                "(Shared<>0) AND (Rating>'5')) ORDER BY Rating"));
    // A table the search does not cover gives an empty statement.
    EXPECT_TRUE(advancedSearchStatement(QStringLiteral("Registration"), {}, passThrough).isEmpty());
    // Diver records are listed whatever their sharing; a dive search orders by number too.
    EXPECT_FALSE(advancedSearchStatement(QStringLiteral("Divers"), {}, passThrough).contains(QLatin1String("Shared")));
    EXPECT_TRUE(advancedSearchStatement(QStringLiteral("DiveLog"), {{QStringLiteral("DiverName"), "=", "Ann"}}, passThrough)
                    .endsWith(QLatin1String("ORDER BY DiverName,DiveNumber")));
    // nextComparison cycles through =, > and < and back to =.
    EXPECT_EQ(nextComparison("="), ">");
    EXPECT_EQ(nextComparison(">"), "<");
    EXPECT_EQ(nextComparison("<"), "=");
}

TEST_F(SearchCopy, AValueWithAQuoteAndABackslashFindsItsRowInEverySearch)
{
    // The value holds an apostrophe, a backslash and double quotes, so each of the three search
    // builders must escape it for its row to be found.
    const QString site = QStringLiteral(R"(Ann's \ "Wall")");
    putServerRow(*raw, "DiveSite", annsRow({{"DiveSite", site}, {"Location", "Bonaire"}}));
    putServerRow(*raw, "DiveLog", annsRow({{"DiverName", "Ann"}, {"DiveNumber", "7"}, {"DiveSite", site},
                                           {"StartTime", "2024-02-01 09:00:00"}, {"EndTime", "2024-02-01 10:00:00"}}));
    putServerRow(*raw, "Travel", annsRow({{"TripNumber", "1"}, {"Location", site}}));

    session->execute_query(advancedSearchStatement("DiveSite", {{"DiveSite", "=", site}}, session->escaper()));
    ASSERT_EQ(session->grid.rowCount(), 2);
    EXPECT_EQ(session->grid.cell(0, 1), site);
    // The log and travel searches find their row from only part of the value, still ending in a
    // backslash or an apostrophe.
    session->execute_query(logSearchStatement(QStringLiteral("Ann's \\"), session->escaper()));
    ASSERT_EQ(session->grid.rowCount(), 2);
    EXPECT_EQ(session->grid.cell(1, 1), QStringLiteral("7"));
    session->execute_query(travelSearchStatement(QStringLiteral("Ann's"), session->escaper()));
    ASSERT_EQ(session->grid.rowCount(), 2);
    EXPECT_EQ(session->grid.cell(3, 1), site);
    // A criterion is never pasted: the quote is data, not the end of the value.
    session->execute_query(advancedSearchStatement("DiveSite", {{"DiveSite", "=", "x') OR ('1'='1"}}, session->escaper()));
    EXPECT_FALSE(session->grid.isVisible());
}

TEST_F(SearchCopy, ASecondDiverCopiesTheSharedRecordsOfTheFirstAndNeverSendsThemBack)
{
    putServerRow(*raw, "Divers", annsRow({{"DiverName", "Ann"}, {"Email", "ann@example.org"}, {"City", "Kralendijk"},
                                          {"Phone_Home", "555-1"}, {"SACvol", "12.5"}}));
    putServerRow(*raw, "DiveLog", annsRow({{"DiverName", "Ann"}, {"DiveNumber", "7"}, {"Location", "Bonaire"},
                                           {"StartTime", "2024-02-01 09:00:00"}, {"EndTime", "2024-02-01 10:00:00"},
                                           {"MaximumDepth", "18.5"}, {"Wetsuit", "1"}, {"Mitt", ""}}));
    putServerRow(*raw, "DiveSite", annsRow({{"DiveSite", "1000 Steps"}, {"Location", "Bonaire"}}));
    putServerRow(*raw, "Equipment", annsRow({{"Type", "BCD"}, {"Make", "Acme"}, {"Model", "X"}, {"SerialNumber", "1"}}));
    putServerRow(*raw, "Pictures", annsRow({{"FileName", "An/Ann_ann@example.org/turtle.jpg"}, {"Title", "Turtle"}}));
    // The count before copying lets the test check that exactly one diver record was added.
    const int diversBefore = data.Divers_Table.recordCount();

    EXPECT_EQ(searchAndCopyAll("Divers", {{"DiverName", "=", "Ann"}}, data.Divers_Table), 1);
    EXPECT_EQ(searchAndCopyAll("DiveLog", {{"DiverName", "=", "Ann"}}, data.DiveLog_Table), 1);
    EXPECT_EQ(searchAndCopyAll("DiveSite", {{"Location", "=", "Bonaire"}}, data.DiveSite_Table), 1);
    EXPECT_EQ(searchAndCopyAll("Equipment", {{"Make", "=", "Acme"}}, data.Equipment_Table), 1);
    EXPECT_EQ(searchAndCopyAll("Pictures", {{"Title", "=", "Turtle"}}, data.Pictures_Table), 1);

    EXPECT_EQ(data.Divers_Table.recordCount(), diversBefore + 1);
    // The copy is found by DiverName and OwnerName both being Ann, which shows the owner's name
    // came along with the row.
    ASSERT_TRUE(data.Divers_Table.locate({"DiverName", "OwnerName"}, {"Ann", "Ann"}));
    EXPECT_EQ(data.Divers_Table[fld::Phone_Home].asString(), QStringLiteral("555-1"));
    EXPECT_EQ(data.Divers_Table[fld::City].asString(), QStringLiteral("Kralendijk"));
    ASSERT_TRUE(data.DiveLog_Table.locate({"DiverName", "DiveNumber"}, {"Ann", 7}));
    EXPECT_DOUBLE_EQ(data.DiveLog_Table[fld::MaximumDepth].asFloat(), 18.5);
    EXPECT_TRUE(data.DiveLog_Table[fld::Wetsuit].asBoolean());
    EXPECT_EQ(data.DiveLog_Table[fld::OwnerName].asString(), QStringLiteral("Ann"));
    // The local copy keeps the LastModified stamp the server row carried rather than getting a new
    // one at copy time.
    EXPECT_EQ(serverValue("DiveLog", data.DiveLog_Table[fld::LastModified]), QStringLiteral("2024-03-01 12:00:00"))
        << "the copy keeps the owner's stamp";
    EXPECT_EQ(serverValue("DiveLog", data.DiveLog_Table[fld::StartTime]), QStringLiteral("2024-02-01 09:00:00"));
    // The copy is not marked CopyOnServer, which is what the synchronize step below relies on to
    // send nothing back.
    EXPECT_FALSE(data.DiveLog_Table[fld::CopyOnServer].asBoolean());
    ASSERT_TRUE(data.Pictures_Table.locate({"Title"}, {"Turtle"}));
    EXPECT_EQ(data.Pictures_Table[fld::FileName].asString(), QStringLiteral(R"(An\Ann_ann@example.org\turtle.jpg)"));

    // Jo's synchronization sends his own records only.
    const int rowsBefore = serverCount("DiveLog") + serverCount("DiveSite") + serverCount("Equipment");
    const SyncOutcome sent = synchronize();
    EXPECT_TRUE(sent.ran);
    EXPECT_EQ(serverCount("DiveLog") + serverCount("DiveSite") + serverCount("Equipment"), rowsBefore);
    EXPECT_EQ(serverRows("SELECT LastModified FROM DiveLog WHERE OwnerName='Ann'").value(0).value(0),
              QStringLiteral("2024-03-01 12:00:00"));
}

TEST_F(SearchCopy, ThePrivacyStepFollowsTheOwnersOwnSharingChoice)
{
    // The local diver's own switches must not decide what another diver shares.
    config().shareContactInfo = true;
    struct Case {
        const char* table;
        QHash<QString, QString> row;
        const char* shared;
        bool kept;
        const char* phone; // the diver record's phone after the copy
    };
    // Shared "0" on a diver keeps the record but writes "Private" into phone and zip code, while
    // "1" and "-1" keep the values. Shared "0" on a site stores nothing, shows a status and waits
    // 2000 ms.
    const Case cases[] = {
        {"Divers", {{"DiverName", "Ann"}, {"Phone_Home", "555-1"}, {"ZipCode", "1234"}}, "0", true, "Private"},
        {"Divers", {{"DiverName", "Bea"}, {"Phone_Home", "555-2"}, {"ZipCode", "1234"}}, "1", true, "555-2"},
        {"Divers", {{"DiverName", "Cy"}, {"Phone_Home", "555-3"}}, "-1", true, "555-3"}, // sent from an empty field
        {"DiveSite", {{"DiveSite", "Hidden Reef"}, {"Location", "Bonaire"}}, "0", false, ""},
        {"DiveSite", {{"DiveSite", "Open Reef"}, {"Location", "Bonaire"}}, "1", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " shared '" + c.shared + "'");
        QHash<QString, QString> row = c.row;
        row.insert("Shared", c.shared);
        putServerRow(*raw, c.table, annsRow(row));
        // The key field and local table are chosen per table so that one lookup statement serves
        // both kinds of case.
        const QString key = c.table == QLatin1String("Divers") ? "DiverName" : "DiveSite";
        store::Table& target = c.table == QLatin1String("Divers") ? data.Divers_Table : data.DiveSite_Table;
        const QString statement = QStringLiteral("SELECT * FROM %1 WHERE %2='%3'").arg(c.table, key, c.row.value(key));
        // Statuses and the wait total are cleared per case, so each check sees only its own copy.
        ui.statuses.clear();
        waited = 0;
        const CopyOutcome out = copy(statement, target);
        EXPECT_EQ(out.stored, c.kept ? 1 : 0);
        EXPECT_EQ(target.locate({key}, {c.row.value(key)}), c.kept);
        if (c.table == QLatin1String("Divers")) {
            EXPECT_EQ(target[fld::Phone_Home].asString(), QLatin1String(c.phone));
            EXPECT_EQ(target[fld::ZipCode].asString(),
                      QLatin1String(c.phone) == QLatin1String("Private") ? "Private" : c.row.value("ZipCode"));
            EXPECT_EQ(target[fld::DiverName].asString(), c.row.value(key)) << "the name stays";
        } else if (!c.kept) {
            EXPECT_TRUE(ui.statuses.contains(QStringLiteral("This record is not shared by the owner.")));
            EXPECT_EQ(waited, 2000);
        }
    }
}

TEST_F(SearchCopy, AServerRowReplacesOnlyAnOlderLocalCopy)
{
    putServerRow(*raw, "DiveSite", annsRow({{"DiveSite", "Wall"}, {"Location", "Bonaire"}, {"Comments", "v1"}},
                                           "2024-03-01 12:00:00"));
    const QString statement = QStringLiteral("SELECT * FROM DiveSite WHERE DiveSite='Wall'");
    ASSERT_EQ(copy(statement, data.DiveSite_Table).stored, 1);
    struct Case {
        const char* stamp;
        const char* comments;
        int overwritten;
        const char* localAfter;
    };
    // Only a strictly newer server stamp overwrites the local copy; the same stamp or an older one
    // leaves v1 in place.
    const Case cases[] = {
        {"2024-03-01 12:00:00", "same stamp", 0, "v1"},
        {"2024-02-01 12:00:00", "older", 0, "v1"},
        {"2024-04-01 12:00:00", "newer", 1, "newer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comments);
        // The server table is emptied so that each case's row is the only one the statement finds.
        ASSERT_TRUE(raw->query("DELETE FROM DiveSite"));
        putServerRow(*raw, "DiveSite", annsRow({{"DiveSite", "Wall"}, {"Location", "Bonaire"}, {"Comments", c.comments}},
                                               c.stamp));
        ui.statuses.clear();
        const CopyOutcome out = copy(statement, data.DiveSite_Table);
        EXPECT_EQ(out.overwritten, c.overwritten);
        // The status text is matched exactly as the copy code writes it, spelling included.
        EXPECT_EQ(ui.statuses.contains(QStringLiteral("Overwiting local record.")), c.overwritten == 1);
        EXPECT_EQ(data.DiveSite_Table.recordCount(), 1);
        data.DiveSite_Table.first();
        EXPECT_EQ(data.DiveSite_Table[fld::Comments].asString(), QLatin1String(c.localAfter));
    }
}

TEST_F(SearchCopy, ACopyThatFailsHalfWayStoresNothing)
{
    putServerRow(*raw, "Divers", annsRow({{"DiverName", "Ann"}}));
    // The second row has no diver name, which no local record may lack.
    putServerRow(*raw, "Divers", annsRow({{"DiverName", ""}, {"City", "Nowhere"}}));
    const int before = data.Divers_Table.recordCount();
    EXPECT_THROW(copy(QStringLiteral("SELECT * FROM Divers WHERE OwnerName='Ann' ORDER BY DiverName DESC"),
                      data.Divers_Table),
                 store::DatabaseError);
    EXPECT_EQ(data.Divers_Table.recordCount(), before);
    EXPECT_FALSE(data.Divers_Table.locate({"DiverName"}, {"Ann"}));
}

TEST_F(SearchCopy, AServerThatCannotBeReachedEndsTheCopyWithAMessage)
{
    ServerSettings away = settings;
    // Port 1 makes the connection fail. The copy reports reached as false and shows one message
    // instead of throwing.
    away.databasePort = 1; // nothing listens there
    ServerSession gone(makeMariaDbConnection(), away);
    // No wait hook is given, since the copy ends before any pause.
    CopyContext c{gone, data, {}};
    const CopyOutcome out = copy_server_record(c, QStringLiteral("SELECT * FROM DiveSite"), data.DiveSite_Table);
    EXPECT_FALSE(out.reached);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Could not connect to server.")});
}

TEST(NewsPages, TheIdentifierFollowsTheMarkerInTheShownText)
{
    struct Case {
        const char* html;
        std::optional<QString> id;
    };
    // Each case pairs page text with the identifier expected from it. The identifier is taken from
    // the text after the marker and its colon, and text without the marker gives nullopt.
    const Case cases[] = {
        {"<p>ZAF Message : 0000000007</p>", QStringLiteral("0000000007")},
        {"<!-- \"ZAF Message\" and three more --><p>ZAF Message : 12</p>", QStringLiteral("12</p>")},
        {"<p>ZAF Message : 12", QStringLiteral("12")},
        {"<p>no marker</p>", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageIdentifier(QString::fromLatin1(c.html), QStringLiteral("ZAF Message")), c.id) << c.html;
}
