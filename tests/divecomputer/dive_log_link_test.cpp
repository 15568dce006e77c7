/*
 * Tests the link between downloaded dive computer records and dive log entries. This covers making
 * a new dive from a record, linking a record to an existing dive by its number, opening a dive's
 * profile, and filtering the record list by computer. The fixture extends StoreRulesTest with one
 * diver row and appends records through bulk writes. `dive` refers to the dive log table, whose
 * current record the checks read after each action. Answers and typed inputs are queued in ui
 * before each call that asks for them.
 */
#include "divecomputer/dive_log_link.h"

#include "divecomputer/dive_computer_record.h"
#include "store/field_names.h"
#include "store/store_rules_fixture.h"

namespace zaf::test {
namespace {

namespace dc = divecomputer;
namespace fld = store::fld;

class DiveLogLinkTest : public StoreRulesTest {
protected:
    // A diver row must exist because a new dive takes its DiverName from it.
    void SetUp() override
    {
        StoreRulesTest::SetUp();
        // Its DiverName is the value the created dives are checked against.
        addRecord(data.Divers_Table, {{QStringLiteral("DiverName"), QStringLiteral("Jo")}});
    }

    /// A record as a Suunto download stores it, made current.
    dc::DiveComputerRecord suuntoRecord(std::optional<int> oxygen, std::optional<double> endPressure = 725)
    {
        // Every field the link copies gets its own value, so a field taken from the wrong source
        // shows up as a mismatch.
        dc::DiveComputerRecord r;
        r.diveStamp = QStringLiteral("020000325745360.42");
        r.computerType = 2;
        r.format = QStringLiteral("0");
        r.diveNumber = 12;
        // Times are counted in days, so 605.0/1440 is 10:05 and the end lies 40/1440 of a day, 40
        // minutes, later. This matches the diveTime of 40 that the dive's BottomTime must show.
        r.startTime = 45360 + 605.0 / 1440;
        r.endTime = *r.startTime + 40.0 / 1440;
        r.surfaceInterval = 90;
        r.maxDepth = 75;
        r.avgDepth = 41.5;
        r.minTemp = 66.2;
        r.maxTemp = 71.6;
        r.airTemp = 75.2;
        r.startPressure = 2900;
        r.endPressure = endPressure;
        r.diveTime = 40;
        r.sampleRate = 20;
        // The oxygen percentage chooses the gas: 32 gives Nitrox with T1N2 68 (100 minus 32), and
        // 0 gives Air.
        r.percentO2 = oxygen;
        // Depth rows are separated by CRLF.
        r.depthLog = QStringLiteral("0  |\r\n10  |\r\n0  |");
        return r;
    }

    void store(const dc::DiveComputerRecord& r)
    {
        // A failed append ends only the lambda, but gtest still records the failure.
        data.bulkWrite([&] { ASSERT_TRUE(dc::appendDiveComputerRecord(data, r)); });
    }

