/*
 * Tests the text layer of the exchange: csvLine, which writes a record with commas escaped as
 * {comma}, and CsvReader, which reads records back and joins lines when a value holds line breaks.
 * It also tests decoding of foreign file bytes, number parsing that is independent of the regional
 * settings, and the parsing of the export's date forms under two regional settings.
 */
#include "core/day_count.h"
#include "exchange/csv_text.h"
#include "exchange/foreign_text.h"

#include "support/regional_settings_guard.h"

#include <gtest/gtest.h>

using namespace zaf::exchange;

namespace {

// Calls next until it returns false and collects every record; expected is the number of values
// the reader joins lines up to.
QVector<CsvRecord> readAll(const QString& text, int expected)
{
    CsvReader reader(text, expected);
    QVector<CsvRecord> records;
    CsvRecord record;
    while (reader.next(record))
        records.append(record);
    return records;
}

TEST(CsvText, CommasInsideValuesSurviveTheRoundTrip)
{
    const QStringList values = {"Smith, John", "a,,b", ",", "", "plain", "quote \" and back\\slash"};
    const QString line = csvLine(values);
    // Only commas are escaped; quotes and backslashes are written as typed, and an empty value
    // stays empty between two commas.
    EXPECT_EQ(line, "Smith{comma} John,a{comma}{comma}b,{comma},,plain,quote \" and back\\slash");
    const auto records = readAll(line, int(values.size()));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].values, values);
}

TEST(CsvText, ValuesWithLineBreaksComeBackWhole)
{
    // A short line is joined with the next only when that completes the expected count; with more
    // values, or at the end of the text, the records stay as they are.
    const struct {
        const char* name;
        QString text;
        int expected;
        QVector<QStringList> records;
    } cases[] = {
        {"memo over three lines, CRLF kept",
         "a,first\r\nsecond\r\nthird,z\r\nb,x,y\r\n", 3,
         {{"a", "first\r\nsecond\r\nthird", "z"}, {"b", "x", "y"}}},
        {"LF only and a blank line inside the memo",
         "a,one\n\ntwo,z\n", 3, {{"a", "one\n\ntwo", "z"}}},
        {"header, empty line, record", "A,B,C\r\n\r\n1,2,3\r\n", 3, {{"A", "B", "C"}, {""}, {"1", "2", "3"}}},
        {"a short line the next line does not complete stays short",
         "a,b\r\nc,d,e\r\n", 3, {{"a", "b"}, {"c", "d", "e"}}},
        {"a short last line without line end", "a,b,c\r\nd", 3, {{"a", "b", "c"}, {"d"}}},
        {"a lone carriage return stays inside its value", "a,x\ry,z\r\n", 3, {{"a", "x\ry", "z"}}},
        {"more values than expected come back as they are", "a,b,c,d\r\n", 3, {{"a", "b", "c", "d"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = readAll(c.text, c.expected);
        ASSERT_EQ(records.size(), c.records.size());
        for (int i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i].values, c.records[i]) << "record " << i;
    }
}

TEST(CsvText, RecordsKnowTheirLines)
{
    const auto records = readAll("h1,h2,h3\r\n\r\nx,one\r\ntwo,w\r\ny,z,q\r\n", 3);
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[2].firstLine, 3);
    EXPECT_EQ(records[2].lastLine, 4);
    EXPECT_EQ(records[3].firstLine, 5);
}

TEST(ForeignText, EncodingsAreRecognised)
{
    const QString text = QString::fromUtf8("Café, 12°C – ok");
    // The bytes are a little-endian byte-order mark followed by the string's two-byte code units.
    const QByteArray utf16 = QByteArray("\xff\xfe", 2)
                           + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const struct {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"UTF-8", text.toUtf8(), text},
        {"UTF-8 with mark", QByteArray("\xef\xbb\xbf") + text.toUtf8(), text},
        {"UTF-16 with mark", utf16, text},
        {"Windows-1252", QByteArray("Caf\xe9, 12\xb0" "C \x96 ok"), text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeForeignText(c.bytes), c.expected);
    }
}

TEST(ForeignText, NumbersInEitherDecimalForm)
{
    EXPECT_EQ(foreignNumber(" 12.5 "), 12.5);
    EXPECT_EQ(foreignNumber("-3"), -3.0);
    // Empty text, letters and infinity give no number.
    EXPECT_FALSE(foreignNumber(""));
    EXPECT_FALSE(foreignNumber("abc"));
    EXPECT_FALSE(foreignNumber("inf"));
    EXPECT_EQ(foreignInteger("42"), 42);
    EXPECT_FALSE(foreignInteger("4.5"));
    // A whole number too large to hold is refused, as is one with a fraction.
    EXPECT_FALSE(foreignInteger("99999999999"));
    EXPECT_EQ(sampleText(123), "123");
    EXPECT_EQ(sampleText(12.5), "12.5");
}

} // namespace

namespace {

TEST(CsvText, TheExportsDatesAreReadInEitherRegionalOrder)
{
    const double day = zaf::toDayCount(QDate(2024, 1, 5));
    const double afternoon = zaf::toDayCount(QDateTime(QDate(2024, 1, 5), QTime(15, 7, 9)));
    const double midnight = zaf::toDayCount(QDateTime(QDate(2024, 1, 5), QTime(0, 30, 0)));
    // The export writes month/day/year, so "1/5/2024" is the 5th of January.
    EXPECT_EQ(exportedDayCount("1/5/2024"), day);
    EXPECT_EQ(exportedDayCount("1/5/2024 3:07:09 PM"), afternoon);
    EXPECT_EQ(exportedDayCount("1/5/2024 12:30:00 AM"), midnight);
    // Each form must give no day count: wrong field widths, separators, missing seconds or AM/PM,
    // or an hour past 12.
    for (const char* other : {"", "2024-01-05", "Jan 05, 2024", "1/5/24", "13/5/2024", "1/5/2024 3:07 PM",
                              "1/5/2024 3:07:09", "1/5/2024 13:07:09 PM", "1/5/2024x",
                              // More digits than the export writes: not its form, so the long way decides.
                              "1/5/02024", "001/5/2024", "1/005/2024", "1/5/2024 003:07:09 PM",
                              "1/5/2024 3:7:09 PM", "1/5/2024 3:07:009 PM",
                              // Separators other than the pattern's.
                              "1-5-2024", "1/5\u00bd2024", "1/5/2024\u00a03:07:09 PM"})
        EXPECT_FALSE(exportedDayCount(other)) << other;

    // The guard switches to the comma regional settings for the rest of the test, where the date
    // form becomes day.month.year with two-digit day and month.
    zaf::test::RegionalSettingsGuard comma(zaf::test::commaSettings());
    EXPECT_EQ(exportedDayCount("05.01.2024"), day);
    EXPECT_EQ(exportedDayCount("05.01.2024 3:07:09 PM"), afternoon);
    for (const char* other : {"5.1.2024", "05.1.2024", "005.01.2024"})
        EXPECT_FALSE(exportedDayCount(other)) << other;
}

} // namespace
