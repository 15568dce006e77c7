/*
 * Fills the program's tables with a small sample log for the window pictures. writeSampleLog adds
 * two sites, a dive shop, three dives, a trip and one piece of equipment, and fills in the
 * logged-in diver's record. writeLongLog adds any number of generated dives inside one bulkWrite.
 * Every record goes through add, which appends, sets fields by name, stamps the owner and posts.
 * Both functions take the diver from config().userName, so they must run after a login has set it.
 */
#include "sample_log.h"

#include "core/config_record.h"
#include "core/day_count.h"
#include "store/rules/data_form.h"

#include <QDateTime>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace {

namespace fld = zaf::store::fld;

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

// Owner name and email default to the logged-in diver's; when an owner is given, its email comes
// from email, even when that is empty.
void add(zaf::store::Table& table, Values values, const QString& owner = {}, const QString& email = {})
{
    table.append();
    for (const auto& [name, value] : values)
        table.field(QLatin1String(name)).setValue(value);
    // Some tables stamp the owner only while their page shows; the log is the diver's own.
    table[fld::OwnerName].setAsString(owner.isEmpty() ? zaf::config().userName : owner);
    table[fld::OwnerEmail].setAsString(owner.isEmpty() ? zaf::config().userEmail : email);
    table.post();
}

// The day count of a date and time in the sample year, the form the date fields are given in.
double at(int month, int day, int hour, int minute)
{
    return zaf::toDayCount(QDateTime(QDate(2026, month, day), QTime(hour, minute)));
}

} // namespace

void writeSampleLog(zaf::store::TData_Form& d)
{
    const QString me = zaf::config().userName;
    d.DiveSite_Table.clearFilter();
    add(d.DiveSite_Table, {{"DiveSite", QStringLiteral("Blue Hole")}, {"Location", QStringLiteral("Dahab")},
                           {"DiveType", QStringLiteral("Reef")}, {"Rating", QStringLiteral("9")},
                           {"Altitude", QStringLiteral("0 m")},
                           {"Comments", QStringLiteral("Arch at 55 m; stay above it.")}});
    add(d.DiveSite_Table, {{"DiveSite", QStringLiteral("Lighthouse Reef")}, {"Location", QStringLiteral("Dahab")},
                           {"DiveType", QStringLiteral("Wall")}, {"Rating", QStringLiteral("7")}});
    add(d.DiveResources_Table, {{"CompanyName", QStringLiteral("Red Sea Divers")}, {"Type", QStringLiteral("Dive Shop")},
                                {"City", QStringLiteral("Dahab")}, {"Country", QStringLiteral("Egypt")},
                                {"Email", QStringLiteral("info@redsea.example.org")},
                                {"WebAddress", QStringLiteral("https://redsea.example.org")}, {"Rating", QStringLiteral("9")}});
    // A dive of another diver that names this one as a buddy: it shows in the others' log.
    add(d.DiveLog_Table, {{"DiverName", QStringLiteral("Max Reef")}, {"DiveNumber", 311}, {"StartTime", at(3, 2, 11, 42)},
                          {"EndTime", at(3, 2, 12, 30)}, {"Location", QStringLiteral("Dahab")},
                          {"DiveSite", QStringLiteral("Blue Hole")}, {"Format", 1}, {"MaximumDepth", 31.5},
                          {"BottomTime", 48}, {"DiveBuddy1", me}, {"Comments", QStringLiteral("Guided the bells traverse.")}},
        QStringLiteral("Max Reef"), QStringLiteral("max@example.org"));
    // Format 0 goes with the larger figures here, as writeLongLog pairs Format 0 with depths
    // multiplied by 3.3.
    add(d.DiveLog_Table, {{"DiverName", me}, {"DiveNumber", 1}, {"StartTime", at(3, 2, 9, 10)}, {"EndTime", at(3, 2, 9, 55)},
                          {"Location", QStringLiteral("Dahab")}, {"DiveSite", QStringLiteral("Lighthouse Reef")},
                          {"DiveOperation", QStringLiteral("Red Sea Divers")}, {"DiveType", QStringLiteral("Wall")},
                          {"Format", 0}, {"MaximumDepth", 66}, {"BottomTime", 45}, {"AirPressureStart", 3000},
                          {"AirPressureEnd", 700}, {"T1S", 80}, {"T1P", 3000}, {"T1O2", 21}, {"Gas", QStringLiteral("Air")},
                          {"DiveBuddy1", QStringLiteral("Max Reef")}, {"Visibility", 60}, {"TemperatureWaterMin", 75},
                          {"WaterType", QStringLiteral("Salt Water")}, {"EntryType", QStringLiteral("Shore Entry")},
                          {"Rating", QStringLiteral("8")}, {"Weight", 14}, {"Wetsuit", true}, {"Hood", true},
                          {"Comments", QStringLiteral("Napoleon wrasse at the corner, two turtles on the way back.")}});
    add(d.DiveLog_Table, {{"DiverName", me}, {"DiveNumber", 2}, {"StartTime", at(3, 2, 11, 40)}, {"EndTime", at(3, 2, 12, 32)},
                          {"Location", QStringLiteral("Dahab")}, {"DiveSite", QStringLiteral("Blue Hole")},
                          {"DiveType", QStringLiteral("Reef")}, {"Format", 1}, {"MaximumDepth", 30.2}, {"AverageDepth", 16},
                          {"BottomTime", 52}, {"SurfaceInterval", 105}, {"AirPressureStart", 210}, {"AirPressureEnd", 60},
                          {"T1S", 12}, {"T1P", 232}, {"T1O2", 32}, {"Gas", QStringLiteral("EANx32")},
                          {"Deco", QStringLiteral("Safety Stop")}, {"DiveMaster", QStringLiteral("Max Reef")},
                          {"Rating", QStringLiteral("10")}, {"Weight", 6}, {"Wetsuit", true}});
    // Dives and NumberofDives name this diver's two dives added above.
    add(d.Travel_Table, {{"TripNumber", 1}, {"Location", QStringLiteral("Dahab")}, {"StartDate", at(3, 1, 0, 0)}, {"EndDate", at(3, 8, 0, 0)},
                         {"DiveShop", QStringLiteral("Red Sea Divers")}, {"RoomRate", 100}, {"AirFare", 200}, {"DiveCost", 50},
                         {"MealCost", 25}, {"MiscCost", 10}, {"TripRating", QStringLiteral("9")},
                         {"Dives", QStringLiteral("1 - Lighthouse Reef\n2 - Blue Hole")}, {"NumberofDives", 2},
                         {"TripReport", QStringLiteral("Calm week, warm water, very good visibility.")}});
    add(d.Equipment_Table, {{"Type", QStringLiteral("Fins")}, {"Make", QStringLiteral("Mares")},
                            {"Model", QStringLiteral("Avanti Quattro")}, {"Color", QStringLiteral("Blue")},
                            {"DiveShop", QStringLiteral("Red Sea Divers")}, {"Price", 129.95}, {"Date", at(1, 15, 0, 0)}});
    // The diver's record is changed only when a Divers row with this name exists; otherwise it
    // stays as it is.
    if (d.Divers_Table.locate({QStringLiteral("DiverName")}, {me})) {
        d.Divers_Table.edit();
        d.Divers_Table[fld::City].setAsString(QStringLiteral("Hamburg"));
        d.Divers_Table[fld::Certifications].setAsString(
            QStringLiteral("Open Water -- 6/1/19 -- 19-0042 -- R. Kahl -- 5521 -- Tauchbasis Nord\n"
                           "Advanced Open Water -- 3/4/21 -- 21-0107 -- R. Kahl -- 5521 -- Tauchbasis Nord"));
        d.Divers_Table.post();
    }
}

