/*
 * Tests importUddfFile and exportUddf against the store's tables through the ExchangeTest fixture.
 * A diver record with a unit format is set up, dives with computer profiles and a site are added,
 * and the log is exported. The file is then imported into the same log or into emptied tables.
 * Checks cover the stored field texts, the messages and statuses reported to ui, unit conversion
 * between metric and imperial, dive numbering, and that nothing is stored when the file cannot be
 * read, the diver has no record, or the import is cancelled.
 */
#include "calc/unit_conversion.h"
#include "core/cancel_flag.h"
#include "core/number_format.h"
#include "exchange/uddf_export.h"
#include "exchange/uddf_import.h"
#include "exchange/uddf_writer.h"
#include "exchange_fixture.h"
#include "store/rules/dive_log_rules.h"
#include "uddf_schema.h"

using namespace zaf;
using namespace zaf::exchange;

namespace {

// Five profile lines with a Bookmark code, a named marker and a surface code. The round trip
// requires this exact text back in DepthLog.
const QString kSuuntoLog = "0  |\r\n5.5  |\r\n18.3  |  124\r\n10  |  Bookmark: turtle\r\n0  |  125";

class UddfImportTest : public test::ExchangeTest {
protected:
    /// Jo's record, metric ("1") or imperial ("0"); the Divers page's unit caption agrees,
    /// since an edit of the record takes the unit from it.
    void addJoIn(const QString& format)
    {
        view.diverDepthCaption = format == "1" ? "Meters" : "Feet";
        addRecord(data.Divers_Table, {{"DiverName", "Jo"}});
        store::Table divers(QStringLiteral("test_divers"));
        store::openSecondCursor(divers, data.Divers_Table);
        divers.first();
        divers.edit();
        divers.field("Format").setAsString(format);
        divers.post();
        // The store must now report the format just posted as the logged-in diver's unit.
        ASSERT_EQ(store::loggedInDiverFormat(data), format.toInt());
    }
    /// Jo's dives: a metric one with a Suunto profile, gas and buddy at a known site; an
    /// imperial one with a Hyper Aqualand profile in feet; one without stamp or profile.
    void addThreeDives()
    {
        // After emptyTables this site is gone again, so the reimport adds it. It is one of the two
        // sites counted there.
        addRecord(data.DiveSite_Table, {{"DiveSite", "Blue Corner"}, {"Location", "Palau"}, {"Latitude", "7.13"},
                                        {"Longitude", "134.22"}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"}});
        // The first dive's DiveStamp matches the computer record added next, which ties the
        // profile to the dive on export.
        addRecord(data.DiveLog_Table,
                  {{"DiverName", "Jo"}, {"DiveNumber", "1"}, {"StartTime", "3/1/2020 9:30:00 AM"},
                   {"EndTime", "3/1/2020 10:10:00 AM"}, {"DiveSite", "Blue Corner"}, {"Location", "Palau"},
                   {"Format", "1"}, {"MaximumDepth", "18.3"}, {"AverageDepth", "9.1"}, {"BottomTime", "40"},
                   {"SurfaceInterval", "90"}, {"TemperatureAir", "30"}, {"TemperatureWaterMin", "26.5"},
                   {"T1O2", "32"}, {"T1N2", "68"}, {"T1SPSI", "200"}, {"T1EPSI", "50"}, {"DiveBuddy1", "Sam Fisher"},
                   {"Comments", "Turtle at the corner"}, {"Rating", "8"}, {"DiveStamp", "0212345678"}});
        addRecord(data.DiveComputer_Table, {{"DiveStamp", "0212345678"}, {"ComputerType", "2"}, {"Format", "1"},
                                            {"DiveNumber", "1"}, {"StartTime", "3/1/2020 9:30:00 AM"},
                                            {"SampleRate", "20"}, {"DepthLog", kSuuntoLog}});
        // The second dive is in feet and psi, and it has a Location but no DiveSite. On import
        // that location becomes the name of the second added site.
        addRecord(data.DiveLog_Table,
                  {{"DiverName", "Jo"}, {"DiveNumber", "2"}, {"StartTime", "3/2/2020 9:00:00 AM"},
                   {"EndTime", "3/2/2020 9:30:00 AM"}, {"Location", "Reef"}, {"Format", "0"},
                   {"MaximumDepth", "60"}, {"T1O2", "21"}, {"T1SPSI", "3000"}, {"T1EPSI", "700"}, {"DiveStamp", "dive0002"}});
        // With unit code "A6" the depth log is in feet and the temperature in Fahrenheit. The
        // import turns them into 3.05 … 6.1 m at a 5 s rate and 25.56 °C.
        addRecord(data.DiveComputer_Table, {{"DiveStamp", "dive0002"}, {"ComputerType", "1"}, {"Format", "A6"},
                                            {"DiveNumber", "2"}, {"StartTime", "3/2/2020 9:00:00 AM"},
                                            {"DepthLog", "10\r\n30\r\n60\r\n20"}, {"TempLog", "78"}});
        // The third dive has no stamp and no computer record, so on reimport only its start can
        // identify it.
        addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "3"}, {"StartTime", "3/3/2020 9:00:00 AM"},
                                       {"EndTime", "3/3/2020 9:20:00 AM"}, {"Format", "1"}, {"MaximumDepth", "6"}});
    }
    /// Empties the tables an import writes, as a new home has them.
    void emptyTables()
    {
        // Records are deleted through a second cursor from the first one until none are left. Then
        // the table the import uses is refreshed so it sees them gone.
        for (store::Table* table : {&data.DiveLog_Table, &data.DiveComputer_Table, &data.DiveSite_Table}) {
            store::Table all(QStringLiteral("test_empty"));
            store::openSecondCursor(all, *table);
            for (all.first(); !all.isEmpty(); all.first())
                all.deleteRecord();
            table->refresh();
        }
    }
    QString exportFile()
    {
        const QString path = file("log.uddf");
        // exportUddf returns how many dives it wrote, here all three.
        EXPECT_EQ(exportUddf(data, path), 3);
        return path;
    }
    // Converts feet to metres and formats them the way the store writes numbers, to build expected
    // field texts.
    static QString metres(double feet) { return floatToText(calc::toMetric(calc::Quantity::Length, feet)); }
};

} // namespace

