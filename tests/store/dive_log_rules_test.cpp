/*
 * Tests the dive log table's rules as run through the fixture's data form. The tests cover what a
 * new entry carries over from the diver's latest own dive, how its number, owner and times are
 * set, what an edit does to the sent flag and stamp, how a post fills the unit system and creates
 * records in companion tables, and what the shown entry sets on the fake view. Each test drives
 * `log()`, which runs the rules, and seeds or checks stored rows through `raw`, which bypasses
 * them. The last test checks two text helpers.
 */
#include "core/trace.h"
#include "dive_log_fixture.h"
#include "store/rules/dive_log_rules.h"

namespace zaf::test {
namespace {

// Holds nothing of its own: every test uses the fixture's login as Jo and the log filtered to Jo's
// entries.
class DiveLogRulesTest : public DiveLogFixture {};

TEST_F(DiveLogRulesTest, NewEntryCarriesOverTheDiversOwnLatestDive)
{
    // `end41` ends dive 41, Jo's latest own dive, and the new entry must report it as the previous
    // dive's end.
    const double end41 = at(2024, 5, 1, 10, 30);
    seedDive({{"DiveNumber", 40}, {"StartTime", at(2024, 4, 30, 9, 0)}, {"EndTime", at(2024, 4, 30, 10, 0)},
              {"Location", "Old Place"}});
    seedDive({{"DiveNumber", 41},
              {"StartTime", at(2024, 5, 1, 9, 45)},
              {"EndTime", end41},
              {"Format", 1},
              {"Location", "Reef Bay"},
              {"DiveSite", "North Wall"},
              {"DiveOperation", "Blue Shop"},
              {"DiveBuddy1", "Kim"},
              {"Divebuddy4", "Lee"},
              {"Wetsuit", true},
              {"Drysuit", false},
              {"Hood", true},
              {"Gas", "EANx32"},
              {"T1O2", 32.0},
              {"T1N2", 68.0},
              {"T1He", 0.0},
              {"Computer", "Wrist One"},
              {"T1S", 11.1},
              {"T1P", 232.0},
              {"DCS", "No"},
              {"DiveAltitude", 120.0},
              {"Visibility", 15.0},
              {"Weight", 6.0},
              {"MaximumDepth", 18.2},
              {"BottomTime", 45},
              {"AirPressureStart", 200.0},
              {"Comments", "Turtles"},
              {"DiveStamp", "0312345"},
              {"SACRate", 21.0},
              {"T2S", 7.0}});
    // Neither another owner's dive under Jo's name nor Jo's own entry for another diver is
    // Jo's latest dive, however high their numbers.
    seedDive({{"DiveNumber", 99}, {"EndTime", at(2024, 6, 1, 8, 0)}, {"OwnerName", "Kim"}, {"OwnerEmail", "kim@x.org"}});
    seedDive({{"DiveNumber", 100}, {"EndTime", at(2024, 6, 1, 8, 0)}, {"DiverName", "Kim"}});

    // Taken before append so the new entry's start time can be checked as no earlier than this.
    const double before = nowDayCount();
    log().append();
    ASSERT_EQ(log().state(), store::Table::State::Insert);
    // The number is the latest own dive's plus one, 41 + 1 = 42; dives 99 and 100 are not counted.
    EXPECT_EQ(log()[fld::DiveNumber].asInteger(), 42);
    EXPECT_DOUBLE_EQ(appState().previousDiveEnd, end41);
    EXPECT_EQ(log()[fld::Format].asInteger(), 1);
    EXPECT_EQ(log()[fld::OwnerName].asString(), "Jo");
    EXPECT_EQ(log()[fld::OwnerEmail].asString(), "jo@example.org");
    EXPECT_EQ(log()[fld::DiverName].asString(), "Jo");
    // The fixture enables record sharing, and with it on the new entry is marked shared.
    EXPECT_TRUE(log()[fld::Shared].asBoolean());
    EXPECT_GE(log()[fld::StartTime].asDateTime(), before);
    // A new entry starts and ends at the same moment.
    EXPECT_DOUBLE_EQ(log()[fld::StartTime].asDateTime(), log()[fld::EndTime].asDateTime());

    const Values carried = {{"Location", "Reef Bay"}, {"DiveOperation", "Blue Shop"}, {"DiveBuddy1", "Kim"},
                            {"Divebuddy4", "Lee"},    {"Gas", "EANx32"},           {"Computer", "Wrist One"},
                            {"T1S", 11.1},            {"T1P", 232.0},              {"DCS", "No"},
                            {"DiveAltitude", 120.0},  {"Visibility", 15.0},        {"Weight", 6.0},
                            {"Wetsuit", true},        {"Hood", true},              {"Drysuit", false},
                            {"T1O2", 32.0},           {"T1N2", 68.0},              {"T1He", 0.0}};
    // Each expected value goes through the field's `normalized` so it compares in the form the
    // field stores.
    for (const auto& [field, value] : carried)
        EXPECT_EQ(log().field(field).value(), log().field(field).normalized(value)) << field.toStdString();
    // Values tied to the single dive are not carried and start empty.
    for (const char* fresh : {"DiveSite", "MaximumDepth", "BottomTime", "AirPressureStart", "Comments", "DiveStamp",
                              "SACRate", "T2S"})
        EXPECT_TRUE(log().field(QString::fromLatin1(fresh)).isNull()) << fresh;
    // Focus is asked for once, on the dive log's diver name field.
    EXPECT_EQ(view.focusRequests, QStringList{QStringLiteral("DiveLog.DiverName")});
}

TEST_F(DiveLogRulesTest, MeasurementsAreCarriedOnlyWhenNotNegative)
{
    struct Case {
        QVariant weight;
        QVariant carried;
    };
    // Null, -1.0 and -0.5 carry nothing while 0.0 and 12.5 carry over, so the rule is "not below
    // zero".
    const Case cases[] = {{QVariant(), QVariant()}, {-1.0, QVariant()}, {0.0, 0.0}, {12.5, 12.5}, {-0.5, QVariant()}};
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight.toString().toStdString());
        // Each case gets a higher number, so its dive is the latest and the one the new entry
        // reads.
        seedDive({{"DiveNumber", number++}, {"EndTime", at(2024, 5, 1, 10, 0)}, {"Weight", c.weight}});
        log().append();
        EXPECT_EQ(log()[fld::Weight].value(), c.carried);
        // Cancelling drops the new entry, so the next case starts from the stored dives alone.
        log().cancel();
    }
}

