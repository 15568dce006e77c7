/*
 * Checks the text helpers for SQL values: doubling backslashes, escaping quotes and control
 * characters, reading server date-times back as day counts, and writing numbers with the regional
 * decimal separator. Tests that read the clock or change regional settings create a
 * test::ProcessState first.
 */
#include "qstring_printer.h"

#include "core/day_count.h"
#include "core/regional_settings.h"
#include "server/sql_connection.h"
#include "server/sql_values.h"
#include "support/process_state.h"

#include <gtest/gtest.h>

using namespace zaf;
using namespace zaf::server;

TEST(SqlValues, Slash2dblslashDoublesEveryBackslash)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"no slash", "no slash"},
        {R"(C:\Pictures\Jo\a.jpg)", R"(C:\\Pictures\\Jo\\a.jpg)"},
        {R"(\\)", R"(\\\\)"},
        {R"(end\)", R"(end\\)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slash2dblslash(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(SqlValues, EscapingKeepsQuotesAndBackslashesInsideTheValue)
{
    EXPECT_EQ(escapeSqlText(QStringLiteral(R"(Jo's "wreck" \ C:\x)")), QStringLiteral(R"(Jo\'s \"wreck\" \\ C:\\x)"));
    // Newline, carriage return and the 0x1a character each become a two-character escape.
    EXPECT_EQ(escapeSqlText(QStringLiteral("a\nb\r\x1a")), QStringLiteral(R"(a\nb\r\Z)"));
    EXPECT_EQ(escapeSqlText(QString(QChar(0))), QStringLiteral(R"(\0)"));
}

TEST(SqlValues, ServerDateTimesReadBack)
{
    test::ProcessState state;
    const double now = nowDayCount();
    const double noon = toDayCount(QDateTime(QDate(2001, 5, 19), QTime(12, 0)));
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2001-05-19 12:00:00", noon},
        {"2001-05-19", toDayCount(QDate(2001, 5, 19))},
        {"0000-00-00 00:00:00", now},
        {"   ", now},
        {"2001-05-19 25:99:00", now},
        {"garbage text", now},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(sql_datetime_to_datetime(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(SqlValues, ServerNumbersFollowTheRegionalDecimalSeparator)
{
    test::ProcessState state;
    EXPECT_EQ(serverNumberText(QStringLiteral("12.5")), QStringLiteral("12.5"));
    RegionalSettings comma;
    comma.decimalSeparator = QLatin1Char(',');
    setRegionalSettings(comma);
    EXPECT_EQ(serverNumberText(QStringLiteral("12.5")), QStringLiteral("12,5"));
    // Only the first point is replaced: "1.5.5" becomes "1,5.5".
    EXPECT_EQ(serverNumberText(QStringLiteral("1.5.5")), QStringLiteral("1,5.5"));
}