TEST_F(UddfImportTest, RoundTripGivesTheSameDivesAndASecondImportAddsNothing)
{
    addJoIn("1");
    addThreeDives();
    const QString path = exportFile();
    EXPECT_EQ(test::uddfSchemaErrors(readFile(path)), "");
    EXPECT_EQ(ui.statuses.last(), "3 dives exported.");

    // Into the log they came from: every dive is known by its stamp or its start.
    const UddfImportResult again = importUddfFile(data, path);
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.alreadyImported, 3);
    // The message's parts are joined with "\r", and a second part reports the dives already in the
    // log.
    EXPECT_EQ(ui.messages.last(), "0 dives imported from " + path + ".\r3 dives were in the log already.");
    EXPECT_EQ(ui.statuses.last(), "No new dives imported.");
    EXPECT_EQ(records(data.DiveLog_Table).size(), 3);

    emptyTables();
    // Into emptied tables all three dives come back, with two sites: the named site and "Reef"
    // taken from the second dive's location.
    const UddfImportResult result = importUddfFile(data, path);
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.sitesAdded, 2);
    EXPECT_EQ(ui.messages.last(), "3 dives imported from " + path + ".\r2 dive sites added.");
    EXPECT_EQ(ui.statuses.last(), "3 dives imported.");

    store::Table& log = data.DiveLog_Table;
    ASSERT_EQ(records(log).size(), 3);
    // T1He 0 and Gas "Nitrox" are derived from the 32 % O2 mix. AirPressureStart and
    // AirPressureEnd repeat the first tank's pressures.
    expectTexts(log, 0, {{"DiveNumber", "1"}, {"StartTime", "3/1/2020 9:30:00 AM"}, {"EndTime", "3/1/2020 10:10:00 AM"},
                         {"DiveSite", "Blue Corner"}, {"Location", "Palau"}, {"Format", "1"},
                         {"MaximumDepth", "18.3"}, {"AverageDepth", "9.1"}, {"BottomTime", "40"},
                         {"SurfaceInterval", "90"}, {"TemperatureAir", "30"}, {"TemperatureWaterMin", "26.5"},
                         {"T1O2", "32"}, {"T1N2", "68"}, {"T1He", "0"}, {"T1SPSI", "200"}, {"T1EPSI", "50"},
                         {"AirPressureStart", "200"}, {"AirPressureEnd", "50"}, {"Gas", "Nitrox"},
                         {"DiveBuddy1", "Sam Fisher"}, {"Comments", "Turtle at the corner"}, {"Rating", "8"},
                         {"DiveStamp", "0212345678"}});
    // The imperial dive comes into the metric log in metres and bar.
    expectTexts(log, 1, {{"DiveNumber", "2"}, {"StartTime", "3/2/2020 9:00:00 AM"}, {"Location", "Reef"},
                         {"DiveSite", "Reef"}, {"Format", "1"}, {"MaximumDepth", metres(60)}, {"BottomTime", "30"},
                         {"T1SPSI", floatToText(std::round(calc::toMetric(calc::Quantity::Pressure, 3000) * 1e4) / 1e4)},
                         {"Gas", "Air"}, {"T1O2", "21"}, {"DiveStamp", "dive0002"}, {"TemperatureWaterMin", "25.56"}});
    // BottomTime 20 matches the 20 minutes from start to end, although the original record set no
    // BottomTime.
    expectTexts(log, 2, {{"DiveNumber", "3"}, {"StartTime", "3/3/2020 9:00:00 AM"}, {"MaximumDepth", "6"},
                         {"BottomTime", "20"}});

    store::Table computer(QStringLiteral("test_computer"));
    store::openSecondCursor(computer, data.DiveComputer_Table);
    ASSERT_TRUE(computer.findKey({"0212345678"}));
    EXPECT_EQ(computer.field("DepthLog").asString(), kSuuntoLog) << "the same profile, events and all";
    EXPECT_EQ(computer.field("SampleRate").asString(), "20");
    EXPECT_EQ(computer.field("Format").asString(), "1");
    EXPECT_EQ(computer.field("PercentO2").asString(), "32");
    ASSERT_TRUE(computer.findKey({"dive0002"}));
    // Whole feet become metres with two decimals: 10 ft is 3.048 m, written 3.05.
    EXPECT_EQ(computer.field("DepthLog").asString(), "3.05  |\r\n9.14  |\r\n18.29  |\r\n6.1  |");
    EXPECT_EQ(computer.field("SampleRate").asString(), "5");
    EXPECT_EQ(computer.field("MinTemp").asString(), "25.56");
    EXPECT_EQ(records(data.DiveComputer_Table).size(), 2) << "the dive without profile gets none";
}

