/*
 * Tests for reading and writing UDDF dive logs, for the dive id helpers and for turning a computer
 * record's depth and temperature logs into samples and back. Reader tests pass byte arrays, either
 * kMinimal or documents built by fileWithDive, to readUddf. They check the parsed UddfLog and what
 * the reader reports beside it: passedOver element names, skippedDives and the badValues count.
 * Writer tests build a full log with everything(), check uddfText against the schema with
 * test::uddfSchemaErrors, read it back, and require a second write to give the same bytes. Profile
 * tests cover profileOfRecord, profileLogOf and the mapping between event notes and UddfEvent.
 */
#include "exchange/exchange_error.h"
#include "exchange/uddf_dive_id.h"
#include "exchange/uddf_profile.h"
#include "exchange/uddf_reader.h"
#include "exchange/uddf_writer.h"
#include "uddf_schema.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace zaf;
using namespace zaf::exchange;

namespace {

/// A small file as the format's own examples write one: a gas, one dive, a few waypoints.
const char* const kMinimal = R"(<?xml version="1.0" encoding="utf-8"?>
<uddf xmlns="http://www.streit.cc/uddf/3.2/" version="3.2.0">
  <generator>
    <name>Example dive computer</name>
    <type>divecomputer</type>
    <datetime>2011-01-10T11:32:00</datetime>
  </generator>
  <gasdefinitions>
    <mix id="mix1"><name>EAN32</name><o2>0.32</o2><n2>0.68</n2><he>0.0</he></mix>
  </gasdefinitions>
  <profiledata>
    <repetitiongroup id="rg1">
      <dive id="dive1">
        <informationbeforedive>
          <divenumber>7</divenumber>
          <datetime>2011-01-10T10:12:00</datetime>
          <airtemperature>293.15</airtemperature>
          <surfaceintervalbeforedive><infinity/></surfaceintervalbeforedive>
        </informationbeforedive>
        <tankdata>
          <link ref="mix1"/>
          <tankvolume>0.012</tankvolume>
          <tankpressurebegin>20000000</tankpressurebegin>
          <tankpressureend>5000000</tankpressureend>
        </tankdata>
        <samples>
          <waypoint><depth>0</depth><divetime>0</divetime><switchmix ref="mix1"/></waypoint>
          <waypoint><depth>10.5</depth><divetime>60</divetime><temperature>290.15</temperature></waypoint>
          <waypoint><alarm>ascent</alarm><depth>12</depth><divetime>120</divetime></waypoint>
          <waypoint><depth>0</depth><divetime>1800</divetime></waypoint>
        </samples>
        <informationafterdive>
          <greatestdepth>12.0</greatestdepth>
          <diveduration>1800</diveduration>
        </informationafterdive>
      </dive>
    </repetitiongroup>
  </profiledata>
</uddf>
)";

/// A dive file around the given dive content.
QByteArray fileWithDive(const QString& inside, const QString& before = {})
{
    // The before text goes between the generator and profiledata, so top-level sections such as
    // diver, divesite or gasdefinitions can come ahead of the dive. The dive id is always "d1",
    // which the skipped-dive message in SkipsDivesWithoutDateAndSaysWhich expects.
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<uddf xmlns=\"http://www.streit.cc/uddf/3.2/\" version=\"3.2.1\">"
                           "<generator><name>x</name></generator>")
            + before + QStringLiteral("<profiledata><repetitiongroup id=\"g\"><dive id=\"d1\">") + inside
            + QStringLiteral("</dive></repetitiongroup></profiledata></uddf>"))
        .toUtf8();
}

} // namespace

