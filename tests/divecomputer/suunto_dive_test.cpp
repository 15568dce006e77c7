/*
 * Tests the Suunto decoding chain on bytes built by SuuntoDiveBytes: suuntoPackets wraps a dive's
 * memory into checked packets, suuntoPacketsIntact verifies them, assembleSuuntoDive strips the
 * framing, and decodeSuuntoDive turns the rest into a DiveComputerRecord. The cases cover how
 * profile bytes become depth lines, units, year and time limits, the dive stamp, packet checks and
 * reading the identification reply.
 */
#include "divecomputer/suunto_dive.h"

#include "suunto_bytes.h"
#include "support/regional_settings_guard.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace zaf::divecomputer {
namespace {

using test::SuuntoDiveBytes;

// The identification decodeSuuntoDive is given; it lands in the dive stamp after the type.
const QString kId = QStringLiteral("00003257");

// Builds the reply a computer would send, checks its packets, then decodes it as type 4 for the
// Spyder layout and type 2 otherwise.
DiveComputerRecord decode(const SuuntoDiveBytes& dive, SuuntoFamily family = SuuntoFamily::Cobra, bool metric = false)
{
    const bool spyder = family == SuuntoFamily::Spyder;
    const QByteArray reply = divecomputer::suuntoPackets(char(0x08), dive.memory(spyder));
    EXPECT_TRUE(suuntoPacketsIntact(reply));
    return decodeSuuntoDive(assembleSuuntoDive(reply), family, spyder ? 4 : 2, kId, metric);
}

QStringList depthLines(const DiveComputerRecord& r)
{
    return profileLines(r.depthLog);
}

TEST(SuuntoProfile, ProfileBytesBecomeDepthLines)
{
    struct Case {
        const char* what;
        SuuntoFamily family;
        std::vector<int> profile;
        QStringList lines;
    };
    // Profile bytes are signed depth changes in feet: 10, 20, 246 and 236 give depths 10, 30, 20
    // and 0, and the lines open and close with "0  |" whatever the last depth. Events wait for the
    // next depth line, each after two spaces unless it comes before the first depth; on the Spyder
    // 131 is -125, so 120 drops to -5.
    const Case cases[] = {
        {"plain descent and ascent", SuuntoFamily::Cobra, {10, 20, 246, 236},
         {"0  |", "10  |", "30  |", "20  |", "0  |", "0  |"}},
        {"an event as the first byte sits right after the bar", SuuntoFamily::Cobra, {125, 8, 12, 244},
         {"0  |", "8  |125", "20  |", "8  |", "0  |"}},
        {"two events before the first depth are both events", SuuntoFamily::Cobra, {125, 122, 10, 246},
         {"0  |", "10  |125  122", "0  |", "0  |"}},
        {"events wait for the next depth change", SuuntoFamily::Cobra, {20, 123, 124, 246, 246},
         {"0  |", "20  |", "10  |  123  124", "0  |", "0  |"}},
        {"codes 132 to 134 are events, not ascents", SuuntoFamily::Cobra, {20, 132, 10, 133, 134, 246},
         {"0  |", "20  |", "30  |  132", "20  |  133  134", "0  |"}},
        {"code 135 carries one byte of its own", SuuntoFamily::Cobra, {20, 135, 200, 246},
         {"0  |", "20  |", "10  |  135", "0  |"}},
        {"events after the last depth go on the closing line", SuuntoFamily::Cobra, {10, 246, 124},
         {"0  |", "10  |", "0  |", "0  |  124"}},
        {"an empty profile", SuuntoFamily::Cobra, {}, {"0  |", "0  |"}},
        {"the Spyder's events run 125 to 130", SuuntoFamily::Spyder, {10, 20, 126, 226},
         {"0  |", "10  |", "30  |", "0  |  126", "0  |"}},
        {"the Spyder's 131 is an ascent", SuuntoFamily::Spyder, {120, 131}, {"0  |", "120  |", "-5  |", "0  |"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SuuntoDiveBytes dive;
        dive.profile = c.profile;
        EXPECT_EQ(depthLines(decode(dive, c.family)), c.lines);
    }
}

TEST(SuuntoProfile, HeaderValuesOfTheCobraFamilyInImperialUnits)
{
    SuuntoDiveBytes dive;
    dive.profile = {10, 20, 246, 236};
    dive.oxygen = 32;
    const DiveComputerRecord r = decode(dive);
    EXPECT_EQ(r.computerType, 2);
    EXPECT_EQ(r.format, QStringLiteral("0"));
    EXPECT_EQ(r.diveNumber, 7);
    EXPECT_EQ(r.surfaceInterval, 90);
    EXPECT_EQ(r.sampleRate, 20);
    EXPECT_EQ(r.percentO2, 32);
    // Each pressure byte counts 2 bar: 100 is 200 bar, written as 2900.76 psi, and 25 is 50 bar.
    EXPECT_NEAR(*r.startPressure, 2900.76, 1e-6); // 200 bar
    EXPECT_NEAR(*r.endPressure, 725.19, 1e-6);    // 50 bar
    // Celsius turned to Fahrenheit: 24 °C is 75.2 °F.
    EXPECT_NEAR(*r.airTemp, 75.2, 1e-6);
    EXPECT_NEAR(*r.minTemp, 66.2, 1e-6);
    EXPECT_NEAR(*r.maxTemp, 71.6, 1e-6);
    // 45360 days after 1899-12-30 is the dive's date, and 10:05 adds 605 of the day's 1440
    // minutes.
    EXPECT_DOUBLE_EQ(*r.startTime, 45360 + 605.0 / 1440);
    // Six lines, four sample intervals of 20 s.
    EXPECT_DOUBLE_EQ(*r.endTime, *r.startTime + 80.0 / 86400);
    // 80 s rounds down to one whole minute.
    EXPECT_EQ(r.diveTime, 1);
    EXPECT_DOUBLE_EQ(*r.maxDepth, 30);
    // The six line depths 0, 10, 30, 20, 0 and 0 sum to 60, averaged over six lines.
    EXPECT_DOUBLE_EQ(*r.avgDepth, 60.0 / 6);
}

TEST(SuuntoProfile, MetricDiverGetsMetersAndKeepsCelsiusAndBar)
{
    const test::RegionalSettingsGuard regional(test::dotSettings());
    SuuntoDiveBytes dive;
    dive.profile = {10, 20, 246, 236};
    dive.profile.insert(dive.profile.begin() + 2, 124);
    const DiveComputerRecord r = decode(dive, SuuntoFamily::Cobra, true);
    EXPECT_EQ(r.format, QStringLiteral("1"));
    // Depths times 0.3048: 10, 30 and 20 ft become 3.048, 9.144 and 6.096 m, and the 124 inserted
    // after the second change goes on the next depth line.
    EXPECT_EQ(depthLines(r), (QStringList{"0  |", "3.048  |", "9.144  |", "6.096  |  124", "0  |", "0  |"}));
    EXPECT_DOUBLE_EQ(*r.maxDepth, 9.144);
    EXPECT_NEAR(*r.avgDepth, (3.048 + 9.144 + 6.096) / 6, 1e-9);
    EXPECT_DOUBLE_EQ(*r.startPressure, 200);
    EXPECT_DOUBLE_EQ(*r.minTemp, 19);
    EXPECT_DOUBLE_EQ(*r.airTemp, 24);
}

TEST(SuuntoProfile, TemperaturesAreSignedAndOrdered)
{
    SuuntoDiveBytes dive;
    dive.minTemp = 2;  // written the wrong way round
    dive.maxTemp = -1; // an ice dive: 255 on the wire
    dive.airTemp = -12;
    // Temperature bytes are signed, so -1 travels as 255, and two water temperatures given the
    // wrong way round are swapped into order.
    const DiveComputerRecord r = decode(dive, SuuntoFamily::Cobra, true);
    EXPECT_DOUBLE_EQ(*r.minTemp, -1);
    EXPECT_DOUBLE_EQ(*r.maxTemp, 2);
    EXPECT_DOUBLE_EQ(*r.airTemp, -12);
}

TEST(SuuntoProfile, YearsFromNinetyAreOfTheLastCentury)
{
    struct Case {
        int byte;
        int year;
    };
    // Year bytes 90 and up fall in the 1990s and lower ones in the 2000s, so 89 is 2089; the start
    // time counts days from 1899-12-30.
    for (const Case c : {Case{95, 1995}, Case{89, 2089}, Case{0, 2000}, Case{24, 2024}}) {
        SCOPED_TRACE(c.byte);
        SuuntoDiveBytes dive;
        dive.year = c.byte;
        dive.month = 1;
        dive.day = 1;
        dive.hour = 0;
        dive.minute = 0;
        const double days = double(QDate(1899, 12, 30).daysTo(QDate(c.year, 1, 1)));
        EXPECT_DOUBLE_EQ(*decode(dive).startTime, days);
    }
}

TEST(SuuntoProfile, SpyderLayoutLeavesTankAndAirEmpty)
{
    SuuntoDiveBytes dive;
    // The profile rises 30 and falls 30; of the temperatures only the minimum exists in this
    // layout.
    dive.profile = {30, 226};
    dive.minTemp = 18;
    const DiveComputerRecord r = decode(dive, SuuntoFamily::Spyder, true);
    EXPECT_EQ(r.computerType, 4);
    EXPECT_DOUBLE_EQ(*r.minTemp, 18);
    EXPECT_FALSE(r.maxTemp || r.airTemp || r.startPressure || r.endPressure || r.percentO2);
    EXPECT_DOUBLE_EQ(*r.startTime, 45360 + 605.0 / 1440);
    EXPECT_TRUE(r.diveStamp.startsWith(QStringLiteral("0400003257")));
}

TEST(SuuntoProfile, DataThatIsNoDiveIsATransferError)
{
    struct Case {
        const char* what;
        std::function<void(SuuntoDiveBytes&)> change;
    };
    const Case cases[] = {
        {"month 13", [](SuuntoDiveBytes& d) { d.month = 13; }},
        {"hour 24", [](SuuntoDiveBytes& d) { d.hour = 24; }},
        // 339 intervals of 255 s are more than a day: the end cannot be a time of that day.
        {"a dive of 24 hours", [](SuuntoDiveBytes& d) { d.sampleRate = 255, d.profile.assign(339, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SuuntoDiveBytes dive;
        c.change(dive);
        EXPECT_THROW(decode(dive), DiveTransferError);
    }
    SuuntoDiveBytes longest;
    longest.sampleRate = 255;
    longest.profile.assign(338, 0);
    // 338 intervals of 255 s are 86190 s, inside a day, and give 1436 minutes after integer
    // division.
    EXPECT_EQ(decode(longest).diveTime, 338 * 255 / 60);
    // Without its end mark the profile runs off the front of the data.
    EXPECT_THROW(decodeSuuntoDive(QByteArray(20, char(10)), SuuntoFamily::Cobra, 2, kId, false), DiveTransferError);
}

TEST(SuuntoProfile, DiveStampIsTypeIdentificationAndStartCutToTwenty)
{
    const test::RegionalSettingsGuard regional(test::commaSettings());
    SuuntoDiveBytes dive;
    const DiveComputerRecord r = decode(dive);
    // "02", then kId, then the start time 45360.42013… written with the comma separator and cut so
    // the stamp has 20 characters: 10 for type and identification, 10 for the time.
    EXPECT_EQ(r.diveStamp, QStringLiteral("020000325745360,4201"));
    // A type 6 stamp still begins with 02, and the 12-digit identification leaves room for only
    // "45360," of the time.
    EXPECT_EQ(suuntoDiveStamp(6, QStringLiteral("255255255255"), 45360.5), QStringLiteral("0225525525525545360,"));
}

TEST(SuuntoPackets, ALastPacketOfExactly35BytesKeepsItsCheckByte)
{
    // A packet is a 2-byte header, up to 32 data bytes and a check byte: 14 and 46 profile bytes
    // make 32 and 64 bytes of memory, so whole packets only.
    for (int profileBytes : {14, 46}) { // a dive of one and of two full packets
        SCOPED_TRACE(profileBytes);
        SuuntoDiveBytes dive;
        dive.profile.assign(profileBytes, 0);
        const QByteArray memory = dive.memory(false);
        ASSERT_EQ(memory.size() % 32, 0);
        const QByteArray reply = divecomputer::suuntoPackets(char(0x09), memory);
        ASSERT_EQ(reply.size() % 35, 0);
        const QByteArray data = assembleSuuntoDive(reply);
        // Assembling drops every header and check byte except the last check byte, which stays at
        // the end.
        EXPECT_EQ(data, memory + reply.back());
        EXPECT_EQ(decode(dive).diveNumber, 7);
    }
}

TEST(SuuntoPackets, ShortLastPacketAndTheEndOfTheList)
{
    SuuntoDiveBytes dive;
    // 20 profile bytes make 38 bytes of memory, so the second packet is short.
    dive.profile.assign(20, 1);
    const QByteArray memory = dive.memory(false);
    const QByteArray reply = divecomputer::suuntoPackets(char(0x09), memory);
    EXPECT_EQ(assembleSuuntoDive(reply), memory + reply.back());
    // The packet without data that ends the list assembles to its check byte alone.
    const QByteArray end = divecomputer::suuntoPackets(char(0x09), {});
    EXPECT_EQ(end.size(), 3);
    EXPECT_TRUE(suuntoPacketsIntact(end));
    EXPECT_EQ(assembleSuuntoDive(end).size(), 1);
}

TEST(SuuntoPackets, EachPacketIsChecked)
{
    SuuntoDiveBytes dive;
    dive.profile.assign(60, 1);
    const QByteArray good = divecomputer::suuntoPackets(char(0x08), dive.memory(false));
    ASSERT_GT(good.size(), 70);
    struct Case {
        const char* what;
        QByteArray reply;
        bool intact;
    };
    QByteArray flippedData = good;
    // Byte 40 is data in the second packet, byte 34 is the first packet's check byte, and 37 bytes
    // are one packet plus the next header.
    flippedData[40] = char(flippedData[40] ^ 0x10);
    QByteArray flippedCheck = good;
    flippedCheck[34] = char(flippedCheck[34] ^ 0x01);
    // An empty reply has no packet to fail, so it counts as intact.
    const Case cases[] = {
        {"as sent", good, true},
        {"a data byte changed in the second packet", flippedData, false},
        {"the first packet's check byte changed", flippedCheck, false},
        {"cut in the middle of a packet", good.left(50), false},
        {"cut after a whole packet and a header", good.left(37), false},
        {"nothing", QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(suuntoPacketsIntact(c.reply), c.intact);
    }
}

TEST(SuuntoIdentification, FourBytesInDecimalPaddedToEight)
{
    // The fourth command byte sets how many memory bytes the reply holds: 0x0E is 14, so a Cobra
    // reply has 4 + 14 + 1 = 19 bytes.
    const QByteArray cobraRead = QByteArray::fromHex("05001E0E15");
    const QByteArray spyderRead = QByteArray::fromHex("0500161605");
    struct Case {
        SuuntoFamily family;
        QByteArray reply;
        QString id;
    };
    // Each identification byte is written in decimal and the whole padded to eight: 00 03 19 07
    // reads 0, 3, 25, 7, giving "03257" and then "00003257"; four 255s need no padding; replies of
    // all 0x01 bytes give an empty string.
    const Case cases[] = {
        {SuuntoFamily::Cobra, test::identificationReply(cobraRead, 8, QByteArray::fromHex("00031907")),
         QStringLiteral("00003257")},
        {SuuntoFamily::Cobra, test::identificationReply(cobraRead, 8, QByteArray::fromHex("FFFFFFFF")),
         QStringLiteral("255255255255")},
        {SuuntoFamily::Spyder, test::identificationReply(spyderRead, 2, QByteArray::fromHex("0C22384E")),
         QStringLiteral("12345678")},
        {SuuntoFamily::Cobra, QByteArray(15, '\1'), QString()},
        {SuuntoFamily::Spyder, QByteArray(9, '\1'), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(suuntoIdentification(c.reply, c.family), c.id);
    }
    EXPECT_EQ(test::identificationReply(cobraRead, 8, QByteArray(4, '\0')).size(), 19);
}

} // namespace
} // namespace zaf::divecomputer
