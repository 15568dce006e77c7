/*
 * Tests the moves that put the Travel and Divers cursors on the logged-in diver's own records; in
 * these cases that diver is Jo. Trips are seeded through a second cursor on the same travel data,
 * so the store's rules do not stamp them. Each trip's Location joins owner and number, so the
 * record a move lands on can be checked as text.
 */
#include "dive_log_fixture.h"
#include "store/rules/own_records.h"

namespace zaf::test {
namespace {

class OwnRecordsTest : public DiveLogFixture {
protected:
    /// Trips stored past the rules, numbered 1, 2, … in the order given, with their owners.
    void seedTrips(const QStringList& owners)
    {
        store::Table trips(QStringLiteral("raw_trips"));
        store::openSecondCursor(trips, data->Travel_Table);
        // Emptying the table first makes each case start from no trips, with numbering from 1.
        while (!trips.isEmpty()) {
            trips.first();
            trips.deleteRecord();
        }
        int number = 0;
        for (const QString& owner : owners) {
            trips.append();
            fill(trips, {{QStringLiteral("OwnerName"), owner},
                         {QStringLiteral("OwnerEmail"), owner.toLower() + QStringLiteral("@example.org")},
                         {QStringLiteral("TripNumber"), ++number},
                         {QStringLiteral("Location"), owner + QString::number(number)}});
            trips.post();
        }
        // The rules' Travel table goes back to its first record, so each move starts from the same
        // place.
        data->Travel_Table.first();
    }
    QString shownTrip() { return data->Travel_Table[fld::Location].asString(); }
};

TEST_F(OwnRecordsTest, FirstAndLastTripOfTheDiver)
{
    // With owners Ann, Jo, Jo, Zed the moves land on Jo2 and Jo3. When the diver owns no trip,
    // both moves fall back to the very first trip.
    const struct {
        QStringList owners;
        const char *first, *last;
    } cases[] = {
        {{"Ann", "Jo", "Jo", "Zed"}, "Jo2", "Jo3"},
        {{"Ann", "Jo", "Jo"}, "Jo2", "Jo3"},      // the diver's trips run to the end
        {{"Jo"}, "Jo1", "Jo1"},
        {{"Ann", "Bob"}, "Ann1", "Ann1"},         // none of the diver's: the first trip
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owners.join(QLatin1Char(',')).toStdString());
        seedTrips(c.owners);
        store::moveToFirstOwnTrip(*data);
        EXPECT_EQ(shownTrip(), QLatin1String(c.first));
        store::moveToLastOwnTrip(*data);
        EXPECT_EQ(shownTrip(), QLatin1String(c.last));
    }
}

TEST_F(OwnRecordsTest, TheDiversOwnRecord)
{
    seedDiver(QStringLiteral("Al"));
    seedDiver(QStringLiteral("Jo"), {{QStringLiteral("City"), QStringLiteral("Home Town")}});
    data->Divers_Table.first();
    EXPECT_TRUE(store::moveToOwnDiverRecord(*data));
    EXPECT_EQ(data->Divers_Table[fld::DiverName].asString(), QStringLiteral("Jo"));
    // With no Divers record of that name, the move returns false and leaves the cursor where it
    // was, on Al.
    config().userName = QStringLiteral("Nobody");
    data->Divers_Table.first();
    EXPECT_FALSE(store::moveToOwnDiverRecord(*data));
    EXPECT_EQ(data->Divers_Table[fld::DiverName].asString(), QStringLiteral("Al"));
}

} // namespace
} // namespace zaf::test
