/*
 * Tests the trip rules on the Travel table: building "number - site" choices from the dive log and
 * taking a number back out of a choice. It also covers adding and removing lines in the trip's
 * Dives memo with NumberofDives kept in step, and summing five costs into TotalCost. The fixture
 * puts four dives in the log, one of them Al's, and one trip on the trip-report page. storedTrip
 * reads the trip back from disk, so each test checks what was actually posted.
 */
#include "store/rules/certifications.h"
#include "store/engine/errors.h"
#include "store/engine/schema.h"
#include "store/rules/trip_dives.h"
#include "store_rules_fixture.h"

namespace zaf::test {
namespace {

/// Jo's log with three dives and one dive of another diver, and one trip of Jo's on the page.
class TripDivesTest : public StoreRulesTest {
protected:
    void SetUp() override
    {
        StoreRulesTest::SetUp();
        view.page = Page::TripReport;
        addDive(QStringLiteral("Jo"), QStringLiteral("1"), QStringLiteral("Blue Hole"));
        addDive(QStringLiteral("Jo"), QStringLiteral("2"), QStringLiteral("Salt Pier"));
        addDive(QStringLiteral("Al"), QStringLiteral("3"), QStringLiteral("Not Jo's"));
        addDive(QStringLiteral("Jo"), QStringLiteral("12"), QStringLiteral("Thousand Steps"));
        addRecord(trip(), {{QStringLiteral("Location"), QStringLiteral("Bonaire")}});
    }

    void addDive(const QString& diver, const QString& number, const QString& site)
    {
        addRecord(data.DiveLog_Table, {{QStringLiteral("DiverName"), diver},
                                       {QStringLiteral("DiveNumber"), number},
                                       {QStringLiteral("DiveSite"), site}});
    }

    store::Table& trip() { return data.Travel_Table; }

