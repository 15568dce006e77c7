/*
 * Tests the Aqualand watch decoding. aqualandDigits turns raw bytes into hex digits.
 * aqualandSamples splits the digit stream after the header into depth and temperature samples.
 * decodeAqualand builds a DiveComputerRecord from the header and those samples. watchDigits puts
 * the header fields in the order the decoder reads them, so each test varies only the units, date,
 * maximum depth or samples. The expectations show that AD scales values to tenths while A6 keeps
 * them whole, and that an impossible date yields a report text instead of times.
 */
#include "divecomputer/hyper_aqualand.h"

#include <QDate>
#include <gtest/gtest.h>

namespace zaf::divecomputer {
namespace {

/// A watch transfer's digits: header fields, the 16 unused digits, then the sample stream.
QString watchDigits(const QString& units, const QString& samples, const QString& date = QStringLiteral("20240313"),
                    const QString& maxDepth = QStringLiteral("062"))
{
    // Fields in order, as the expectations below read them: a stamp date that becomes the dive
    // stamp, two unit digits, the dive date, dive number 05, start 14:10:00, end 14:45:30, surface
    // interval 0200 (120 minutes), maximum depth, an unchecked 000, average depth 033 and dive
    // time 035.
    return QStringLiteral("20240315") + units + date + QStringLiteral("05") + QStringLiteral("141000")
           + QStringLiteral("144530") + QStringLiteral("0200") + maxDepth + QStringLiteral("000")
           + QStringLiteral("033") + QStringLiteral("035") + QString(16, QLatin1Char('0')) + samples;
}

TEST(AqualandSamples, DigitGroupsEndMarksAndTheSwitchToTemperatures)
{
    struct Case {
        const char* stream;
        QVector<int> depth;
        QVector<int> temperature;
    };
    // Samples come in three-digit groups, and EF switches from depth to temperature. So
    // "012034EF075" gives depths 12 and 34 and temperature 75.
    const Case cases[] = {
        {"012034EF075", {12, 34}, {75}},
        {"01F234", {234}, {}},           // an F drops the digits of its group
        {"0120E345", {12, 345}, {}},     // an E alone ends the group, no switch
        {"999000012", {999, 0, 12}, {}}, // missing and zero samples are values too
        {"01203", {12}, {}},             // digits left over at the end give nothing
        {"EF072070", {}, {72, 70}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        // The header stays fixed, so any difference in the lists comes from the sample parser
        // alone.
        const AqualandSamples s = aqualandSamples(watchDigits(QStringLiteral("A6"), QString::fromLatin1(c.stream)));
        EXPECT_EQ(s.depth, c.depth);
        EXPECT_EQ(s.temperature, c.temperature);
    }
}

TEST(AqualandDecoding, ImperialHeaderAndLogs)
{
    const AqualandDive dive = decodeAqualand(watchDigits(QStringLiteral("A6"), QStringLiteral("005000999012EF078075")),
                                             QStringLiteral("help@example.org"));
    const DiveComputerRecord& r = dive.record;
    EXPECT_TRUE(dive.knownUnits);
    EXPECT_TRUE(dive.dateError.isEmpty());
    // The stamp is 01 followed by the header's first eight digits.
    EXPECT_EQ(r.diveStamp, QStringLiteral("0120240315"));
    EXPECT_EQ(r.computerType, 1);
    EXPECT_EQ(r.format, QStringLiteral("A6"));
    EXPECT_EQ(r.diveNumber, 5);
    // Times are counted as days since 1899-12-30 plus a fraction of the day; 14:10 is 51000 of the
    // 86400 seconds.
    const double day = double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 13)));
    EXPECT_DOUBLE_EQ(*r.startTime, day + (14 * 3600 + 10 * 60) / 86400.0);
    EXPECT_DOUBLE_EQ(*r.endTime, day + (14 * 3600 + 45 * 60 + 30) / 86400.0);
    EXPECT_EQ(r.surfaceInterval, 120);
    EXPECT_DOUBLE_EQ(*r.maxDepth, 62);
    EXPECT_DOUBLE_EQ(*r.avgDepth, 33);
    EXPECT_EQ(r.diveTime, 35);
    // Only samples above 0 are written; 999 marks a missing one and stays.
    EXPECT_EQ(r.depthLog, QStringLiteral("5\r\n999\r\n12"));
    EXPECT_EQ(r.tempLog, QStringLiteral("78\r\n75"));
    EXPECT_DOUBLE_EQ(*r.minTemp, 75);
    EXPECT_DOUBLE_EQ(*r.maxTemp, 78);
}