    // Holds a reference, so each check reads the record the table is positioned on at that moment.
    store::Table& dive = data.DiveLog_Table;
};

TEST_F(DiveLogLinkTest, CreateDiveLogFromASuuntoRecord)
{
    struct Case {
        std::optional<int> oxygen;
        QString gas;
        double o2, n2;
    };
    const Case cases[] = {{32, QStringLiteral("Nitrox"), 32, 68}, {0, QStringLiteral("Air"), 0, 0}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gas.toStdString());
        dc::DiveComputerRecord r = suuntoRecord(c.oxygen);
        // Each stored record gets its own dive number, 1 and then 2.
        r.diveNumber = ++number;
        store(r);
        // Button5Click makes a dive from the current computer record and shows the dive log page.
        // Every check below reads the dive it just made.
        ASSERT_TRUE(dc::Button5Click(data));
        EXPECT_EQ(view.shownPages.last(), Page::DiveLog);
        EXPECT_EQ(dive[fld::DiverName].asString(), QStringLiteral("Jo"));
        EXPECT_EQ(dive[fld::DiveStamp].asString(), r.diveStamp);
        EXPECT_DOUBLE_EQ(dive[fld::StartTime].asDateTime(), *r.startTime);
        EXPECT_DOUBLE_EQ(dive[fld::EndTime].asDateTime(), *r.endTime);
        EXPECT_EQ(dive[fld::Format].asInteger(), 0);
        EXPECT_EQ(dive[fld::SurfaceInterval].asInteger(), 90);
        EXPECT_DOUBLE_EQ(dive[fld::MaximumDepth].asFloat(), 75);
        EXPECT_DOUBLE_EQ(dive[fld::AverageDepth].asFloat(), 41.5);
        EXPECT_DOUBLE_EQ(dive[fld::TemperatureAir].asFloat(), 75.2);
        EXPECT_DOUBLE_EQ(dive[fld::TemperatureWaterMin].asFloat(), 66.2);
        EXPECT_DOUBLE_EQ(dive[fld::TemperatureWaterMax].asFloat(), 71.6);
        EXPECT_DOUBLE_EQ(dive[fld::AirPressureStart].asFloat(), 2900);
        EXPECT_DOUBLE_EQ(dive[fld::AirPressureEnd].asFloat(), 725);
        EXPECT_EQ(dive[fld::BottomTime].asInteger(), 40);
        EXPECT_EQ(dive[fld::Gas].asString(), c.gas);
        // O2 and N2 are checked only for the Nitrox case; for Air they are not part of the
        // contract.
        if (c.o2 > 0) {
            EXPECT_DOUBLE_EQ(dive[fld::T1O2].asFloat(), c.o2);
            EXPECT_DOUBLE_EQ(dive[fld::T1N2].asFloat(), c.n2);
        }
    }
    // Numbered after the diver's dives: the first 1, the next 2.
    EXPECT_EQ(dive[fld::DiveNumber].asInteger(), 2);
}

TEST_F(DiveLogLinkTest, AqualandRecordWithoutMaximumTakesTheWarmestSample)
{
    dc::DiveComputerRecord r;
    r.diveStamp = QStringLiteral("0120240315");
    r.computerType = 1;
    r.format = QStringLiteral("AD");
    // There is no maxTemp, so the water maximum must come from the temperature log.
    r.startTime = 45364.5;
    r.endTime = 45364.53;
    r.maxDepth = 18.5;
    // Samples are in tenths of a degree. The highest readable one, 244, gives 24.4, and the "999x"
    // sample is not taken as 99.9.
    r.tempLog = QStringLiteral("231\r\n999x\r\n244\r\n219");
    store(r);
    ASSERT_TRUE(dc::Button5Click(data));
    // With the format string "AD", the dive's Format becomes 1.
    EXPECT_EQ(dive[fld::Format].asInteger(), 1);
    EXPECT_DOUBLE_EQ(dive[fld::TemperatureWaterMax].asFloat(), 24.4);
    // No oxygen percentage was given, so no gas name is written.
    EXPECT_TRUE(dive[fld::Gas].asString().isEmpty());
}

TEST_F(DiveLogLinkTest, ARecordWithoutTimesMakesADiveWithoutTimes)
{
    dc::DiveComputerRecord r;
    r.diveStamp = QStringLiteral("05123400001");
    r.computerType = 5;
    r.format = QStringLiteral("0");
    // The record has no start or end time. The dive gets null times rather than zeros, and the
    // stamp still links it.
    r.depthLog = QStringLiteral("0|0\r\n2|33");
    store(r);
    ASSERT_TRUE(dc::Button5Click(data));
    EXPECT_TRUE(dive[fld::StartTime].isNull());
    EXPECT_TRUE(dive[fld::EndTime].isNull());
    EXPECT_EQ(dive[fld::DiveStamp].asString(), r.diveStamp);
}

TEST_F(DiveLogLinkTest, LinkingKeepsAnEndPressureTheRecordLacks)
{
    // An existing dive, number 31, with an end pressure of 700 that the record will not carry.
    addRecord(dive, {{QStringLiteral("DiverName"), QStringLiteral("Jo")},
                     {QStringLiteral("DiveNumber"), QStringLiteral("31")},
                     {QStringLiteral("AirPressureEnd"), QStringLiteral("700")}});
    store(suuntoRecord(std::nullopt, std::nullopt));
    // Yes links the record, and "31" answers the single dive number prompt.
    ui.answers = {Answer::Yes};
    ui.inputs = {QStringLiteral("31")};
    dc::DBGrid2DblClick(data);
    EXPECT_EQ(ui.prompts, QStringList{"Dive Number"});
    EXPECT_EQ(dive[fld::DiveNumber].asInteger(), 31);
    EXPECT_EQ(dive[fld::DiveStamp].asString(), QStringLiteral("020000325745360.42"));
    // The record has no end pressure, so the dive keeps its own 700 instead of being cleared.
    EXPECT_DOUBLE_EQ(dive[fld::AirPressureEnd].asFloat(), 700);
    EXPECT_TRUE(dive[fld::Gas].asString().isEmpty()); // no gas given: unchanged

    // Linked now: the double click goes to the dive and asks nothing.
    dive.first();
    // Cleared so the check below sees only the pages this second double click shows.
    view.shownPages.clear();
    dc::DBGrid2DblClick(data);
    // The dive's stamp now matches the record, so the double click shows the dive log and asks
    // nothing.
    EXPECT_EQ(view.shownPages, QList<Page>{Page::DiveLog});
    EXPECT_EQ(dive[fld::DiveNumber].asInteger(), 31);
}

TEST_F(DiveLogLinkTest, UnlinkedRecordOffersLinkOrNewDive)
{
    store(suuntoRecord(21));
    const QString linkQuestion = QStringLiteral("This computer record is not linked to a dive in your log.\rWould you like "
                                                "to link it to a dive?\rThis will make the dive log data match this dive "
                                                "computer record.");
    // A dive number that is not there.
    ui.answers = {Answer::Yes};
    // 77 matches no dive, so the link fails with a message and no dive is created.
    ui.inputs = {QStringLiteral("77")};
    dc::DBGrid2DblClick(data);
    EXPECT_EQ(ui.questions, QStringList{linkQuestion});
    EXPECT_EQ(ui.messages, QStringList{"The link failed, because the dive number you entered could not be found."});
    EXPECT_EQ(dive.recordCount(), 0);

    // No link: a new dive then.
    ui.questions.clear();
    // No declines the link and Yes accepts the follow-up offer to create a new dive.
    ui.answers = {Answer::No, Answer::Yes};
    dc::DBGrid2DblClick(data);
    EXPECT_EQ(ui.questions.last(), QStringLiteral("Would you like to create a new dive log entry with this dive computer record?"));
    EXPECT_EQ(dive.recordCount(), 1);
    // An oxygen percentage of 21 also gives the gas name Nitrox.
    EXPECT_EQ(dive[fld::Gas].asString(), QStringLiteral("Nitrox"));
}

TEST_F(DiveLogLinkTest, GraphFindsTheRecordOrAsksForTheServerCopy)
{
    store(suuntoRecord(0));
    addRecord(dive, {{QStringLiteral("DiverName"), QStringLiteral("Jo")},
                     {QStringLiteral("DiveNumber"), QStringLiteral("1")},
                     {QStringLiteral("DiveStamp"), QStringLiteral("020000325745360.42")}});
    // Counts calls of the callback. It runs once per showDiveProfile call, whether the record is
    // found or not.
    int resets = 0;
    // The dive's stamp matches the stored record, so the computer page opens on dive 12 with
    // DateTime_Index as the active index.
    dc::showDiveProfile(data, dive, nullptr, [&resets] { ++resets; });
    EXPECT_EQ(view.shownPages.last(), Page::DiveComputer);
    EXPECT_EQ(data.DiveComputer_Table[fld::DiveNumber].asInteger(), 12);
    EXPECT_EQ(data.DiveComputer_Table.indexName(), QStringLiteral("DateTime_Index"));
    EXPECT_EQ(resets, 1);

    dive.edit();
    // A stamp that matches no record, so the profile is not found locally.
    dive[fld::DiveStamp].setAsString(QStringLiteral("02nowhere"));
    dive.post();
    view.shownPages.clear();
    ui.answers = {Answer::Yes};
    // Yes asks for the server copy. The server is not reached, so a message is shown, no page
    // opens, and the index and the callback count still show the clean-up ran.
    dc::showDiveProfile(data, dive, nullptr, [&resets] { ++resets; });
    EXPECT_EQ(ui.questions, QStringList{"No local data found on this Computer Graph.  Would you like to download the "
                                        "data from the server now?"});
    EXPECT_EQ(ui.messages, QStringList{dc::serverUnreachableMessage()});
    EXPECT_TRUE(view.shownPages.isEmpty());
    EXPECT_EQ(data.DiveComputer_Table.indexName(), QStringLiteral("DateTime_Index"));
    EXPECT_EQ(resets, 2);
}

TEST_F(DiveLogLinkTest, ComputerBoxFiltersTheList)
{
    // Two records that differ in computerType, so a filter on one computer leaves exactly one.
    dc::DiveComputerRecord aqualand = suuntoRecord(0);
    aqualand.computerType = 1;
    aqualand.diveStamp = QStringLiteral("0120240315");
    store(aqualand);
    store(suuntoRecord(0));
    store::Table& t = data.DiveComputer_Table;
    // Choosing a named computer also stores its model number, 2, in the config.
    dc::filterByComputer(data, QStringLiteral("Suunto Cobra"));
    EXPECT_EQ(config().diveComputerModel, 2);
    EXPECT_EQ(t.recordCount(), 1);
    // " None" lifts the filter but leaves the stored model unchanged.
    dc::filterByComputer(data, QStringLiteral(" None"));
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(config().diveComputerModel, 2);
    // The chosen port name is stored in the config as given.
    dc::choosePort(QStringLiteral("COM7"));
    EXPECT_EQ(config().downloadPort, QStringLiteral("COM7"));
}

} // namespace
} // namespace zaf::test
