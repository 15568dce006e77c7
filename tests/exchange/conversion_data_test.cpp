/*
 * Tests TConversionData's imports from DiveMaster 2.0 and AquaLand Graph 2.0 Paradox tables into
 * the dive log, equipment and dive computer tables. Each fixture test writes sample tables into a
 * "source" directory under the fixture home, runs an import, and reads back the stored records and
 * the messages and statuses the fixture's ui collected. An import returns the number of dives
 * stored: 0 when all are known, and -1 when it is refused or cancelled, in which case both tables
 * stay empty. Two tests run both imports through kParadoxImports to check the same rules once for
 * each.
 */
#include "core/cancel_flag.h"
#include "exchange/conversion_data.h"
#include "exchange_fixture.h"
#include "logbook_samples.h"

#include <QDir>
#include <QTemporaryDir>

using namespace zaf;
using namespace zaf::exchange;
using namespace zaf::fixtures;

namespace {

class ConversionDataTest : public test::ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // The imports read from source(), so the directory must exist before writeDiveMaster or
        // writeAqualand fill it.
        ASSERT_TRUE(QDir(home.path()).mkpath("source"));
    }
    // The trailing slash lets table file names be appended directly, as source() + "eqb.db" does
    // below.
    QString source() const { return file("source") + QLatin1Char('/'); }

    // Built on the fixture's data, so the imports write into the same tables the tests read back.
    TConversionData conversion{data};
};

TEST_F(ConversionDataTest, DiveMasterLogAndEquipmentAreMapped)
{
    // Two maintenance entries are given, but the expected Maintenance text holds only the first.
    // Description is expected as the seventh value and the fourth value joined by "\r".
    DiveMasterItem bcd{"BCD", "Pro", "Aqua Co", "1997 Key Largo", "SQ-1", "Yearly check", "Jacket",
                       {{QDate(1998, 3, 1), "Inflator serviced"}, {QDate(1999, 3, 1), "second"}}};
    writeDiveMaster(source(), {bcd}, {sampleDiveMasterDive(QDate(1998, 6, 14), "Molasses Reef", 60),
                                      sampleDiveMasterDive(QDate(1998, 6, 15), "Christ of the Abyss", 25)});

    // The return value is the number of dives stored. The same count appears once as a message and
    // stays as the last status.
    EXPECT_EQ(conversion.import_divemaster20(source()), 2);
    EXPECT_EQ(ui.messages, QStringList{"2 dive logs imported."});

    store::Table& log = data.DiveLog_Table;
    ASSERT_EQ(records(log).size(), 2);
    EXPECT_EQ(text(log, 1, "DiveNumber"), "2");
    // Record 0 is the Molasses Reef dive. The end time is expected to equal the start time.
    // Comments hold the note repeated five times, then a picture path after "\r".
    expectTexts(log, 0, {
        {"DiverName", "Jo"},
        {"DiveNumber", "1"},
        {"StartTime", "6/14/1998 10:30:00 AM"},
        {"EndTime", "6/14/1998 10:30:00 AM"},
        {"Location", "Molasses Reef"},
        {"MaximumDepth", "60"},
        {"AverageDepth", "30"},
        {"BottomTime", "42"},
        {"PGEnd", "F"},
        {"TemperatureWaterMin", "71"},
        {"TemperatureWaterMax", "78"},
        {"AirPressureEnd", "700"},
        {"Wetsuit", "True"},
        {"Drysuit", "False"},
        {"Format", "0"},
        {"Comments", QStringLiteral("Turtles, and a moray. ").repeated(5) + "\rC:\\DM2\\molasses.bmp"},
    });

    store::Table& equipment = data.Equipment_Table;
    ASSERT_EQ(records(equipment).size(), 1);
    expectTexts(equipment, 0, {
        {"Type", "BCD"},
        {"Make", "Aqua Co"},
        {"Model", "Pro"},
        {"SerialNumber", "SQ-1"},
        {"Description", "Jacket\r1997 Key Largo"},
        {"Comments", "Yearly check"},
        {"Maintenance", "3/1/1998 : Inflator serviced"},
        {"OwnerName", "Jo"},
    });

    EXPECT_EQ(ui.statuses.last(), "2 dive logs imported.");

    // The second time every dive is stored: nothing is added, and the diver is told so.
    ui.messages.clear();
    // On a second run every dive and the equipment item are already stored, so the return value is
    // 0 and the message changes to say so.
    EXPECT_EQ(conversion.import_divemaster20(source()), 0);
    EXPECT_EQ(ui.messages, QStringList{"No new dive logs imported."});
    EXPECT_EQ(ui.statuses.last(), "No new dive logs imported.");
    EXPECT_EQ(records(log).size(), 2);
    EXPECT_EQ(records(equipment).size(), 1);
}