TEST(UddfReader, ReadsTheMinimalExampleFile)
{
    // The example is checked against the schema first, so a failure further down points at the
    // reader and not at the test data.
    EXPECT_EQ(test::uddfSchemaErrors(kMinimal), "") << "the example is itself valid";
    const UddfRead read = readUddf(QByteArray(kMinimal), "example.uddf");
    ASSERT_EQ(read.log.dives.size(), 1);
    const UddfDive& dive = read.log.dives.first();
    EXPECT_EQ(dive.id, "dive1");
    EXPECT_EQ(dive.number, 7);
    EXPECT_EQ(dive.start, QDateTime(QDate(2011, 1, 10), QTime(10, 12)));
    EXPECT_EQ(dive.airTemperature, 293.15);
    // surfaceInterval is optional: an infinity element leaves it empty instead of holding a
    // number.
    EXPECT_FALSE(dive.surfaceInterval) << "infinity: the first dive";
    EXPECT_EQ(dive.greatestDepth, 12.0);
    EXPECT_EQ(dive.duration, 1800.0);
    ASSERT_EQ(dive.tanks.size(), 1);
    EXPECT_EQ(dive.tanks[0].mixRef, "mix1");
    // Pressures, volumes and temperatures are kept in the file's SI units: 20000000 Pa, 0.012 m³
    // and kelvin. No conversion happens on reading.
    EXPECT_EQ(dive.tanks[0].begin, 20000000.0);
    EXPECT_EQ(dive.tanks[0].volume, 0.012);
    ASSERT_EQ(read.log.mixes.size(), 1);
    EXPECT_DOUBLE_EQ(read.log.mixes[0].o2, 0.32);
    ASSERT_EQ(dive.samples.size(), 4);
    EXPECT_FLOAT_EQ(dive.samples[1].depth, 10.5f);
    EXPECT_FLOAT_EQ(dive.samples[1].temperature, 290.15f);
    // The third waypoint has no temperature, so that sample holds the no-value marker rather than
    // zero.
    EXPECT_FALSE(hasValue(dive.samples[2].temperature));
    // An alarm inside a waypoint becomes an event at that waypoint's divetime (120 s). The sample
    // list still keeps that waypoint.
    ASSERT_EQ(dive.events.size(), 1);
    EXPECT_EQ(dive.events[0].alarm, "ascent");
    EXPECT_EQ(dive.events[0].time, 120.0f);
    // switchmix is the one element here the reader does not keep, so it is the only name
    // passedOver reports.
    EXPECT_EQ(read.passedOver, QStringList{"switchmix"});
    EXPECT_TRUE(read.skippedDives.isEmpty());
    EXPECT_EQ(read.badValues, 0);
}

