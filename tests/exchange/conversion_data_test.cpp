#include "exchange/conversion_data.h"
#include "exchange_fixture.h"
#include "logbook_samples.h"

#include <QDir>

using namespace zaf;
using namespace zaf::exchange;
using namespace zaf::fixtures;

namespace {

class ConversionDataTest : public test::ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ASSERT_TRUE(QDir(home.path()).mkpath("source"));
    }
    QString source() const { return file("source") + QLatin1Char('/'); }

    static DiveMasterDive dmDive(const QVariant& date, const QString& location, double depth)
    {
        DiveMasterDive d;
        d.date = date;
        d.timeIn = QTime(10, 30);
        d.location = location;
        d.buddy = "Pat";
        d.typeOfDive = "Boat";
        d.maximumDepth = depth;
        d.averageDepth = depth / 2;
        d.bottom = 42;
        d.groupIn = "A";
        d.groupOut = "F";
        d.psiIn = 3000;
        d.psiOut = 700;
        d.tempAtDepth = 71;
        d.surfaceTemp = 78;
        d.wetsuit = true;
        d.comments = QStringLiteral("Turtles, and a moray. ").repeated(5);
        d.bitmap = "C:\\DM2\\molasses.bmp";
        d.altitude = 0;
        return d;
    }

    static AqualandDive alDive(const QString& id, const QString& mode)
    {
        AqualandDive d;
        d.id = id;
        d.mode = mode;
        d.date = QDate(2001, 8, 3);
        d.number = 3;
        d.entry = QTime(9, 5);
        d.surfacing = QTime(9, 52);
        d.diver = "Jo";
        d.site = "Blue Corner";
        d.buddy = "Sam";
        d.weather = "Sunny";
        d.averageDepth = 12.4;
        d.maximumDepth = 27.1;
        d.averageWater = 28;
        d.minimumWater = 26;
        d.startPressure = 200;
        d.endPressure = 60;
        d.articles[0] = "Camera";
        d.contents[0] = "Housing leaked";
        d.memo = "Strong current.";
        d.profile = aqualandProfileText(1, 25, 47, {"12", "271", "33"}, {"280", "265"});
        return d;
    }

    TConversionData conversion{data};
};

TEST_F(ConversionDataTest, DiveMasterLogAndEquipmentAreMapped)
{
    DiveMasterItem bcd{"BCD", "Pro", "Aqua Co", "1997 Key Largo", "SQ-1", "Yearly check", "Jacket",
                       {{QDate(1998, 3, 1), "Inflator serviced"}, {QDate(1999, 3, 1), "second"}}};
    writeDiveMaster(source(), {bcd}, {dmDive(QDate(1998, 6, 14), "Molasses Reef", 60),
                                      dmDive(QDate(1998, 6, 15), "Christ of the Abyss", 25)});

    EXPECT_EQ(conversion.import_divemaster20(source()), 2);
    EXPECT_EQ(ui.messages, QStringList{"2 dive logs imported."});

    store::Table& log = data.DiveLog_Table;
    ASSERT_EQ(records(log).size(), 2);
    EXPECT_EQ(text(log, 0, "DiverName"), "Jo");
    EXPECT_EQ(text(log, 0, "DiveNumber"), "1");
    EXPECT_EQ(text(log, 1, "DiveNumber"), "2");
    EXPECT_EQ(text(log, 0, "StartTime"), "6/14/1998 10:30:00 AM");
    EXPECT_EQ(text(log, 0, "EndTime"), "6/14/1998 10:30:00 AM");
    EXPECT_EQ(text(log, 0, "Location"), "Molasses Reef");
    EXPECT_EQ(text(log, 0, "MaximumDepth"), "60");
    EXPECT_EQ(text(log, 0, "AverageDepth"), "30");
    EXPECT_EQ(text(log, 0, "BottomTime"), "42");
    EXPECT_EQ(text(log, 0, "PGEnd"), "F");
    EXPECT_EQ(text(log, 0, "TemperatureWaterMin"), "71");
    EXPECT_EQ(text(log, 0, "TemperatureWaterMax"), "78");
    EXPECT_EQ(text(log, 0, "AirPressureEnd"), "700");
    EXPECT_EQ(text(log, 0, "Wetsuit"), "True");
    EXPECT_EQ(text(log, 0, "Drysuit"), "False");
    EXPECT_EQ(text(log, 0, "Format"), "0");
    EXPECT_EQ(text(log, 0, "Comments"),
              QStringLiteral("Turtles, and a moray. ").repeated(5) + "\rC:\\DM2\\molasses.bmp");

    store::Table& equipment = data.Equipment_Table;
    ASSERT_EQ(records(equipment).size(), 1);
    EXPECT_EQ(text(equipment, 0, "Type"), "BCD");
    EXPECT_EQ(text(equipment, 0, "Make"), "Aqua Co");
    EXPECT_EQ(text(equipment, 0, "Model"), "Pro");
    EXPECT_EQ(text(equipment, 0, "SerialNumber"), "SQ-1");
    EXPECT_EQ(text(equipment, 0, "Description"), "Jacket\r1997 Key Largo");
    EXPECT_EQ(text(equipment, 0, "Comments"), "Yearly check");
    EXPECT_EQ(text(equipment, 0, "Maintenance"), "3/1/1998 : Inflator serviced");
    EXPECT_EQ(text(equipment, 0, "OwnerName"), "Jo");

    // The second time every key is stored: nothing is added, the count is the same.
    ui.messages.clear();
    EXPECT_EQ(conversion.import_divemaster20(source()), 2);
    EXPECT_EQ(ui.messages, QStringList{"2 dive logs imported."});
    EXPECT_EQ(records(log).size(), 2);
    EXPECT_EQ(records(equipment).size(), 1);
}