TEST_F(ConversionDataTest, DiveMasterTextDatesInAnotherFormatAreWarnedAbout)
{
    // The first dive's date, "14.06.1998", is not in the mm/dd/yyyy form the warning asks for. The
    // second dive's date is.
    writeDiveMaster(source(), {}, {sampleDiveMasterDive(QStringLiteral("14.06.1998"), "Reef", 60),
                                   sampleDiveMasterDive(QStringLiteral("6/15/1998"), "Wall", 40)},
                    /*upperCase=*/true);
    EXPECT_EQ(conversion.import_divemaster20(source()), 1) << "the dive without a date is not counted";
    // The format warning is messages[0]. Only its text is checked.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0], "The Date format in your Dive Master 2.0 logs is not in the correct format to be "
                              "imported into ZAF.\rPlease change the Date field in your Dive Master logs to be in "
                              "the format of mm/dd/yyyy, then retry the import.");
    ASSERT_EQ(records(data.DiveLog_Table).size(), 1) << "the dive whose date converts is stored";
    EXPECT_EQ(text(data.DiveLog_Table, 0, "Location"), "Wall");
}

TEST_F(ConversionDataTest, SourcesThatCannotBeReadStoreNothing)
{
    writeDiveMaster(source(), {}, {sampleDiveMasterDive(QDate(1998, 6, 14), "Reef", 60)});
    // Each case spoils one table of a fresh DiveMaster source. The import must return -1, show
    // "Conversion Failed." and leave both the equipment and the log empty, so equipment read
    // before the failure is not kept. In the third case, the LOG.DB written by writeAqualand
    // replaces log.db: it is a Paradox table, but it lacks "Time In".
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* status;
    } cases[] = {
        {"a table missing", [&] { QFile::remove(source() + "eqb.db"); }, "missing"},
        {"not a Paradox table", [&] { writeFile(source() + "log.db", "Date,Location\r\n1/1/2000,Reef\r\n"); },
         "not a Paradox table"},
        {"a table of other fields",
         [&] { writeAqualand(source(), {}); QFile::remove(source() + "log.db"); QFile::rename(source() + "LOG.DB", source() + "log.db"); },
         "lacks the fields \"Time In\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewriting the source on each pass undoes the previous case's spoiling.
        writeDiveMaster(source(), {{"BCD", "Pro", "Aqua Co", "", "SQ-1", "", "", {}}}, {sampleDiveMasterDive(QDate(1998, 6, 14), "Reef", 60)});
        c.spoil();
        ui.messages.clear();
        EXPECT_EQ(conversion.import_divemaster20(source()), -1);
        EXPECT_EQ(ui.messages, QStringList{"Conversion Failed."});
        EXPECT_TRUE(ui.statuses.last().contains(c.status)) << ui.statuses.last().toStdString();
        EXPECT_EQ(records(data.Equipment_Table).size(), 0);
        EXPECT_EQ(records(data.DiveLog_Table).size(), 0);
    }
}

