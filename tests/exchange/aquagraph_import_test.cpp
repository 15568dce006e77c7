/*
 * Tests the reading of AquaLand Graph ".wgm" dive files and their import into the dive log and
 * dive computer tables. wgmText builds the file text one value at a time, so a test can change a
 * single value by string replacement and know its position. The parser tests check units, value
 * positions, the dive stamp and the error messages, which name the file. The fixture tests run
 * importAquaGraphFiles against a seeded store and check dive numbering, stored fields, trace
 * lines, duplicate detection, and that one bad file stores nothing.
 */
#include "core/app_state.h"
#include "core/trace.h"
#include "exchange/aquagraph_import.h"
#include "exchange/exchange_error.h"
#include "exchange/wgm_file.h"
#include "exchange_fixture.h"

using namespace zaf;
using namespace zaf::exchange;

namespace {

/// A ".wgm" file's text, one value per line as the program writes it, every value ended by
/// ",". The samples are appended after the counts.
QString wgmText(const QString& unit, const QDate& date, QTime start, QTime end, int number,
                const QStringList& depths, const QStringList& temperatures, const QString& airTemp = "30")
{
    // The header holds 37 values before the samples. Counting from 1, the depth count is value 36
    // and the temperature count is value 37, and the error cases below rely on these positions.
    // The values from "1" to "265" are fixed, so every file carries the same surface interval,
    // dive time, depths and minimum temperature.
    QStringList v = {unit, QString::number(date.year()), QString::number(date.month()), QString::number(date.day()),
                     "x", QString::number(number), "x", " Sam ", "Blue Corner ", "Sunny", " Memo text ", airTemp,
                     QString::number(start.hour()), QString::number(start.minute()), QString::number(start.second()),
                     QString::number(end.hour()), QString::number(end.minute()), QString::number(end.second()),
                     "1", "25", "0", "47", "12", "124", "271", "265", "x",
                     "Camera", "Leaked", "Fish", "Many", "", "", "", "",
                     QString::number(depths.size()), QString::number(temperatures.size())};
    // Depth samples come first, then temperature samples. With {"1","2","3"} and {"4"}, the text
    // ends in four values of four characters each.
    v += depths;
    v += temperatures;
    QString text;
    for (const QString& value : v)
        text += value + ",\r\n";
    return text;
}

// In the metric file, "124" becomes 12.4 and "265" becomes 26.5, so depths and temperatures are
// read in tenths. The feet file keeps "271" as 271. Text values come back trimmed of their spaces.
TEST(WgmFile, ValuesAreReadInTheirUnits)
{
    const WgmDive dive = parseWgm(wgmText("M", QDate(2002, 5, 17), QTime(9, 5, 10), QTime(9, 52, 0), 12,
                                          {"123", "0", "145"}, {"280", "0", "265"}),
                                  "dive0001.wgm");
    EXPECT_EQ(dive.unitCode, "AD");
    EXPECT_EQ(dive.date, QDate(2002, 5, 17));
    EXPECT_EQ(dive.start, QTime(9, 5, 10));
    EXPECT_EQ(dive.diveNumber, 12);
    EXPECT_EQ(dive.buddy, "Sam");
    EXPECT_EQ(dive.location, "Blue Corner");
    // 85 matches the fixed header values "1" and "25" taken as 1 × 60 + 25. 47 is the fixed "47"
    // value.
    EXPECT_EQ(dive.surfaceInterval, 85);
    EXPECT_EQ(dive.diveTime, 47);
    EXPECT_DOUBLE_EQ(dive.averageDepth, 12.4);
    EXPECT_DOUBLE_EQ(dive.maximumDepth, 27.1);
    EXPECT_DOUBLE_EQ(dive.minimumTemperature, 26.5);
    EXPECT_EQ(dive.airTemperature, 30.0);
    // The "0" in {"123","0","145"} is left out, and the samples that remain are joined by "\r\n"
    // with no break after the last one.
    EXPECT_EQ(WgmDive::profileText(dive.depthSamples), "123\r\n145");
    // The trimmed memo comes first. Each of the four pairs after it is joined by " - ", empty
    // pairs included, and the parts are separated by "\r".
    EXPECT_EQ(dive.comments(), "Memo text\rCamera - Leaked\rFish - Many\r - \r - ");

    // A blank air temperature (" ") leaves airTemperature unset, which EXPECT_FALSE checks through
    // its boolean test.
    const WgmDive feet = parseWgm(wgmText("F", QDate(2002, 5, 17), QTime(9, 5), QTime(9, 52), 1, {"40"}, {}, " "),
                                  "x.wgm");
    EXPECT_EQ(feet.unitCode, "A6");
    EXPECT_DOUBLE_EQ(feet.maximumDepth, 271);
    EXPECT_FALSE(feet.airTemperature);
}

TEST(WgmFile, FilesThatCannotBeImportedSayWhy)
{
    const QString good = wgmText("M", QDate(2002, 5, 17), QTime(9, 5), QTime(9, 52), 1, {"1", "2", "3"}, {"4"});
    // One sample more than WgmSampleCapacity, which the expected message gives as 4000.
    QStringList tooMany;
    for (int i = 0; i < WgmSampleCapacity + 1; ++i)
        tooMany.append("5");
    // Worked positions. Cutting 8 characters from good removes "3,\r\n4,\r\n" and leaves 2 of the
    // 4 samples. "124" is value 24 and the depth count is value 36, matching the messages.
    // ",\r\n5," first occurs at the month, so the bad-date replacement changes only the month.
    const struct {
        const char* name;
        QString text;
        const char* says;
    } cases[] = {
        {"empty", "", "ends before its sample counts"},
        {"cut in the header", good.left(40), "ends before its sample counts"},
        {"cut in the samples", good.left(good.size() - 8), "ends after 2 of its 4 samples"},
        {"unknown unit", QString(good).replace(0, 1, "Q"), "unit \"Q\" is neither F nor M"},
        {"bad date", wgmText("M", QDate(2002, 5, 17), {}, {}, 1, {}, {}).replace(",\r\n5,", ",\r\n13,"),
         "its date (year 2002, month 13, day 17) is not a valid date"},
        {"bad number", QString(good).replace("124,", "1a4,"), "value 24 (\"1a4\")"},
        {"over capacity", wgmText("M", QDate(2002, 5, 17), QTime(9, 5), QTime(9, 52), 1, tooMany, {}),
         "holds 4001 depth and 0 temperature samples; at most 4000"},
        {"negative count", QString(good).replace(",\r\n3,\r\n1,\r\n", ",\r\n-3,\r\n1,\r\n"), "value 36"},
    };
    // Each case must throw ExchangeError. Reaching ADD_FAILURE means the text was read without
    // complaint.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseWgm(c.text, "/logs/dive0001.wgm");
            ADD_FAILURE() << "read";
        } catch (const ExchangeError& e) {
            // Only the stated reason and the path are checked, by substring, so the rest of the
            // wording may change.
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("/logs/dive0001.wgm"));
        }
    }
}