// The metric file arrives for an imperial diver whose last dive is number 41. The two dives are
// listed later-first, yet they get 42 and 43 in start order.
TEST_F(UddfImportTest, AnImperialDiverGetsFeetAndPsiAndNumbersAfterTheLastDive)
{
    addJoIn("0");
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "41"}, {"StartTime", "1/2/2000 10:00:00 AM"}});
    UddfLog log;
    log.mixes = {{"m", "EAN32", 0.32, 0}};
    log.sites = {{"s", "Wreck", "Red Sea", std::nullopt, std::nullopt, std::nullopt, ""}};
    UddfDive later, earlier;
    later.id = "b";
    later.start = QDateTime(QDate(2021, 6, 2), QTime(8, 0));
    earlier.id = "a";
    earlier.start = QDateTime(QDate(2021, 6, 1), QTime(8, 0));
    earlier.siteRef = "s";
    earlier.airTemperature = 293.15;
    earlier.tanks = {{"m", 0.012, 2e7, 5e6}};
    earlier.samples = {{0, 0, NoValue}, {30, 12, 290.15f}, {60, 0, NoValue}};
    log.dives = {later, earlier};
    const QString path = file("two.uddf");
    writeFile(path, uddfText(log, {}));

    EXPECT_EQ(importUddfFile(data, path).imported, 2);
    store::Table& dives = data.DiveLog_Table;
    ASSERT_EQ(records(dives).size(), 3);
    // 12 m is 39.3701 ft. 293.15 K is 20 °C, which is 68 °F. 2e7 Pa is 200 bar, which is 2900.76
    // psi. 12 L at 200 bar holds 2400 L, which is 84.755 ft³. BottomTime 1 is the 60 s the samples
    // span.
    expectTexts(dives, 1, {{"DiveNumber", "42"}, {"StartTime", "6/1/2021 8:00:00 AM"}, {"Format", "0"},
                           {"DiveSite", "Wreck"}, {"Location", "Red Sea"},
                           {"MaximumDepth", "39.3701"}, {"TemperatureAir", "68"}, {"TemperatureWaterMin", "62.6"},
                           {"T1SPSI", "2900.76"}, {"T1EPSI", "725.19"}, {"T1P", "2900.76"}, {"T1S", "84.755"},
                           {"BottomTime", "1"}});
    expectTexts(dives, 2, {{"DiveNumber", "43"}, {"StartTime", "6/2/2021 8:00:00 AM"}});
    store::Table computer(QStringLiteral("test_computer"));
    store::openSecondCursor(computer, data.DiveComputer_Table);
    ASSERT_EQ(records(computer).size(), 1) << "the dive without samples has no profile";
    computer.first();
    // The 12 m sample is written in whole feet: 39.37 becomes 39.
    EXPECT_EQ(computer.field("DepthLog").asString(), "0  |\r\n39  |\r\n0  |");
    EXPECT_EQ(computer.field("Format").asString(), "0");
    EXPECT_EQ(computer.field("DiveNumber").asString(), "42") << "the file gave no number";
}