TEST_F(DiveLogRulesTest, FirstDiveStartsAtZeroAndNobodyLoggedInGetsNoEntry)
{
    log().append();
    // With no dive at all the number and the previous dive end are 0, and nothing is carried.
    EXPECT_EQ(log()[fld::DiveNumber].asInteger(), 0);
    EXPECT_EQ(appState().previousDiveEnd, 0);
    EXPECT_TRUE(log()[fld::Location].isNull());
    log().cancel();

    // A latest dive without an end time passes nothing on either.
    seedDive({{"DiveNumber", 7}, {"Location", "Reef Bay"}});
    log().append();
    // Dive 7 has no end time, so the number stays 0 rather than becoming 8.
    EXPECT_EQ(log()[fld::DiveNumber].asInteger(), 0);
    EXPECT_TRUE(log()[fld::Location].isNull());
    log().cancel();

    // With no user name, append is refused: the table stays in Browse and only the one seeded dive
    // is stored.
    config().userName.clear();
    log().append();
    EXPECT_EQ(log().state(), store::Table::State::Browse);
    EXPECT_EQ(raw.recordCount(), 1);
}

TEST_F(DiveLogRulesTest, NewEntryTracesItsSteps)
{
    seedDive({{"DiveNumber", 3}, {"EndTime", at(2024, 5, 1, 10, 30)}});
    QStringList lines;
    // Debug mode has to be on for trace lines; the writer keeps only the messages of the
    // new-record procedure.
    appState().debugMode = true;
    setTraceWriter([&](const QString& procedure, const QString& message) {
        if (procedure == QLatin1String("Tdata_form.DiveLog_TableNewRecord"))
            lines.append(message);
    });
    log().append();
    // Both are reset before the assertions, since a failed ASSERT returns early and would leave
    // tracing on for later tests.
    appState().debugMode = false;
    setTraceWriter({});
    ASSERT_EQ(lines.size(), 10) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"enter", "finished clean insert", "created t_table", "opening t_table"}));
    // The fifth line carries time values after its prefix, so only the prefix is checked.
    EXPECT_TRUE(lines[4].startsWith(QLatin1String("checked times "))) << lines[4].toStdString();
    EXPECT_EQ(lines.mid(5), (QStringList{"inserting data", "Edit", "DiveAltitude", "data insert complete", "exit"}));
}