TEST(WgmFile, DiveStampComesFromTheFileName)
{
    // The expected stamps are the file name up to its first dot, cut to its last eight characters.
    // "my_dive_0042" gives "ive_0042", and "d7.backup" gives "d7". Dots in directory names do not
    // count.
    EXPECT_EQ(wgmDiveStamp("/home/jo/dive0001.wgm"), "dive0001");
    EXPECT_EQ(wgmDiveStamp("/home/jo.smith/v1.2/dive0001.wgm"), "dive0001");
    EXPECT_EQ(wgmDiveStamp("/x/my_dive_0042.wgm"), "ive_0042");
    EXPECT_EQ(wgmDiveStamp("/x/d7.backup.wgm"), "d7");
}

class AquaGraphImportTest : public test::ExchangeTest {
protected:
    // Writes the text as Latin-1 into the fixture's directory and returns the full path to pass to
    // importAquaGraphFiles.
    QString writeWgm(const QString& name, const QString& text)
    {
        const QString path = file(name);
        writeFile(path, text.toLatin1());
        return path;
    }
    /// Seeds one of Jo's dives numbered `number`.
    void addDive(int number)
    {
        // The start time in 2000 is earlier than every imported dive, so the seeded dive stays at
        // record 0.
        addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", QString::number(number)},
                                       {"StartTime", "1/2/2000 10:00:00 AM"}});
    }
};