TEST(UddfReader, PassesOverWhatItDoesNotKnowAndTakesWhatWritersGetWrong)
{
    // The dive holds unknown elements in a foreign namespace, a datetime with a space and a zone,
    // a decimal comma, a depth that is no number, a rating out of range and an o2 given as a
    // percentage. The before text adds a diver, a site, a mix and an unknown top-level section.
    const QByteArray file = fileWithDive(
        "<applicationdata><x:thing xmlns:x=\"urn:other\"><x:deep/></x:thing></applicationdata>"
        "<informationbeforedive><x:note xmlns:x=\"urn:other\">hi</x:note><link ref=\"s1\"/><link ref=\"b1\"/>"
        "<datetime>2020-02-03 09:05+01:00</datetime><apparatus>open-scuba</apparatus></informationbeforedive>"
        "<samples><waypoint><divetime>0</divetime><depth>0</depth></waypoint>"
        "<waypoint><divetime>30</divetime><depth>4,5</depth><unknownvalue>1</unknownvalue></waypoint>"
        "<waypoint><divetime>60</divetime><depth>deep</depth><temperature>290</temperature></waypoint>"
        "<waypoint><depth>3</depth></waypoint></samples>"
        "<informationafterdive><greatestdepth>4.5</greatestdepth><rating><ratingvalue>11</ratingvalue></rating>"
        "<notes><para>Line one</para><para>Line two</para></notes></informationafterdive>",
        "<diver><owner id=\"o\"><personal><firstname>Jo</firstname><lastname>Diver</lastname></personal>"
        "<equipment><fins id=\"f\"><name>Fins</name></fins></equipment></owner>"
        "<buddy id=\"b1\"><personal><firstname>Sam</firstname><middlename>T.</middlename><lastname>Fisher</lastname>"
        "</personal></buddy></diver>"
        "<divesite><site id=\"s1\"><name>Blue Corner</name><geography><location>Palau</location>"
        "<latitude>7.13</latitude><longitude>134.22</longitude></geography></site></divesite>"
        "<gasdefinitions><mix id=\"m\"><name>nx</name><o2>32</o2></mix></gasdefinitions>"
        "<somethingnew><a/></somethingnew>");
    const UddfRead read = readUddf(file, "lenient.uddf");
    ASSERT_EQ(read.log.dives.size(), 1);
    const UddfDive& dive = read.log.dives[0];
    // 09:05+01:00 yields 09:05 with no zone, so the start stays the clock time written in the
    // file.
    EXPECT_EQ(dive.start, QDateTime(QDate(2020, 2, 3), QTime(9, 5))) << "the clock time, the zone dropped";
    // Every link ref of informationbeforedive lands in buddyRefs in file order, the site's "s1" as
    // well as the buddy's "b1".
    EXPECT_EQ(dive.buddyRefs, (QStringList{"s1", "b1"}));
    // Of the four waypoints, the last has a depth but no divetime and is dropped. The third is
    // kept although its depth cannot be read.
    ASSERT_EQ(dive.samples.size(), 3) << "a waypoint without time is left out";
    EXPECT_FLOAT_EQ(dive.samples[1].depth, 4.5f) << "a decimal comma";
    EXPECT_FALSE(hasValue(dive.samples[2].depth));
    EXPECT_FLOAT_EQ(dive.samples[2].temperature, 290);
    // A rating of 11 is refused and rating stays 0. Together with "deep" this makes the two bad
    // values counted below, and firstBadValue names the one met first in the file.
    EXPECT_EQ(dive.rating, 0) << "out of range";
    // The para elements of notes are joined with CR LF.
    EXPECT_EQ(dive.notes, "Line one\r\nLine two");
    EXPECT_EQ(read.badValues, 2);
    EXPECT_EQ(read.firstBadValue, "<depth> \"deep\"");
    // A buddy's name is first, middle and last name joined by single spaces.
    EXPECT_EQ(read.log.buddies.value(0).name, "Sam T. Fisher");
    EXPECT_EQ(read.log.owner.name, "Jo Diver");
    EXPECT_EQ(read.log.sites.value(0).location, "Palau");
    EXPECT_EQ(read.log.sites.value(0).latitude, 7.13);
    // An o2 of 32 is above 1, so it is read as a percentage and stored as the fraction 0.32.
    EXPECT_DOUBLE_EQ(read.log.mixes.value(0).o2, 0.32) << "a percentage taken as such";
    // Names appear in file order: the unknown equipment inside diver, the new top-level section,
    // then the dive's unknown elements. A namespaced element is listed by its local name ("note").
    // Children of an element already passed over, such as x:thing and x:deep inside
    // applicationdata, are not listed again.
    EXPECT_EQ(read.passedOver, (QStringList{"equipment", "somethingnew", "applicationdata", "note", "apparatus",
                                            "unknownvalue"}));
}

TEST(UddfReader, SkipsDivesWithoutDateAndSaysWhich)
{
    // "someday" is not a date, so the dive cannot be placed in time.
    const UddfRead read = readUddf(fileWithDive("<informationbeforedive><datetime>someday</datetime>"
                                                "</informationbeforedive>"),
                                   "f.uddf");
    EXPECT_TRUE(read.log.dives.isEmpty());
    // The dive is not stored, and the reason quotes its id.
    EXPECT_EQ(read.skippedDives, QStringList{"dive \"d1\" has no valid date and time"});
}

// Each case must throw ExchangeError, whose message holds the expected phrase and the path passed
// to readUddf.
TEST(UddfReader, RefusesFilesItCannotReadWhole)
{
    const QByteArray whole(kMinimal);
    // "cut inside a tag" keeps six bytes of "<greatestdepth>", so the bytes end in "<great". "cut
    // short" ends before informationafterdive while dive, repetitiongroup and uddf are still open.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"cut short", whole.left(whole.indexOf("<informationafterdive>")), "is cut short: it ends at line"},
        {"cut inside a tag", whole.left(whole.indexOf("<greatestdepth>") + 6), "is cut short"},
        {"empty", "", "holds no dives: it is empty"},
        {"not XML", "DIVE 1,12.0,45", "cannot be read at line 1"},
        {"mismatched tags", "<uddf><profiledata></uddf>", "cannot be read at line 1"},
        {"another root", "<?xml version=\"1.0\"?><divelog/>", "is no UDDF file: it begins with <divelog>"},
        {"version 2", "<uddf version=\"2.2.0\"/>", "is UDDF version 2.2.0; this program reads version 3"},
        {"junk after the end", whole + "<more/>", "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readUddf(c.bytes, "/logs/x.uddf");
            // Reaching this line means readUddf returned instead of throwing.
            ADD_FAILURE() << "read";
        } catch (const ExchangeError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
            // Every refusal names the file it was given, whatever the cause.
            EXPECT_TRUE(e.message().contains("/logs/x.uddf"));
        }
    }
}

