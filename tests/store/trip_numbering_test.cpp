/*
 * Checks how a new trip is numbered and filled on the trip report page. The first of a diver's own
 * trips is 1, the next follows that diver's highest, and another owner's numbers are ignored.
 * Appending stores a trip 0 at once and leaves the table in edit on it, and a cancelled trip 0
 * stays stored, so the next append fails on its key. Posting an own trip stamps the local currency
 * and lists its new companies as resources.
 */
#include "core/regional_settings.h"
#include "store/engine/errors.h"
#include "store_rules_fixture.h"

namespace zaf::test {
namespace {

class TripNumberingTest : public StoreRulesTest {
protected:
    void SetUp() override
    {
        StoreRulesTest::SetUp();
        // Every test here acts as if the trip report page is shown, and the focus request checked
        // later names this page.
        view.page = Page::TripReport;
    }
    store::Table& trips() { return data.Travel_Table; }
    int tripNumber() { return trips()[fld::TripNumber].asInteger(); }
};

TEST_F(TripNumberingTest, TheFirstTripIsOneAndTheNextFollowsTheDiversOwnLast)
{
    // Another diver's trip numbers do not count.
    addRecord(trips(), {{QStringLiteral("Location"), QStringLiteral("Palau")}});
    // Kim's trip 7 is written over the Palau record, so Jo's numbering must ignore it.
    trips().edit();
    trips()[fld::OwnerName].setAsString(QStringLiteral("Kim"));
    trips()[fld::OwnerEmail].setAsString(QStringLiteral("kim@example.org"));
    trips()[fld::TripNumber].setAsInteger(7);
    trips().post();

    trips().append();
    // Append has already stored a record, so the table is in edit on it, not in insert.
    ASSERT_EQ(trips().state(), store::Table::State::Edit) << "the new trip is stored and then numbered";
    EXPECT_EQ(tripNumber(), 1);
    EXPECT_EQ(trips()[fld::OwnerName].asString(), QStringLiteral("Jo"));
    EXPECT_FALSE(trips()[fld::StartDate].isNull());
    EXPECT_TRUE(trips().filterText().isEmpty());
    // The last focus request is the one append made, which sends the cursor to the location field.
    EXPECT_EQ(view.focusRequests.value(view.focusRequests.size() - 1), QStringLiteral("TripReport.Location"));
    trips()[fld::Location].setAsString(QStringLiteral("Bonaire"));
    trips().post();

    trips().append();
    EXPECT_EQ(tripNumber(), 2);
    trips().post();
    // Kim's Palau trip plus Jo's trips 1 and 2.
    EXPECT_EQ(trips().recordCount(), 3);
}

TEST_F(TripNumberingTest, AppendingWithValuesOnTheTripPageFillsTheNumberedTrip)
{
    ASSERT_TRUE(trips().appendRecord(
        {QStringLiteral("Jo"), QStringLiteral("jo@example.org"), 5, QStringLiteral("Cozumel")}));
    EXPECT_FALSE(trips().isEditing());
    EXPECT_EQ(trips().recordCount(), 1) << "the stored trip 0 took the values, no second record";
    EXPECT_EQ(tripNumber(), 5);
    EXPECT_EQ(trips()[fld::Location].asString(), QStringLiteral("Cozumel"));
}

TEST_F(TripNumberingTest, ACancelledTripStaysAsTripZeroAndBlocksTheNextNewTrip)
{
    trips().append();
    trips().cancel();
    // The cancelled trip is still found under Jo's key with number 0 and an empty last part.
    ASSERT_TRUE(trips().findKey({QStringLiteral("Jo"), QStringLiteral("jo@example.org"), 0, QString()}));
    EXPECT_EQ(trips().recordCount(), 1);

    // With trip 0 already stored, the next append collides with it and must raise a key violation
    // instead of storing anything.
    try {
        trips().append();
        FAIL() << "a second trip 0 was stored";
    } catch (const store::DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Key violation"))) << e.message().toStdString();
    }
    EXPECT_FALSE(trips().isEditing()) << "no half-made trip is left pending";
    EXPECT_EQ(trips().recordCount(), 1);
}

TEST_F(TripNumberingTest, AnOwnTripGetsTheLocalCurrencyAndItsCompaniesBecomeResources)
{
    const zaf::RegionalSettings saved = regionalSettings();
    zaf::RegionalSettings euro = saved;
    euro.currencySymbol = QStringLiteral("€");
    setRegionalSettings(euro);
    // One company is listed already; it must not be listed twice.
    addRecord(data.DiveResources_Table, {{QStringLiteral("CompanyName"), QStringLiteral("Buddy Dive")}});

    trips().append();
    trips()[fld::Location].setAsString(QStringLiteral("Bonaire"));
    trips()[fld::Lodging].setAsString(QStringLiteral("Harbour Village"));
    trips()[fld::DiveShop].setAsString(QStringLiteral("Buddy Dive"));
    trips()[fld::TravelAgent].setAsString(QStringLiteral(" "));
    trips().post();
    // The settings are put back before the checks, so the currency must already be in the record
    // by the time post returns.
    setRegionalSettings(saved);

    EXPECT_EQ(trips()[fld::Currency].asString(), QStringLiteral("€"));
    store::Table& resources = data.DiveResources_Table;
    // Buddy Dive was listed already and the blank travel agent adds nothing, so only Harbour
    // Village is new: 1 + 1 = 2.
    EXPECT_EQ(resources.recordCount(), 2);
    ASSERT_TRUE(resources.locate({QStringLiteral("CompanyName")}, {QStringLiteral("Harbour Village")}));
    EXPECT_EQ(resources[fld::OwnerName].asString(), QStringLiteral("Jo"));
    EXPECT_EQ(resources[fld::OwnerEmail].asString(), QStringLiteral("jo@example.org"));
    // The trip's location is also offered as a menu item.
    EXPECT_TRUE(data.MenuItems_Table.findKey({QStringLiteral("Location"), QStringLiteral("Bonaire")}));
}

} // namespace
} // namespace zaf::test