TEST_F(ConversionDataTest, CancelTakesBackTheWholeDiveMasterImport)
{
    writeDiveMaster(source(), {{"BCD", "Pro", "Aqua Co", "", "SQ-1", "", "", {}}},
                    {sampleDiveMasterDive(QDate(1998, 6, 14), "Reef", 60), sampleDiveMasterDive(QDate(1998, 6, 15), "Wall", 40)});
    // The progress callback sets the cancel flag at its first call. The import then returns -1 and
    // neither table keeps a record.
    EXPECT_EQ(conversion.import_divemaster20(source(), [](int) { setCancel(true); }), -1);
    EXPECT_EQ(ui.messages, QStringList{"The import was cancelled. Nothing was imported."});
    EXPECT_EQ(records(data.Equipment_Table).size(), 0);
    EXPECT_EQ(records(data.DiveLog_Table).size(), 0);
}

TEST_F(ConversionDataTest, AqualandMetricDiveWithItsProfile)
{
    // Dive "7" is flagged "1" and dive "12345" is flagged "0". These flags become the Format
    // values expected below.
    writeAqualand(source(), {sampleAqualandDive("7", "1"), sampleAqualandDive("12345", "0")});
    EXPECT_EQ(conversion.import_Aqualand_Graph20(source()), 2);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();

    store::Table& log = data.DiveLog_Table;
    ASSERT_EQ(records(log).size(), 2);
    expectTexts(log, 0, {
        {"DiveNumber", "7"},
        {"DiveStamp", "7"},
        {"Format", "1"},
        {"StartTime", "8/3/2001 9:05:00 AM"},
        {"EndTime", "8/3/2001 9:52:00 AM"},
        {"SurfaceInterval", "85"},
        {"BottomTime", "47"},
        {"MaximumDepth", "27.1"},
        {"TemperatureWaterMax", "28"},
        {"Location", "Blue Corner"},
        {"Comments", "Strong current.\rCamera - Housing leaked\r - \r - \r - \r"},
    });
    EXPECT_EQ(text(log, 1, "Format"), "0");

    store::Table& computer = data.DiveComputer_Table;
    const QVector<QStringList> profiles = records(computer);
    ASSERT_EQ(profiles.size(), 2);
    // The computer table lists stamp 12345 at index 0 and stamp 7 at index 1. AquaLand profiles
    // end every sample with "\r", unlike the "\r\n" joins of .wgm imports. MaxTemp and MinTemp are
    // whole numbers although the samples are 280 and 265.
    expectTexts(computer, 1, {
        {"DiveStamp", "7"},
        {"ComputerType", "1"},
        {"Format", "1"},
        {"DiveNumber", "3"},
        {"DepthLog", "12\r271\r33\r"},
        {"TempLog", "280\r265\r"},
        {"MaxTemp", "28"},
        {"MinTemp", "26"},
        {"DiveTime", "47"},
    });
    EXPECT_EQ(text(computer, 0, "DiveStamp"), "12345") << "read from AQU12345.LOG";
    EXPECT_EQ(text(computer, 0, "Format"), "0");

    // A rerun over the same directory adds nothing to either table and reports this in the status.
    EXPECT_EQ(conversion.import_Aqualand_Graph20(source()), 0);
    EXPECT_EQ(ui.statuses.last(), "No new dives imported.");
    EXPECT_EQ(records(log).size(), 2);
    EXPECT_EQ(records(computer).size(), 2);
}

/// One of the two Paradox imports, run on a directory it wrote.
struct ParadoxImport {
    const char* name;
    std::function<void(const QString& directory)> write;
    // The TConversionData member to run, called as (conversion.*p.run)(directory, progress).
    int (TConversionData::*run)(const QString&, const ProgressFn&);
    // The number of dives the import must return for what write produced.
    int dives;
    // The last status expected when a rerun finds nothing new. It differs between the two imports.
    const char* noneNew;
};