TEST(UddfReader, ReadsFilesInOtherEncodings)
{
    // %1 is filled with each case's encoding name, so the XML declaration agrees with the bytes
    // that follow.
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"%1\"?><uddf version=\"3.2.0\"><generator><name>x</name></generator>"
        "<divesite><site id=\"s\"><name>Île Verte – Baie</name><geography><location>Québec</location>"
        "</geography></site></divesite></uddf>");
    const struct {
        const char* encoding;
        QStringConverter::Encoding converter;
        const char* site;
    } cases[] = {
        {"ISO-8859-1", QStringConverter::Latin1, "Île Verte ? Baie"},
        {"UTF-16", QStringConverter::Utf16LE, "Île Verte – Baie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        QString source = text.arg(QLatin1String(c.encoding));
        // The en dash U+2013 cannot be written in Latin-1, so it is replaced with '?' before
        // encoding, and the expected site name has '?' too.
        if (c.converter == QStringConverter::Latin1)
            source.replace(QChar(0x2013), QLatin1Char('?')); // Latin-1 has no dash
        // For the UTF-16 case the bytes start with a byte order mark, and the reader must find the
        // encoding from it.
        QStringEncoder encode(c.converter, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encode(source);
        const UddfRead read = readUddf(bytes, "enc.uddf");
        ASSERT_EQ(read.log.sites.size(), 1);
        EXPECT_EQ(read.log.sites[0].name, QString::fromUtf8(c.site));
        EXPECT_EQ(read.log.sites[0].location, "Québec");
    }
}

namespace {

// Fills each part of a log the writer handles: owner, equipment, a buddy, a site, two mixes, one
// dive with every field, and a bare dive with only an id and a start. Carriage returns in texts
// and a control character in the notes exercise escaping. Three events at 20 s check that order is
// kept among equal times.
UddfLog everything()
{
    UddfLog log;
    log.owner = {"owner", "Jo Anne Diver"};
    log.equipment = {{"e1", "variouspieces", "Reel", "Acme", "R1", "SN1", QDate(2019, 5, 1), "spare\rold"},
                     {"e2", "fins", "Fins", "", "", "", {}, ""},
                     {"e3", "tank", "Tank", "Steel Co", "12L", "", {}, ""}};
    log.buddies = {{"buddy1", "Sam"}};
    log.sites = {{"site1", "Blue Corner", "Palau\rRock Islands", 7.13, 134.22, std::nullopt, "drift"}};
    log.mixes = {{"mix1", "EAN32", 0.32, 0}, {"mix2", "Trimix 18/45", 0.18, 0.45}};
    UddfDive dive;
    dive.id = "zaf-s3031";
    dive.start = QDateTime(QDate(2020, 3, 1), QTime(9, 30));
    dive.number = 12;
    dive.duration = 2400;
    dive.greatestDepth = 18.3;
    dive.averageDepth = 9.1;
    dive.visibility = 15;
    dive.lowestTemperature = 299.15;
    dive.airTemperature = 303.15;
    dive.surfaceInterval = 5400;
    dive.lead = 4;
    dive.siteRef = "site1";
    dive.buddyRefs = {"buddy1"};
    // The second tank names its mix only, with volume and pressures left empty.
    dive.tanks = {{"mix1", 0.012, 2e7, 5e6}, {"mix2", std::nullopt, std::nullopt, std::nullopt}};
    // Each sample is time, depth and temperature, and NoValue marks a temperature that was not
    // taken.
    dive.samples = {{0, 0, NoValue}, {20, 5.5f, 300.15f}, {40, 18.3f, NoValue}, {60, 0, NoValue}};
    dive.events = {{20, "ascent", ""}, {20, "", "turtle"}, {20, "", "second"}, {30, "deco", ""}, {90, "", "after"}};
    dive.notes = "Good dive\r\nwith \x01 control";
    dive.rating = 8;
    UddfDive bare;
    bare.id = "zaf-dive2";
    bare.start = QDateTime(QDate(2020, 3, 2), QTime(9, 30));
    log.dives = {dive, bare};
    return log;
}

} // namespace

TEST(UddfWriter, WritesFilesTheSchemaAcceptsAndReadsThemBack)
{
    UddfLog log = everything();
    const QDateTime written(QDate(2021, 1, 1), QTime(12, 0));
    EXPECT_EQ(test::uddfSchemaErrors(uddfText(log, written)), "") << uddfText(log, written).toStdString();

    // The owner's equipment goes out only; the rest reads back as written.
    const UddfRead withEquipment = readUddf(uddfText(log, written), "w.uddf");
    // The writer puts out the owner's equipment, but the reader passes it over, so equipment is
    // cleared before the round trip is compared.
    EXPECT_EQ(withEquipment.passedOver, QStringList{"equipment"});
    log.equipment.clear();
    const QByteArray bytes = uddfText(log, written);
    const UddfRead read = readUddf(bytes, "w.uddf");
    EXPECT_TRUE(read.passedOver.isEmpty()) << read.passedOver.join(",").toStdString();
    ASSERT_EQ(read.log.dives.size(), 2);
    const UddfDive& back = read.log.dives[0];
    EXPECT_EQ(back.start, log.dives[0].start);
    EXPECT_EQ(back.surfaceInterval, 5400.0);
    EXPECT_EQ(back.lead, 4.0);
    EXPECT_EQ(back.rating, 8);
    EXPECT_EQ(back.notes, "Good dive\r\nwith  control") << "the control character is left out";
    // buddyRefs comes back with "site1" first: the site link is written into
    // informationbeforedive, and the reader collects every link there.
    EXPECT_EQ(back.buddyRefs, (QStringList{"site1", "buddy1"}));
    ASSERT_EQ(back.tanks.size(), 2);
    // The tank written with its mix only reads back with a begin pressure of 0.0.
    EXPECT_EQ(back.tanks[1].begin, 0.0) << "a tank known by its gas only";
    ASSERT_EQ(back.samples.size(), 4);
    EXPECT_FLOAT_EQ(back.samples[1].depth, 5.5f);
    EXPECT_FLOAT_EQ(back.samples[1].temperature, 300.15f);
    ASSERT_EQ(back.events.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // All five events come back in their written order, including the three that share 20 s.
        EXPECT_EQ(back.events[i].time, log.dives[0].events[i].time) << i;
        EXPECT_EQ(back.events[i].alarm, log.dives[0].events[i].alarm) << i;
        EXPECT_EQ(back.events[i].marker, log.dives[0].events[i].marker) << i;
    }
    EXPECT_EQ(read.log.sites.value(0).notes, "drift");
    EXPECT_EQ(read.log.sites.value(0).location, "Palau\rRock Islands") << "a carriage return stays one";
    EXPECT_EQ(read.log.buddies.value(0).name, "Sam");
    // Writing the read log again must give identical bytes, so nothing the writer puts out, apart
    // from equipment, is lost or changed on reading.
    EXPECT_EQ(uddfText(read.log, written), bytes) << "written again the same";
}

TEST(UddfWriter, ALogWithoutDivesIsAValidFileToo)
{
    // An empty log with a null write time must still produce a document the schema accepts.
    const QByteArray bytes = uddfText({}, {});
    EXPECT_EQ(test::uddfSchemaErrors(bytes), "") << bytes.toStdString();
    EXPECT_TRUE(readUddf(bytes, "empty.uddf").log.dives.isEmpty());
}

TEST(UddfWriter, NumbersAreShortAndExact)
{
    // uddfNumber writes the shortest text that gives the value back: 12.3f is written "12.3", not
    // its full float expansion, and a whole number has no decimals. NaN is written "0".
    EXPECT_EQ(uddfNumber(12.3f), "12.3");
    EXPECT_EQ(uddfNumber(299.65), "299.65");
    EXPECT_EQ(uddfNumber(20684272.0), "20684272");
    EXPECT_EQ(uddfNumber(std::nan("")), "0");
    // xmlSafeText drops \x01, vertical tab \x0b, U+FFFE and the lone surrogate 0xD800, none of
    // which XML allows. It keeps tab, CR and LF.
    EXPECT_EQ(xmlSafeText(QString::fromUtf8("a\x01\x0b\tb\r\n\xef\xbf\xbe") + QChar(0xd800) + "c"), "a\tb\r\nc");
}

TEST(UddfDiveId, CarriesTheStampOrMakesOneThatStaysTheSame)
{
    const QDateTime start(QDate(2020, 1, 1), QTime(10, 0));
    // uddfDiveId builds an id from a stamp, and diveStampOf recovers that same stamp from it, even
    // when the stamp has spaces, a comma or non-ASCII letters.
    for (const QString stamp : {"dive0001", "02ABCDEF12 43831,5", "Ünïcode stamp"}) {
        SCOPED_TRACE(stamp.toStdString());
        EXPECT_EQ(diveStampOf(uddfDiveId(stamp, "x"), start), stamp);
    }
    // With an empty stamp the fallback id is returned unchanged.
    EXPECT_EQ(uddfDiveId("", "zaf-dive3"), "zaf-dive3");
    // For an id that carries no stamp, diveStampOf makes a 20-character one from the id and the
    // start. It is the same on each call, and a different start gives a different stamp.
    const QString made = diveStampOf("dive-7", start);
    EXPECT_EQ(made.size(), 20);
    EXPECT_EQ(diveStampOf("dive-7", start), made);
    EXPECT_NE(diveStampOf("dive-7", start.addDays(1)), made) << "another file's dive of the same id";
    // An id with the "zaf-s" prefix but non-hexadecimal characters after it still gets a non-empty
    // stamp.
    EXPECT_NE(diveStampOf("zaf-szz", start), "") << "not hexadecimal";
}

TEST(UddfProfile, RecordsOfEachComputerBecomeSamples)
{
    // Suunto, metric, 20 s: events in the notes.
    RecordProfile suunto = profileOfRecord(2, "1", 20, "0  |\r\n12.3  |  124\r\n10  |  122  125\r\n3  |  Bookmark: turtle\r\nx", "");
    // The arguments are computer type, unit code, interval in seconds, depth log and temperature
    // log. The fifth line "x" is no number, so parsing stops after four samples, timed 0, 20, 40
    // and 60 s. Code 124 becomes a Bookmark marker, 122 an ascent alarm, 125 a surface alarm, and
    // "Bookmark: turtle" a marker named turtle.
    ASSERT_EQ(suunto.samples.size(), 4) << "the line that is no number ends the log";
    EXPECT_FLOAT_EQ(suunto.samples[1].depth, 12.3f);
    // Each sample's time is its line index times the interval: 3 × 20 = 60 s.
    EXPECT_EQ(suunto.samples[3].time, 60.0f);
    ASSERT_EQ(suunto.events.size(), 4);
    EXPECT_EQ(suunto.events[0].marker, "Bookmark");
    EXPECT_EQ(suunto.events[1].alarm, "ascent");
    EXPECT_EQ(suunto.events[2].alarm, "surface");
    EXPECT_EQ(suunto.events[3].marker, "turtle");

    // Suunto in feet.
    EXPECT_FLOAT_EQ(profileOfRecord(3, "0", 30, "0  |\r\n40  |", "").samples[1].depth, 12.192f);

    // Hyper Aqualand in tenths: depth every 5 s, temperature every 300 s, 999 a gap.
    RecordProfile aqualand = profileOfRecord(1, "AD", 0, "123\r\n999\r\n145", "265\r\n250");
    ASSERT_EQ(aqualand.samples.size(), 3);
    EXPECT_FLOAT_EQ(aqualand.samples[0].depth, 12.3f);
    EXPECT_FLOAT_EQ(aqualand.samples[0].temperature, 299.65f);
    EXPECT_EQ(aqualand.samples[1].time, 10.0f);
    EXPECT_EQ(aqualand.samples[2].time, 300.0f);
    EXPECT_FALSE(hasValue(aqualand.samples[2].depth));
    EXPECT_FLOAT_EQ(aqualand.samples[2].temperature, 298.15f);
    // With unit code "A6" a temperature of 78 is read as Fahrenheit: (78 − 32) × 5/9 = 25.556 °C,
    // which is 298.706 K.
    EXPECT_NEAR(profileOfRecord(1, "A6", 0, "", "78").samples[0].temperature, 298.7056f, 1e-3);

    // Aqua Lung: minutes and feet.
    RecordProfile matrix = profileOfRecord(5, "0", 0, "0|0\r\n3|33", "");
    ASSERT_EQ(matrix.samples.size(), 2);
    EXPECT_EQ(matrix.samples[1].time, 180.0f);

    // Each of the three calls lacks something the conversion needs: a usable computer type, a unit
    // code that fits the type, or an interval. Each gives no samples at all.
    EXPECT_TRUE(profileOfRecord(7, "1", 20, "1  |", "").samples.isEmpty()) << "a reserved type has no profile";
    EXPECT_TRUE(profileOfRecord(2, "AD", 20, "1  |", "").samples.isEmpty()) << "a unit code Suunto logs do not use";
    EXPECT_TRUE(profileOfRecord(2, "1", 0, "1  |", "").samples.isEmpty()) << "no interval";
}

TEST(UddfProfile, SamplesBecomeLinesAtTheirCommonInterval)
{
    // Irregular: mostly 10 s, one late sample; the first after the start.
    const QVector<UddfSample> samples = {{10, 2, NoValue}, {20, 4, NoValue}, {30, 6, NoValue}, {45, 3, NoValue},
                                         {50, 1, NoValue}, {60, 0, NoValue}};
    const QVector<UddfEvent> events = {{31, "", "fish"}, {30, "ascent", ""}, {60, "rbt", ""}};
    // The most common gap between samples is 10 s, so lines fall at 0, 10 … 60 s. A 0 m line comes
    // first because the first sample is at 10 s. At 40 s the depth is 4, interpolated between 6 m
    // at 30 s and 3 m at 45 s: 6 − 3 × 10/15. The fish marker at 31 s joins the 30 s line after
    // the ascent code 122, although it is listed first.
    const ProfileLog metric = profileLogOf(samples, events, true);
    EXPECT_EQ(metric.sampleRate, 10);
    EXPECT_EQ(metric.depthLog, "0  |\r\n2  |\r\n4  |\r\n6  |  122  Bookmark: fish\r\n4  |\r\n1  |\r\n0  |  rbt");
    const ProfileLog feet = profileLogOf(samples, {}, false);
    // The 30 s line holds 6 m, which is 19.685 ft and is written in whole feet as 20.
    EXPECT_EQ(feet.depthLog.split("\r\n").value(3), "20  |");

    // A damaged time does not make millions of lines.
    const ProfileLog huge = profileLogOf({{0, 1, NoValue}, {1, 2, NoValue}, {172800, 3, NoValue}}, {}, true);
    // One-second steps up to 172800 s would make 172801 lines. The log is capped at
    // MaxProfileLines, counted here as CR LF separators plus one.
    EXPECT_LE(huge.depthLog.count("\r\n") + 1, MaxProfileLines);
    // A sample with a temperature but no depth gives no depth line.
    EXPECT_TRUE(profileLogOf({{0, NoValue, 290}}, {}, true).depthLog.isEmpty()) << "temperatures alone make no log";
}

TEST(UddfProfile, EventNotesAndFormatEventsMapBothWays)
{
    const struct {
        const char* notes;
        QStringList alarms;
        QStringList markers;
        const char* backAs;
    } cases[] = {
        {"122", {"ascent"}, {}, "122"},
        {"126  129", {"ascent"}, {}, "122"},
        {"125", {"surface"}, {}, "125"},
        {"127", {"deco"}, {}, "127"},
        {"124", {}, {"Bookmark"}, "124"},
        {"Bookmark: big turtle", {}, {"big turtle"}, "Bookmark: big turtle"},
        {"rbt", {"rbt"}, {}, "rbt"},
        {"123  130", {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes);
        // eventsOfNotes reads one line's notes column at the given time (40 s), and notesOfEvent
        // writes each event back. Codes 126 and 129 both give one ascent alarm, written back as
        // 122. Codes 123 and 130 give no event.
        const QVector<UddfEvent> events = eventsOfNotes(c.notes, 40);
        QStringList alarms, markers, back;
        for (const UddfEvent& e : events) {
            EXPECT_EQ(e.time, 40.0f);
            (e.alarm.isEmpty() ? markers : alarms).append(e.alarm.isEmpty() ? e.marker : e.alarm);
            back.append(notesOfEvent(e));
        }
        EXPECT_EQ(alarms, c.alarms);
        EXPECT_EQ(markers, c.markers);
        EXPECT_EQ(back.join("  "), c.backAs);
    }
}