TEST_F(UddfImportTest, AFileThatCannotBeReadOrADiverWithoutRecordStoresNothing)
{
    addJoIn("1");
    addThreeDives();
    const QByteArray whole = readFile(exportFile());
    emptyTables();
    const QString cut = file("cut.uddf");
    // Two thirds of the exported bytes leave elements open, so the reader refuses the file.
    writeFile(cut, whole.left(whole.size() * 2 / 3));
    EXPECT_TRUE(importUddfFile(data, cut).refused);
    EXPECT_TRUE(ui.messages.last().startsWith("The UDDF file " + cut + " is cut short: it ends at line "))
        << ui.messages.last().toStdString();
    EXPECT_TRUE(ui.messages.last().endsWith(" before its last element is closed.\rNothing was imported."));
    // The refusal leaves all three tables empty, including the site table.
    EXPECT_TRUE(records(data.DiveLog_Table).isEmpty());
    EXPECT_TRUE(records(data.DiveComputer_Table).isEmpty());
    EXPECT_TRUE(records(data.DiveSite_Table).isEmpty());

    EXPECT_TRUE(importUddfFile(data, file("missing.uddf")).refused);
    // A missing file is refused with the "cannot be read" message and the reason after it.
    EXPECT_TRUE(ui.messages.last().startsWith("The UDDF file " + file("missing.uddf") + " cannot be read: "));

    const QString good = file("good.uddf");
    writeFile(good, whole);
    store::Table divers(QStringLiteral("test_divers"));
    store::openSecondCursor(divers, data.Divers_Table);
    divers.first();
    divers.deleteRecord();
    // With the diver's record deleted, even a readable file is refused before any dive is stored.
    EXPECT_TRUE(importUddfFile(data, good).refused);
    EXPECT_EQ(ui.messages.last(), "The dives cannot be imported: Jo has no record on the Divers page yet.\r"
                                  "Nothing was imported.");
    EXPECT_TRUE(records(data.DiveLog_Table).isEmpty());
}