TEST(AqualandDecoding, MetricTenthsAndADiveWithoutTemperatures)
{
    struct Case {
        QString units;
        double maxDepth, minTemp, maxTemp;
    };
    // AD divides by ten and A6 does not, so depth 123 reads 12.3 or 123. With no temperature
    // samples, min and max keep their starting values 200 and -100, scaled the same way, so the
    // minimum stays above the maximum.
    for (const Case& c : {Case{QStringLiteral("AD"), 12.3, 20, -10}, Case{QStringLiteral("A6"), 123, 200, -100}}) {
        SCOPED_TRACE(c.units.toStdString());
        const AqualandDive dive = decodeAqualand(
            watchDigits(c.units, QStringLiteral("050100"), QStringLiteral("20240313"), QStringLiteral("123")), {});
        EXPECT_DOUBLE_EQ(*dive.record.maxDepth, c.maxDepth);
        EXPECT_DOUBLE_EQ(*dive.record.minTemp, c.minTemp);
        EXPECT_DOUBLE_EQ(*dive.record.maxTemp, c.maxTemp);
        EXPECT_TRUE(dive.record.tempLog.isEmpty());
    }
}

TEST(AqualandDecoding, WarmMetricWaterKeepsItsMinimum)
{
    // 23.1 °C is 231 tenths: more than the 200 the minimum starts from.
    const AqualandDive dive = decodeAqualand(watchDigits(QStringLiteral("AD"), QStringLiteral("050EF231224219F")), {});
    // The samples are 231, 224 and 219 tenths. The trailing F ends an empty group and adds
    // nothing.
    EXPECT_DOUBLE_EQ(*dive.record.minTemp, 21.9);
    EXPECT_DOUBLE_EQ(*dive.record.maxTemp, 23.1);
}

TEST(AqualandDecoding, AnImpossibleDateIsReportedAndTimesStayZero)
{
    const AqualandDive dive = decodeAqualand(watchDigits(QStringLiteral("AD"), {}, QStringLiteral("20241332")),
                                             QStringLiteral("help@example.org"));
    // The report shows the date as month/day/year with unpadded seconds, then the support address
    // passed in.
    EXPECT_EQ(dive.dateError, QStringLiteral("There was an error getting the Start Date and Time.\r13/32/2024 14:10:0\r"
                                             "Please report this full error message to help@example.org"));
    EXPECT_DOUBLE_EQ(*dive.record.startTime, 0);
    EXPECT_DOUBLE_EQ(*dive.record.endTime, 0);
}

TEST(AqualandDecoding, UnknownUnitsAreNotStored)
{
    // B0 is neither AD nor A6, so the dive is flagged as having unknown units.
    EXPECT_FALSE(decodeAqualand(watchDigits(QStringLiteral("B0"), {}), {}).knownUnits);
}

TEST(AqualandDigits, BytesBecomeUpperCaseDigitsUpToTheCapacity)
{
    // Each byte becomes two upper-case hex digits, zero bytes included.
    EXPECT_EQ(aqualandDigits(QByteArray::fromHex("01ab00EF")), QStringLiteral("01AB00EF"));
    // Bytes past kAqualandCapacity are dropped, so 50 extra bytes still leave exactly twice the
    // capacity in digits.
    EXPECT_EQ(aqualandDigits(QByteArray(kAqualandCapacity + 50, '\x12')).size(), 2 * kAqualandCapacity);
}

} // namespace
} // namespace zaf::divecomputer