// Both entries write two dives, so each import is expected to return 2.
const ParadoxImport kParadoxImports[] = {
    {"DiveMaster",
     [](const QString& dir) {
         writeDiveMaster(dir, {}, {sampleDiveMasterDive(QDate(1998, 6, 14), "Molasses Reef", 60),
                                   sampleDiveMasterDive(QDate(1998, 6, 15), "Christ of the Abyss", 25)});
     },
     &TConversionData::import_divemaster20, 2, "No new dive logs imported."},
    {"AquaLand Graph",
     [](const QString& dir) { writeAqualand(dir, {sampleAqualandDive("7", "1"), sampleAqualandDive("12345", "0")}); },
     &TConversionData::import_Aqualand_Graph20, 2, "No new dives imported."},
};

// The seeded dive 90 fills fields that a new log entry could carry over. Every imported dive must
// have them empty and Mitt set to False, and no DiveResources row may be added.
TEST_F(ConversionDataTest, ImportedDivesStartEmptyWhateverTheLogHolds)
{
    for (const ParadoxImport& p : kParadoxImports) {
        SCOPED_TRACE(p.name);
        // Each pass starts from an empty source directory, so the second import does not also read
        // the first one's tables.
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        p.write(source());
        // The diver's last dive, whose values a new entry of the page would carry over.
        addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "90"}, {"StartTime", "1/5/2024 9:00:00 AM"},
                                       {"EndTime", "1/5/2024 10:00:00 AM"}, {"WaterType", "Salt"}, {"EntryType", "Boat"},
                                       {"Weather", "Sunny"}, {"WaterConditions", "Calm"}, {"DiveOperation", "Reef Shop"},
                                       {"DiveMaster", "Dora"}, {"DiveBuddy2", "Max"}, {"Gas", "Nitrox"},
                                       {"Computer", "Wrist"}, {"T1S", "80"}, {"T1P", "3000"}, {"Mitt", "True"}});
        // The DiveResources count before the import, compared after it.
        const int resources = int(records(data.DiveResources_Table).size());

        ASSERT_EQ((conversion.*p.run)(source(), {}), p.dives);
        store::Table all(QStringLiteral("imported"));
        store::openSecondCursor(all, data.DiveLog_Table);
        int imported = 0;
        for (all.first(); !all.eof(); all.next()) {
            // Dive 90 is skipped, so only imported dives are checked and counted.
            if (all.field(QStringLiteral("DiveNumber")).asString() == "90")
                continue;
            ++imported;
            for (const char* field : {"WaterType", "EntryType", "WaterConditions", "DiveOperation", "DiveMaster",
                                      "DiveBuddy2", "Gas", "Computer", "T1S", "T1P"})
                EXPECT_EQ(all.field(QString::fromLatin1(field)).asString(), "") << field;
            EXPECT_EQ(all.field(QStringLiteral("Mitt")).asString(), "False");
        }
        EXPECT_EQ(imported, p.dives);
        EXPECT_EQ(records(data.DiveResources_Table).size(), resources) << "no shop made from carried values";

        store::Table raw(QStringLiteral("raw"));
        store::openSecondCursor(raw, data.DiveLog_Table);
        // Empties the log through a second cursor for the next pass, going back to first() after
        // each delete until the table is empty. refresh then lets the page table see the
        // deletions.
        for (raw.first(); !raw.isEmpty(); raw.first())
            raw.deleteRecord();
        data.DiveLog_Table.refresh();
    }
}