TEST_F(UddfImportTest, CancelTakesBackEveryDiveStoredSoFar)
{
    addJoIn("1");
    UddfLog log;
    // 250 dives give the import enough work to call onProcessEvents more than once.
    for (int i = 0; i < 250; ++i) {
        UddfDive dive;
        dive.id = QStringLiteral("d%1").arg(i);
        dive.start = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(3600 * i);
        dive.samples = {{0, 0, NoValue}, {60, 10, NoValue}, {120, 0, NoValue}};
        log.dives.append(dive);
    }
    const QString path = file("many.uddf");
    writeFile(path, uddfText(log, {}));
    int events = 0;
    ui.onProcessEvents = [&] {
        // The cancel flag is set on the second call, after some dives may already be stored.
        if (++events == 2)
            setCancel(true);
    };
    // A cancelled import is reported as refused, and every dive stored before the cancel is
    // removed.
    EXPECT_TRUE(importUddfFile(data, path).refused);
    ui.onProcessEvents = {};
    EXPECT_EQ(ui.messages.last(), "The import was cancelled. Nothing was imported.");
    EXPECT_TRUE(records(data.DiveLog_Table).isEmpty());
    EXPECT_TRUE(records(data.DiveComputer_Table).isEmpty());

    // With the handler cleared the same file imports in full, so the earlier cancel does not carry
    // over.
    EXPECT_EQ(importUddfFile(data, path).imported, 250) << "the same file, not cancelled";
}

TEST_F(UddfImportTest, TheDiverHearsWhatWasLeftOutAndWhy)
{
    addJoIn("1");
    const QString path = file("odd.uddf");
    // The document holds an unknown mediadata section, five buddy links, four tanks, a
    // greatestdepth that is no number, and a second dive with no date.
    writeFile(path, "<uddf version='3.1.0'><generator><name>x</name></generator><mediadata/>"
                    "<diver><owner id='o'><personal><firstname>A</firstname><lastname>B</lastname></personal></owner>"
                    "<buddy id='b1'><personal><firstname>One</firstname></personal></buddy>"
                    "<buddy id='b2'><personal><firstname>Two</firstname></personal></buddy>"
                    "<buddy id='b3'><personal><firstname>Three</firstname></personal></buddy>"
                    "<buddy id='b4'><personal><firstname>Four</firstname></personal></buddy>"
                    "<buddy id='b5'><personal><firstname>Five</firstname></personal></buddy></diver>"
                    "<profiledata><repetitiongroup id='g'>"
                    "<dive id='x'><informationbeforedive><link ref='b1'/><link ref='b2'/><link ref='b3'/>"
                    "<link ref='b4'/><link ref='b5'/><datetime>2020-05-05T10:00:00</datetime></informationbeforedive>"
                    "<tankdata/><tankdata/><tankdata/><tankdata/>"
                    "<informationafterdive><greatestdepth>twelve</greatestdepth></informationafterdive></dive>"
                    "<dive id='y'><informationbeforedive/></dive>"
                    "</repetitiongroup></profiledata></uddf>");
    EXPECT_EQ(importUddfFile(data, path).imported, 1);
    // Each kind of loss gets its own "\r"-separated line: skipped dives with the reason, bad
    // values with the first one, extra tanks and buddies with how many are kept, and the names
    // passed over.
    EXPECT_EQ(ui.messages.last(),
              "1 dives imported from " + path + ".\r"
              "1 dives were skipped: dive \"y\" has no valid date and time.\r"
              "1 values that are no numbers or out of range were left out (the first: <greatestdepth> \"twelve\").\r"
              "1 dives had more than 3 tanks; the log keeps the first 3.\r"
              "1 dives had more than 4 buddies; the log keeps the first 4.\r"
              "Not kept from the file: mediadata.");
    // Only the first four buddies are stored, and the unreadable greatestdepth leaves MaximumDepth
    // empty.
    expectTexts(data.DiveLog_Table, 0, {{"DiveBuddy1", "One"}, {"Divebuddy4", "Four"}, {"MaximumDepth", ""}});
}
