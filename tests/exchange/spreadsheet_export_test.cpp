/*
 * Tests the dive log export meant for spreadsheets. spreadsheetValue quotes a value only when it
 * holds a comma, a quote or a line break. exportDiveLogSpreadsheet writes UTF-8 with a byte-order
 * mark, a title row naming each unit, and one row per dive, converting each value to the chosen
 * units. readRfc4180 parses the output back the way a spreadsheet would, so the checks compare
 * cell texts.
 */
#include "exchange/spreadsheet_export.h"
#include "exchange_fixture.h"
#include "support/regional_settings_guard.h"

using namespace zaf;
using namespace zaf::exchange;

namespace {

/// Reads a spreadsheet's comma-separated text back as a spreadsheet does: quoted fields may
/// hold commas, doubled quotes and line breaks; rows end with CRLF.
QVector<QStringList> readRfc4180(const QString& text)
{
    QVector<QStringList> rows;
    QStringList row;
    QString value;
    bool quoted = false;
    // A value is quoted only when its first character is a quote; inside quotes every character,
    // including commas and line breaks, belongs to the value.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted value stands for one quote character.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                value += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                value += c;
            }
        } else if (c == '"' && value.isEmpty()) {
            quoted = true;
        } else if (c == ',') {
            row.append(value);
            value.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.append(value);
            rows.append(row);
            row.clear();
            value.clear();
            ++i;
        } else {
            value += c;
        }
    }
    EXPECT_FALSE(quoted) << "a quoted field is not closed";
    // A trailing value left over means the output's last row had no CRLF.
    EXPECT_TRUE(row.isEmpty() && value.isEmpty()) << "the last row has no line end";
    return rows;
}

class SpreadsheetExportTest : public test::ExchangeTest {};

// Plain text and the {comma} marker are written unchanged; only commas, quotes and carriage
// returns need quotes.
TEST(SpreadsheetValue, QuotesOnlyWhatNeedsIt)
{
    const struct {
        QString value, written;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"Smith, John", "\"Smith, John\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"one\r\ntwo", "\"one\r\ntwo\""},
        {"one\rtwo", "\"one\rtwo\""},
        {"{comma}", "{comma}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spreadsheetValue(c.value), c.written) << c.value.toStdString();
}

TEST_F(SpreadsheetExportTest, OneRowPerDiveInTheUnitsOfTheTitles)
{
    // Dot settings make the numbers come out with a decimal point.
    test::RegionalSettingsGuard regional(test::dotSettings());
    store::Table& log = data.DiveLog_Table;
    const QString memo = "Smith, John saw a \"big\" ray.\r\nSecond line, {comma} typed\r\n\r\nC:\\dive\\";
    addRecord(log, {{"DiverName", "Jo"}, {"DiveNumber", "1"}, {"StartTime", "1/5/2024 9:00:00 AM"},
                    {"EndTime", "1/5/2024 9:45:00 AM"}, {"Format", "0"}, {"MaximumDepth", "100"},
                    {"TemperatureWaterMin", "68"}, {"AirPressureStart", "3000"}, {"BottomTime", "45"},
                    {"Location", "Reef, North"}, {"Comments", memo}});
    addRecord(log, {{"DiverName", "Jo"}, {"DiveNumber", "2"}, {"StartTime", "1/6/2024 2:30:00 PM"},
                    {"EndTime", "1/6/2024 3:00:00 PM"}, {"Format", "1"}, {"MaximumDepth", "30"},
                    {"TemperatureWaterMin", "20"}, {"AirPressureStart", "200"}, {"BottomTime", "30"}});

    const QString path = file("log.csv");
    ASSERT_EQ(exportDiveLogSpreadsheet(log, path, SpreadsheetUnits::Imperial), 2);
    const QByteArray bytes = readFile(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with its byte-order mark";
    // mid(3) drops the three byte-order mark bytes before the text is parsed.
    const QVector<QStringList> rows = readRfc4180(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(rows.size(), 3) << "a title row and one row per dive";
    const QStringList& titles = rows[0];
    // Every row has as many cells as there are titles, so no quoted value split a row.
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), titles.size());
    const auto cell = [&](int row, const QString& title) {
        const int column = int(titles.indexOf(title));
        EXPECT_GE(column, 0) << title.toStdString();
        return column < 0 ? QString() : rows[row][column];
    };
    EXPECT_FALSE(titles.contains("Format"));
    EXPECT_EQ(cell(1, "Comments"), memo) << "line breaks, commas and quotes kept";
    EXPECT_EQ(cell(1, "Location"), "Reef, North");
    EXPECT_EQ(cell(1, "StartTime"), "2024-01-05 09:00:00");
    EXPECT_EQ(cell(2, "StartTime"), "2024-01-06 14:30:00");
    EXPECT_EQ(cell(1, "MaximumDepth (ft)"), "100");
    // The metric dive's 30 is divided by 0.3048 to give feet and written with up to 15 significant
    // digits.
    EXPECT_EQ(cell(2, "MaximumDepth (ft)"), QString::number(30 / 0.3048, 'g', 15)) << "the metric dive in feet";
    EXPECT_EQ(cell(2, "TemperatureWaterMin (°F)"), "68");
    // The metric dive's pressure of 200 becomes 2900.76 in psi.
    EXPECT_EQ(cell(2, "AirPressureStart (psi)"), "2900.76");
    EXPECT_EQ(cell(2, "BottomTime (min)"), "30");

    ASSERT_EQ(exportDiveLogSpreadsheet(log, path, SpreadsheetUnits::Metric), 2);
    const QVector<QStringList> metric = readRfc4180(QString::fromUtf8(readFile(path).mid(3)));
    ASSERT_EQ(metric.size(), 3);
    const int depth = int(metric[0].indexOf("MaximumDepth (m)"));
    ASSERT_GE(depth, 0);
    // In metric units the imperial dive's 100 ft becomes 100 × 0.3048 = 30.48 m, and the metric
    // dive keeps 30.
    EXPECT_EQ(metric[1][depth], "30.48");
    EXPECT_EQ(metric[2][depth], "30");
}

TEST_F(SpreadsheetExportTest, AnEmptyLogGivesTheTitlesOnly)
{
    const QString path = file("empty.csv");
    // An empty log writes zero dive rows but still writes the title row, with its metric units.
    ASSERT_EQ(exportDiveLogSpreadsheet(data.DiveLog_Table, path, SpreadsheetUnits::Metric), 0);
    const QVector<QStringList> rows = readRfc4180(QString::fromUtf8(readFile(path).mid(3)));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].contains("TemperatureAir (°C)"));
    EXPECT_TRUE(rows[0].contains("T1S (L)"));
}

} // namespace