    /// The trip as stored on disk, read through a table object of its own.
    QPair<QStringList, QString> storedTrip()
    {
        // A separate table object on the same file, so values still being edited in trip() do not
        // show, only what reached disk.
        store::Table copy(QStringLiteral("copy"));
        copy.setDefinition(store::schema::travel());
        copy.setPath(trip().path());
        copy.open();
        copy.first();
        return {store::memoLines(copy[fld::Dives].asString()), copy[fld::NumberofDives].asString()};
    }
};

TEST_F(TripDivesTest, ChoicesAreTheUsersDivesInLogOrderAndLeaveTheLogWhereItWas)
{
    data.DiveLog_Table.first();
    const QString shown = data.DiveLog_Table[fld::DiveSite].asString();
    // Al's dive is left out and 12 follows 2 in log order. Building the choices must not move the
    // log's current record.
    EXPECT_EQ(store::tripDiveChoices(data.DiveLog_Table),
              (QStringList{"1 - Blue Hole", "2 - Salt Pier", "12 - Thousand Steps"}));
    EXPECT_EQ(data.DiveLog_Table[fld::DiveSite].asString(), shown);
}

TEST_F(TripDivesTest, ChoicesFollowTheLogsOwnView)
{
    data.DiveLog_Table.setFilter(store::Filter::equals(QStringLiteral("DiveSite"), QStringLiteral("Salt Pier")));
    EXPECT_EQ(store::tripDiveChoices(data.DiveLog_Table), QStringList{"2 - Salt Pier"});
}

TEST(TripDiveNumber, IsTheTrimmedTextBeforeTheFirstDashAtMostFiveCharacters)
{
    // The number is the text up to the first dash, trimmed and cut to five characters. "1234567"
    // becomes "12345", the dash in "Half-Moon" plays no part, and a leading dash gives an empty
    // number.
    const std::pair<QString, QString> cases[] = {
        {"12 - Blue Hole", "12"},
        {"  7-Reef", "7"},
        {"1234567 - Long", "12345"},
        {"42", "42"},
        {"9 - Half-Moon Bay", "9"},
        {"- nothing", ""},
    };
    for (const auto& [line, number] : cases)
        EXPECT_EQ(store::diveNumberOfChoice(line), number) << line.toStdString();
}

TEST_F(TripDivesTest, AddLooksTheSiteUpAndPostsAfterEachDive)
{
    // Watched as the page would: every post takes the trip back out of edit.
    QList<int> linesAtEachPost;
    // A data link on the trip's data source sees each state change. Counting lines whenever the
    // trip is back in Browse records the size of the Dives memo at each post.
    store::DataLink page(data.Travel_DataSource);
    page.onStateChange = [&] {
        if (trip().state() == store::Table::State::Browse)
            linesAtEachPost << int(store::memoLines(trip()[fld::Dives].asString()).size());
    };
    // The site comes from the log, not from the choice text.
    store::addTripDives(trip(), data.DiveLog_Table, {"12 - whatever", "2", "99 - No such dive"});
    EXPECT_EQ(linesAtEachPost, (QList<int>{1, 2, 3}));
    EXPECT_FALSE(trip().isEditing());
    const auto [lines, count] = storedTrip();
    // "2" alone still gets its site from the log, and 99, which is not in the log, is kept with an
    // empty site.
    EXPECT_EQ(lines, (QStringList{"12 - Thousand Steps", "2 - Salt Pier", "99 - "}));
    EXPECT_EQ(count, "") << "adding alone does not count the dives";
}

TEST_F(TripDivesTest, DoneCountsTheWholeListNotTheDivesJustAdded)
{
    trip().edit();
    trip()[fld::Dives].setAsString(QStringLiteral("5 - Earlier\n6 - Earlier too"));
    trip().post();
    store::addTripDives(trip(), data.DiveLog_Table, {"1 - Blue Hole", "2 - Salt Pier", "12 - Thousand Steps"});
    store::finishTripDives(trip());
    const auto [lines, count] = storedTrip();
    // Two earlier lines plus three added give five, and finishTripDives counts all of them.
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(count, "5");
}

TEST_F(TripDivesTest, ClearAndRemoveKeepTheCountInStep)
{
    store::addTripDives(trip(), data.DiveLog_Table, {"1", "2", "12"});
    // Index 1 is the second line, so Salt Pier goes and the count drops to 2.
    store::removeTripDive(trip(), 1);
    auto [lines, count] = storedTrip();
    EXPECT_EQ(lines, (QStringList{"1 - Blue Hole", "12 - Thousand Steps"}));
    EXPECT_EQ(count, "2");

    store::removeTripDive(trip(), 5); // no such line: nothing changes
    EXPECT_EQ(storedTrip().first.size(), 2);

    store::clearTripDives(trip());
    std::tie(lines, count) = storedTrip();
    EXPECT_TRUE(lines.isEmpty());
    // Clearing writes "0" rather than leaving the count empty.
    EXPECT_EQ(count, "0");
}

TEST_F(TripDivesTest, TotalCostIsTheSumOfTheFiveCostsWithEmptyAsZero)
{
    trip().edit();
    const std::pair<const char*, const char*> costs[] = {
        {"AirFare", "100"}, {"DiveCost", "200"}, {"MealCost", "50"}, {"MiscCost", "25"}, {"RoomRate", "10"}};
    for (const auto& [field, value] : costs)
        trip().field(QLatin1String(field)).setAsString(QLatin1String(value));
    trip().post();

    EXPECT_TRUE(store::updateTripTotalCost(trip()));
    // 100 + 200 + 50 + 25 + 10 = 385. Clearing MealCost and RoomRate below takes off 60, giving
    // 325.
    EXPECT_DOUBLE_EQ(trip()[fld::TotalCost].asFloat(), 385.0);
    trip().post();

    trip().edit();
    trip()[fld::MealCost].clear();
    trip()[fld::RoomRate].clear();
    EXPECT_TRUE(store::updateTripTotalCost(trip()));
    EXPECT_DOUBLE_EQ(trip()[fld::TotalCost].asFloat(), 325.0);
}

TEST_F(TripDivesTest, AnUnchangedTotalLeavesTheTripInBrowse)
{
    EXPECT_TRUE(store::updateTripTotalCost(trip())); // every cost empty: 0
    trip().post();
    // The total is already 0, so nothing changes and the trip is not put into edit.
    EXPECT_TRUE(store::updateTripTotalCost(trip()));
    EXPECT_FALSE(trip().isEditing());
}

TEST_F(TripDivesTest, AFailureLeavesTheTotalAsItWas)
{
    trip().edit();
    trip()[fld::TotalCost].setAsString(QStringLiteral("7"));
    trip()[fld::AirFare].setAsString(QStringLiteral("100"));
    // The validator refuses any new TotalCost, so updateTripTotalCost returns false and the field
    // keeps 7 instead of the 100 that AirFare would give.
    trip()[fld::TotalCost].onValidate = [](store::Field&) {
        throw store::DatabaseError(QStringLiteral("refused"));
    };
    EXPECT_FALSE(store::updateTripTotalCost(trip()));
    EXPECT_EQ(trip()[fld::TotalCost].asString(), "7");
    trip()[fld::TotalCost].onValidate = nullptr;
}

} // namespace
} // namespace zaf::test