// After the diver edits each imported dive, a rerun of the same import must still add nothing to
// the log.
TEST_F(ConversionDataTest, ASecondImportAfterEditingADiveAddsNothing)
{
    for (const ParadoxImport& p : kParadoxImports) {
        SCOPED_TRACE(p.name);
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        p.write(source());
        ASSERT_EQ((conversion.*p.run)(source(), {}), p.dives);

        // The diver fills in the site of every imported dive, which changes each entry's key.
        store::Table& log = data.DiveLog_Table;
        // clearFilter makes the loop visit every record, not only those the page shows.
        log.clearFilter();
        for (log.first(); !log.eof(); log.next()) {
            log.edit();
            log.field(QStringLiteral("DiveSite")).setAsString(QStringLiteral("North Wall"));
            log.post();
        }
        ui.messages.clear();
        EXPECT_EQ((conversion.*p.run)(source(), {}), 0);
        EXPECT_EQ(records(log).size(), p.dives);
        // The DiveMaster import stores no computer records. The AquaLand import stores one per
        // dive.
        EXPECT_EQ(records(data.DiveComputer_Table).size(), QString(p.name) == "DiveMaster" ? 0 : p.dives);
        EXPECT_EQ(ui.statuses.last(), p.noneNew);

        store::Table raw(QStringLiteral("raw"));
        store::openSecondCursor(raw, log);
        for (raw.first(); !raw.isEmpty(); raw.first())
            raw.deleteRecord();
        log.refresh();
        store::Table rawComputer(QStringLiteral("raw_computer"));
        store::openSecondCursor(rawComputer, data.DiveComputer_Table);
        for (rawComputer.first(); !rawComputer.isEmpty(); rawComputer.first())
            rawComputer.deleteRecord();
        data.DiveComputer_Table.refresh();
    }
}

// logTableStartPath offers log.db in the given directory when that directory exists, and in the
// home directory otherwise. logTableDirectory keeps the chosen file's directory with a trailing
// slash, whatever the file's name or letter case, even when a directory itself is named like a
// table.
TEST(ParadoxLogChoice, TheDialogOffersLogDbAndTheImportReadsItsDirectory)
{
    QTemporaryDir dir;
    EXPECT_EQ(logTableStartPath(dir.path()), dir.path() + "/log.db");
    EXPECT_EQ(logTableStartPath("/no/such/DiveMaster 2.0"), QDir::homePath() + "/log.db");
    const struct {
        const char* chosen;
        const char* directory;
    } cases[] = {
        {"/logs/DM2/log.db", "/logs/DM2/"},
        {"/logs/DM2/LOG.DB", "/logs/DM2/"},
        {"/logs/mylog.db", "/logs/"},
        {"/logs/log.db.d/eqa.db", "/logs/log.db.d/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logTableDirectory(c.chosen), c.directory) << c.chosen;
}

TEST_F(ConversionDataTest, AqualandProfileProblemsStoreNothing)
{
    AqualandDive noNumbers = sampleAqualandDive("8", "1");
    // The profile's first line holds no numbers where the import reads them.
    noNumbers.profile = "AquaLand profile\r\n\r\n12\r\n";
    AqualandDive noProfile = sampleAqualandDive("9", "1");
    // A clear profile means no profile file is written for dive 9.
    noProfile.profile.clear();
    const struct {
        const char* name;
        AqualandDive second;
        const char* says;
    } cases[] = {
        {"first line without numbers", noNumbers, "does not hold numbers in positions 12, 13 and 17."},
        {"profile missing", noProfile, "AQUA0009.LOG of dive 9 is missing."},
    };
    // The good dive 7 is written first in each case, so the empty tables show that a problem in a
    // later dive takes back the whole import.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        writeAqualand(source(), {sampleAqualandDive("7", "1"), c.second});
        ui.messages.clear();
        EXPECT_EQ(conversion.import_Aqualand_Graph20(source()), -1);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].contains(c.says)) << ui.messages[0].toStdString();
        EXPECT_TRUE(ui.messages[0].endsWith("Nothing was imported."));
        EXPECT_EQ(records(data.DiveLog_Table).size(), 0);
        EXPECT_EQ(records(data.DiveComputer_Table).size(), 0);
    }
}

} // namespace