TEST_F(DiveLogRulesTest, EditingClearsTheSentFlagAndStampsOncePer86Seconds)
{
    struct Case {
        double ageDays;
        QVariant sent;
        bool restamped;
    };
    // 86 seconds is about 0.001 day, so 0.0005 day (about 43 s) keeps the stamp, while 0.002 day
    // (about 173 s) and 3 days are restamped.
    const Case cases[] = {
        {0.0005, true, false},  // 43 seconds ago: the same sitting
        {0.0005, QVariant(), false},
        {0.002, false, true},   // about three minutes ago
        {3.0, true, true},
    };
    // With sharing off, an edit must also clear Shared.
    config().enableRecordSharing = false;
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ageDays);
        const double stamp = nowDayCount() - c.ageDays;
        seedDive({{"DiveNumber", number}, {"LastModified", stamp}, {"CopyOnServer", c.sent}, {"Shared", true}});
        ASSERT_TRUE(log().findKey({"Jo", number++}));
        log().edit();
        // The sent flag ends up false, not null, even where it was null before the edit.
        EXPECT_FALSE(log()[fld::CopyOnServer].isNull());
        EXPECT_FALSE(log()[fld::CopyOnServer].asBoolean());
        EXPECT_FALSE(log()[fld::Shared].asBoolean());
        if (c.restamped)
            EXPECT_GT(log()[fld::LastModified].asDateTime(), stamp + c.ageDays - 0.0001);
        else
            EXPECT_DOUBLE_EQ(log()[fld::LastModified].asDateTime(), stamp);
        log().cancel();
    }
}