TEST_F(ConversionDataTest, DiveMasterTextDatesInAnotherFormatAreWarnedAbout)
{
    writeDiveMaster(source(), {}, {dmDive(QStringLiteral("14.06.1998"), "Reef", 60),
                                   dmDive(QStringLiteral("6/15/1998"), "Wall", 40)},
                    /*upperCase=*/true);
    EXPECT_EQ(conversion.import_divemaster20(source()), 2);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0], "The Date format in your Dive Master 2.0 logs is not in the correct format to be "
                              "imported into ZAF.\rPlease change the Date field in your Dive Master logs to be in "
                              "the format of mm/dd/yyyy, then retry the import.");
    ASSERT_EQ(records(data.DiveLog_Table).size(), 1) << "the dive whose date converts is stored";
    EXPECT_EQ(text(data.DiveLog_Table, 0, "Location"), "Wall");
}

TEST_F(ConversionDataTest, SourcesThatCannotBeReadStoreNothing)
{
    writeDiveMaster(source(), {}, {dmDive(QDate(1998, 6, 14), "Reef", 60)});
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
        writeDiveMaster(source(), {{"BCD", "Pro", "Aqua Co", "", "SQ-1", "", "", {}}}, {dmDive(QDate(1998, 6, 14), "Reef", 60)});
        c.spoil();
        ui.messages.clear();
        EXPECT_EQ(conversion.import_divemaster20(source()), -1);
        EXPECT_EQ(ui.messages, QStringList{"Conversion Failed."});
        EXPECT_TRUE(ui.statuses.last().contains(c.status)) << ui.statuses.last().toStdString();
        EXPECT_EQ(records(data.Equipment_Table).size(), 0);
        EXPECT_EQ(records(data.DiveLog_Table).size(), 0);
    }
}

TEST_F(ConversionDataTest, AqualandMetricDiveWithItsProfile)
{
    writeAqualand(source(), {alDive("7", "1"), alDive("12345", "0")});
    EXPECT_EQ(conversion.import_Aqualand_Graph20(source()), 2);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();

    store::Table& log = data.DiveLog_Table;
    ASSERT_EQ(records(log).size(), 2);
    EXPECT_EQ(text(log, 0, "DiveNumber"), "7");
    EXPECT_EQ(text(log, 0, "DiveStamp"), "7");
    EXPECT_EQ(text(log, 0, "Format"), "1");
    EXPECT_EQ(text(log, 1, "Format"), "0");
    EXPECT_EQ(text(log, 0, "StartTime"), "8/3/2001 9:05:00 AM");
    EXPECT_EQ(text(log, 0, "EndTime"), "8/3/2001 9:52:00 AM");
    EXPECT_EQ(text(log, 0, "SurfaceInterval"), "85");
    EXPECT_EQ(text(log, 0, "BottomTime"), "47");
    EXPECT_EQ(text(log, 0, "MaximumDepth"), "27.1");
    EXPECT_EQ(text(log, 0, "TemperatureWaterMax"), "28");
    EXPECT_EQ(text(log, 0, "Location"), "Blue Corner");
    EXPECT_EQ(text(log, 0, "Comments"), "Strong current.\rCamera - Housing leaked\r - \r - \r - \r");

    store::Table& computer = data.DiveComputer_Table;
    const QVector<QStringList> profiles = records(computer);
    ASSERT_EQ(profiles.size(), 2);
    EXPECT_EQ(text(computer, 1, "DiveStamp"), "7");
    EXPECT_EQ(text(computer, 1, "ComputerType"), "1");
    EXPECT_EQ(text(computer, 1, "Format"), "1");
    EXPECT_EQ(text(computer, 1, "DiveNumber"), "3");
    EXPECT_EQ(text(computer, 1, "DepthLog"), "12\r271\r33\r");
    EXPECT_EQ(text(computer, 1, "TempLog"), "280\r265\r");
    EXPECT_EQ(text(computer, 1, "MaxTemp"), "28");
    EXPECT_EQ(text(computer, 1, "MinTemp"), "26");
    EXPECT_EQ(text(computer, 1, "DiveTime"), "47");
    EXPECT_EQ(text(computer, 0, "DiveStamp"), "12345") << "read from AQU12345.LOG";
    EXPECT_EQ(text(computer, 0, "Format"), "0");

    EXPECT_EQ(conversion.import_Aqualand_Graph20(source()), 2);
    EXPECT_EQ(records(log).size(), 2);
    EXPECT_EQ(records(computer).size(), 2);
}

TEST_F(ConversionDataTest, AqualandProfileProblemsStoreNothing)
{
    AqualandDive noNumbers = alDive("8", "1");
    noNumbers.profile = "AquaLand profile\r\n\r\n12\r\n";
    AqualandDive noProfile = alDive("9", "1");
    noProfile.profile.clear();
    const struct {
        const char* name;
        AqualandDive second;
        const char* says;
    } cases[] = {
        {"first line without numbers", noNumbers, "does not hold numbers in positions 12, 13 and 17."},
        {"profile missing", noProfile, "AQUA0009.LOG of dive 9 is missing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        writeAqualand(source(), {alDive("7", "1"), c.second});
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