TEST_F(AquaGraphImportTest, ThreeFilesBecomeTheDivesAfterTheLastOne)
{
    addJo();
    addDive(41);
    QStringList traces;
    // Debug mode and the trace writer collect only the import procedure's lines. The writer is
    // cleared right after the import, so later calls never reach the lambda that holds the local
    // list.
    appState().debugMode = true;
    setTraceWriter([&](const QString& procedure, const QString& message) {
        if (procedure == "TMain.ImportAquaGraphLogs1Click")
            traces.append(message);
    });
    // Chosen out of time order: the numbers follow the start times.
    const QStringList files = {
        writeWgm("dive0003.wgm", wgmText("F", QDate(2002, 5, 19), QTime(9, 0), QTime(9, 40), 3, {"40"}, {"78"})),
        writeWgm("dive0001.wgm", wgmText("M", QDate(2002, 5, 17), QTime(9, 0), QTime(9, 40), 1, {"123", "0", "145"},
                                         {"280", "265"})),
        writeWgm("dive0002.wgm", wgmText("F", QDate(2002, 5, 18), QTime(9, 0), QTime(9, 40), 2, {"40"}, {"78"})),
    };
    const AquaGraphImportResult result = importAquaGraphFiles(data, files);
    setTraceWriter({});
    EXPECT_EQ(result.imported, 3);
    EXPECT_FALSE(result.refused);
    EXPECT_EQ(ui.statuses.last(), "3 dives imported.");

    store::Table& log = data.DiveLog_Table;
    const QVector<QStringList> dives = records(log);
    ASSERT_EQ(dives.size(), 4);
    // The imported dives follow Jo's dive 41 and are numbered 42 to 44 by start time. dive0001 of
    // May 17 gets 42 even though it was listed second.
    EXPECT_EQ(text(log, 1, "DiveNumber"), "42");
    EXPECT_EQ(text(log, 1, "DiveStamp"), "dive0001");
    EXPECT_EQ(text(log, 2, "DiveNumber"), "43");
    EXPECT_EQ(text(log, 2, "DiveStamp"), "dive0002");
    EXPECT_EQ(text(log, 3, "DiveNumber"), "44");
    EXPECT_EQ(text(log, 3, "DiveStamp"), "dive0003");

    // The metric dive: tenths in the profile, meters and °C in the values.
    expectTexts(log, 1, {
        {"Format", "1"},
        {"MaximumDepth", "27.1"},
        {"TemperatureWaterMin", "26.5"},
        {"TemperatureWaterMax", "28"},
        {"TemperatureAir", "30"},
        {"DiveBuddy1", "Sam"},
        {"BottomTime", "47"},
        {"SurfaceInterval", "85"},
        {"StartTime", "5/17/2002 9:00:00 AM"},
    });

    // The computer record is found by its stamp through a second cursor, so the page table's
    // position stays as it was.
    store::Table& computer = data.DiveComputer_Table;
    store::Table byStamp(QStringLiteral("by_stamp"));
    store::openSecondCursor(byStamp, computer);
    ASSERT_TRUE(byStamp.findKey({"dive0001"}));
    EXPECT_EQ(byStamp.field(QStringLiteral("Format")).asString(), "AD");
    EXPECT_EQ(byStamp.field(QStringLiteral("ComputerType")).asString(), "1");
    // The depth profile drops the zero sample. The temperature profile keeps both samples.
    EXPECT_EQ(byStamp.field(QStringLiteral("DepthLog")).asString(), "123\r\n145");
    EXPECT_EQ(byStamp.field(QStringLiteral("TempLog")).asString(), "280\r\n265");
    EXPECT_EQ(byStamp.field(QStringLiteral("MaxDepth")).asString(), "27.1");
    EXPECT_EQ(byStamp.field(QStringLiteral("OwnerName")).asString(), "Jo") << "from the new-record rule";

    // Each file gives one insert, post and finish triple, and a single sort follows after all
    // three files.
    EXPECT_EQ(traces, (QStringList{"finished import - inserting divecomputer record", "posted divecomputer record",
                                   "finished post", "finished import - inserting divecomputer record",
                                   "posted divecomputer record", "finished post",
                                   "finished import - inserting divecomputer record", "posted divecomputer record",
                                   "finished post", "start 0 sort", "finished 0 sort"}));

    // The same file again is known by its stamp.
    const AquaGraphImportResult again = importAquaGraphFiles(data, {files[1]});
    // Importing dive0001 again is recognised by its stamp. A "DataBase error." status appears
    // along the way, yet the last status still tells the diver that nothing new was imported.
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.alreadyImported, 1);
    EXPECT_TRUE(ui.statuses.contains("DataBase error."));
    EXPECT_EQ(ui.statuses.last(), "No new dives imported.") << "the diver hears that nothing new came of it";
    EXPECT_EQ(records(log).size(), 4);
}

TEST_F(AquaGraphImportTest, ADiverWithoutRecordGetsTheProfilesOnly)
{
    // There is no addJo here, so no diver record exists. The file still yields a computer record
    // but no log entry.
    importAquaGraphFiles(data, {writeWgm("dive0001.wgm", wgmText("F", QDate(2002, 5, 18), QTime(9, 0), QTime(9, 40),
                                                                  2, {"40"}, {"78"}))});
    EXPECT_EQ(records(data.DiveComputer_Table).size(), 1);
    EXPECT_EQ(records(data.DiveLog_Table).size(), 0);
}

TEST_F(AquaGraphImportTest, OneBadFileStopsTheImportBeforeAnythingIsStored)
{
    addJo();
    const QString good = writeWgm("dive0001.wgm", wgmText("F", QDate(2002, 5, 18), QTime(9, 0), QTime(9, 40), 2,
                                                          {"40"}, {"78"}));
    // The first 60 characters of a good file, which end inside the header.
    const QString bad = writeWgm("dive0002.wgm", readFile(good).left(60));
    const AquaGraphImportResult result = importAquaGraphFiles(data, {good, bad, file("missing.wgm")});
    EXPECT_TRUE(result.refused);
    // Only one message appears, naming the bad file, and the missing file listed after it adds no
    // second message.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("The AquaLand Graph file " + bad + " cannot be imported"))
        << ui.messages[0].toStdString();
    EXPECT_TRUE(ui.messages[0].endsWith("\rNothing was imported."));
    // Even the good file listed first is not stored, so the import refuses as a whole.
    EXPECT_EQ(records(data.DiveComputer_Table).size(), 0);
    EXPECT_EQ(records(data.DiveLog_Table).size(), 0);
}

} // namespace