// Nothing is carried over to a first dive, but its units are known: the diver's own.
TEST_F(DiveLogRulesTest, FirstDiveStartsInTheDiversOwnUnits)
{
    // Run twice so the second pass edits Jo's existing diver record instead of creating one.
    for (const int format : {1, 0}) {
        store::Table& divers = data->Divers_Table;
        if (divers.findKey({"Jo"}))
            divers.edit();
        else
            divers.append();
        fill(divers, {{"DiverName", "Jo"}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"}});
        divers.post();
        // The Divers record's own edit rule takes its units from the page's caption: set them after.
        divers.edit();
        divers[fld::Format].setAsInteger(format);
        divers.post();
        log().append();
        // With no earlier dive, the new entry's Format is the one stored on Jo's diver record.
        EXPECT_EQ(log()[fld::Format].asString(), QString::number(format));
        log().cancel();
    }
}

TEST_F(DiveLogRulesTest, PostFillsAnUndecidedUnitSystemFromTheDepthCaption)
{
    struct Case {
        QVariant format;
        QString caption;
        int stored;
    };
    // Only a null Format is filled: "Meters" gives 1, "Feet" and any other caption give 0; a
    // Format already set is kept whatever the caption.
    const Case cases[] = {
        {QVariant(), "Meters", 1}, {QVariant(), "Feet", 0}, {QVariant(), "Fathoms", 0}, {0, "Meters", 0}, {1, "Feet", 1}};
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        log().append();
        fill(log(), {{"DiveNumber", number}, {"Format", c.format}});
        // The caption as the shown entry left it, or as the diver switched it.
        view.depthCaption = c.caption;
        log().post();
        ASSERT_TRUE(raw.findKey({"Jo", number++}));
        // The stored value is a 64-bit integer variant, so the expectation is built with that
        // type.
        EXPECT_EQ(raw[fld::Format].value(), QVariant::fromValue(qint64(c.stored)));
    }
}

TEST_F(DiveLogRulesTest, PostingCreatesCompanionRecordsForNewNamesOnce)
{
    const Values dive = {{"Location", "Reef Bay"},  {"Computer", "Wrist One"},  {"DiveSite", "North Wall"},
                         {"DiveType", "Wall"},      {"Rating", 8},              {"DiveAltitude", 350.0},
                         {"DiveOperation", "Blue Shop"}, {"DiveMaster", "Sam"}, {"DiveBuddy1", "Kim"},
                         {"DiveBuddy2", " "},       {"Divebuddy4", "Kim"}};
    // Posting the same dive twice checks that each companion record is created only once per name.
    postDive(dive);
    postDive(dive);

    store::Table& menu = data->MenuItems_Table;
    EXPECT_TRUE(menu.findKey({"Location", "Reef Bay"}));
    // Computer names go into the menu items under "DiveLog.Computer", and locations under
    // "Location".
    EXPECT_TRUE(menu.findKey({"DiveLog.Computer", "Wrist One"}));

    store::Table& sites = data->DiveSite_Table;
    EXPECT_EQ(sites.recordCount(), 1);
    ASSERT_TRUE(sites.findKey({"North Wall"}));
    EXPECT_EQ(sites[fld::Location].asString(), "Reef Bay");
    EXPECT_EQ(sites[fld::DiveType].asString(), "Wall");
    EXPECT_EQ(sites[fld::Rating].asInteger(), 8);
    // The site keeps its altitude as text, so 350.0 is stored as "350".
    EXPECT_EQ(sites[fld::Altitude].asString(), "350");
    EXPECT_EQ(sites[fld::OwnerName].asString(), "Jo");
    EXPECT_TRUE(sites[fld::Shared].asBoolean());
    EXPECT_FALSE(sites[fld::CopyOnServer].asBoolean());

    EXPECT_EQ(data->DiveResources_Table.recordCount(), 1);
    EXPECT_TRUE(data->DiveResources_Table.findKey({"Blue Shop"}));

    // The dive master, the buddy named twice and the diver each get one record; a blank
    // buddy gets none.
    store::Table& divers = data->Divers_Table;
    EXPECT_EQ(divers.recordCount(), 3);
    for (const char* name : {"Sam", "Kim", "Jo"})
        EXPECT_TRUE(divers.findKey({QString::fromLatin1(name)})) << name;
}

TEST_F(DiveLogRulesTest, AnotherDiversEntryAddsNoCompanionRecords)
{
    // The filter is cleared so an entry owned by Kim can be posted through the log.
    log().clearFilter();
    postDive({{"OwnerName", "Kim"}, {"OwnerEmail", "kim@x.org"}, {"DiveSite", "South Wall"}, {"Location", "Far Bay"},
              {"DiveBuddy1", "Ray"}});
    // The entry itself is stored, but no site, menu item or diver record is made for it.
    EXPECT_EQ(raw.recordCount(), 1);
    EXPECT_EQ(data->DiveSite_Table.recordCount(), 0);
    EXPECT_FALSE(data->MenuItems_Table.findKey({"Location", "Far Bay"}));
    EXPECT_EQ(data->Divers_Table.recordCount(), 0);
}

TEST_F(DiveLogRulesTest, ModelFiveComputerRecordTakesTheTimesOfTheLog)
{
    store::Table& computer = data->DiveComputer_Table;
    const double oldStart = at(2000, 1, 1, 0, 0);
    // The two records differ in their second value, 5 and 3, and both start at the same old time.
    computer.appendRecord({"05A1", 5, "1", 1, oldStart, oldStart});
    computer.appendRecord({"05B2", 3, "1", 1, oldStart, oldStart});
    const double start = at(2024, 5, 1, 9, 0), end = at(2024, 5, 1, 9, 50);
    postDive({{"DiveNumber", 1}, {"DiveStamp", "05A1"}, {"StartTime", start}, {"EndTime", end}});
    postDive({{"DiveNumber", 2}, {"DiveStamp", "05B2"}, {"StartTime", start}, {"EndTime", end}});

    // Posting leaves the computer table on DateTime_Index; clearing the index name lets findKey
    // look records up by their stamp.
    EXPECT_EQ(computer.indexName(), "DateTime_Index");
    computer.setIndexName(QString());
    ASSERT_TRUE(computer.findKey({"05A1"}));
    EXPECT_DOUBLE_EQ(computer[fld::StartTime].asDateTime(), start);
    EXPECT_DOUBLE_EQ(computer[fld::EndTime].asDateTime(), end);
    ASSERT_TRUE(computer.findKey({"05B2"}));
    EXPECT_DOUBLE_EQ(computer[fld::StartTime].asDateTime(), oldStart) << "only model 5 records follow the log";
}

TEST_F(DiveLogRulesTest, ShownEntrySetsCaptionsNavigatorAndOwnershipDisplay)
{
    const auto dive = Page::DiveLog;
    // Only the four move buttons: an empty log offers no insert or delete.
    const unsigned browse = NavFirst | NavPrior | NavNext | NavLast;
    log().first(); // an empty log
    EXPECT_EQ(view.navigator[dive], browse);

    int gasRuns = 0;
    data->gasComputationHook = [&] { ++gasRuns; };
    seedDive({{"DiveNumber", 1}, {"Format", 1}, {"AirPressureEnd", 50.0}, {"DiveStamp", "0312"}});
    seedDive({{"DiveNumber", 2}, {"Format", 0}, {"AirPressureEnd", 700.0}, {"SACRate", 20.0}});
    seedDive({{"DiveNumber", 3}, {"OwnerEmail", "other@x.org"}, {"AirPressureEnd", 40.0}});

    log().clearFilter(); // shows dive 1
    // An own entry adds insert and delete to the move buttons.
    EXPECT_EQ(view.navigator[dive], browse | NavInsert | NavDelete);
    EXPECT_EQ(view.unitCaptions[dive].depth, "Meters");
    EXPECT_EQ(view.unitCaptions[dive].usedPressure, "Used BAR");
    EXPECT_EQ(view.depthUnitCaption(), "Meters");
    // Dive 1 has no SACRate, so showing it runs the gas computation once; dive 2 already has one.
    EXPECT_EQ(gasRuns, 1) << "a rate to compute from the pressures";
    // Showing an own entry puts it into Edit, with autoEdit on.
    EXPECT_EQ(log().state(), store::Table::State::Edit);
    EXPECT_TRUE(data->DiveLog_DataSource.autoEdit);
    EXPECT_FALSE(view.controlShown(dive, PageControl::CopyRecord));
    EXPECT_TRUE(view.controlShown(dive, PageControl::AddPicture));
    EXPECT_TRUE(view.controlShown(dive, PageControl::Graph));
    log().cancel();

    log().next();
    // Dive 2's Format 0 gives the Fahrenheit, lb. and PSI captions.
    EXPECT_EQ(view.unitCaptions[dive].temperature, "Fahrenheit");
    EXPECT_EQ(view.unitCaptions[dive].weight, "lb.");
    EXPECT_EQ(view.unitCaptions[dive].startPressure, "Start PSI");
    EXPECT_EQ(gasRuns, 1) << "the rate is there already";
    EXPECT_FALSE(view.controlShown(dive, PageControl::Graph));

    // Same name, other address: another diver's entry, read-only and offered for copying.
    log().next();
    // Dive 3 has the same owner name but another email, so it is treated as another diver's entry.
    EXPECT_FALSE(data->DiveLog_DataSource.autoEdit);
    EXPECT_TRUE(view.controlShown(dive, PageControl::CopyRecord));
    EXPECT_FALSE(view.controlShown(dive, PageControl::AddPicture));
    EXPECT_TRUE(view.shaded[dive]);
    EXPECT_EQ(gasRuns, 1) << "another diver's entry is not changed by showing it";
    EXPECT_EQ(log().state(), store::Table::State::Browse);
    // Dive 3 has no Format, so the captions set for dive 2 stay.
    EXPECT_EQ(view.unitCaptions[dive].depth, "Feet") << "an undecided entry keeps the captions";

    // Another page showing: the dive page is left alone.
    view.page = Page::Divers;
    // The scroll-reset count is taken first so the check can show that a move while another page
    // is showing adds none.
    const int resets = view.scrollResets.size();
    log().first();
    EXPECT_EQ(view.scrollResets.size(), resets);
}

TEST_F(DiveLogRulesTest, TextHelpersFollowTextOrder)
{
    // Empty and blank texts fail, and so do "-1" and "-0"; zero, zero with spaces around it, 12.5
    // and non-numeric text pass.
    const std::pair<const char*, bool> cases[] = {{"", false}, {" ", false}, {"-1", false}, {"-0", false},
                                                  {"0", true}, {" 0 ", true}, {"12.5", true}, {"abc", true}};
    for (const auto& [text, passes] : cases)
        EXPECT_EQ(store::notBeforeZero(QString::fromLatin1(text)), passes) << text;
    // hasText is true only when the text holds a character other than a space.
    EXPECT_FALSE(store::hasText(QStringLiteral("  ")));
    EXPECT_TRUE(store::hasText(QStringLiteral(" a")));
}

} // namespace
} // namespace zaf::test