void writeLongLog(zaf::store::TData_Form& d, int count)
{
    const QString me = zaf::config().userName;
    // Lists are indexed by n modulo their size, so values repeat. The empty buddy leaves every
    // dive with n % 5 == 2 without one, and Dahab, listed twice, takes half the locations.
    static const QStringList sites{"Blue Hole", "Lighthouse Reef", "Canyon", "Eel Garden", "Three Pools",
                                   "Golden Blocks", "Ras Abu Galum Bay", "Moray Garden"};
    static const QStringList locations{"Dahab", "Dahab", "Nuweiba", "Sharm el Sheikh"};
    static const QStringList buddies{"Max Reef", "Lena Sand", "", "Tom Berg", "Kim Lee"};
    static const QStringList gases{"Air", "EANx32", "EANx36", "Air"};
    zaf::store::Table& log = d.DiveLog_Table;
    d.bulkWrite([&] {
        // A count of 0 or less adds nothing.
        for (int n = 0; n < count; ++n) {
            // Numbering continues after dives 1 and 2 of writeSampleLog.
            const int number = 3 + n;
            // Dives start 0.6 day apart, shifted by 0, 0.07 or 0.14 day. For n = 4, the start is
            // 2.47 days after the base and the dive lasts 39 minutes; n % 4 == 0 makes it Format
            // 0, and the depth 8 + 28 + 0.4 = 36.4 is scaled to 120.12. The site is Canyon, the
            // gas Air, the buddy Kim Lee and the rating 9.
            const double start = at(3, 3, 9, 0) + n * 0.6 + (n % 3) * 0.07;
            const bool metric = n % 4 != 0;
            // Before scaling, depths run from 8 to 37.9.
            const double depth = 8 + (n * 7) % 30 + (n % 10) / 10.0;
            Values values{{"DiverName", me},
                          {"DiveNumber", number},
                          {"StartTime", start},
                          {"EndTime", start + (35 + n % 25) / 1440.0},
                          {"Location", locations[n % locations.size()]},
                          {"DiveSite", sites[(n / 2) % sites.size()]},
                          {"Format", metric ? 1 : 0},
                          {"MaximumDepth", metric ? depth : depth * 3.3},
                          {"BottomTime", 35 + n % 25},
                          {"Gas", gases[n % gases.size()]},
                          {"DiveBuddy1", buddies[n % buddies.size()]},
                          {"DiveBuddy2", n % 7 == 0 ? QStringLiteral("Ana Silva") : QString()},
                          {"Rating", QString::number(5 + n % 6)},
                          {"DiveStamp", n % 5 == 0 ? QStringLiteral("DC%1").arg(number) : QString()},
                          {"Comments", n % 3 == 0 ? QStringLiteral("Turtle on the reef top.") : QString()}};
            add(log, values);
        }
    });
}
