// The Statistics page's figures over a real dive log file.
#include "calc/statistics.h"

#include "calc/dive_times.h"
#include "core/cancel_flag.h"
#include "dive_fixture.h"
#include "store/field_names.h"

namespace zaf::test {
namespace {

using calc::LogStatistics;

class StatisticsTest : public DiveFixture {
protected:
    LogStatistics compute(const QString& caption = QStringLiteral("Feet"))
    {
        return calc::computeStatistics(data, caption);
    }

    /// An entry written past the record rules, as an old log may hold it.
    void seedRaw(int number, Values values)
    {
        store::Table raw(QStringLiteral("raw"));
        store::openSecondCursor(raw, log());
        raw.append();
        raw[fld::DiverName].setAsString(QStringLiteral("Jo"));
        raw[fld::DiveNumber].setAsInteger(number);
        raw[fld::OwnerName].setAsString(QStringLiteral("Jo"));
        raw[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
        for (const auto& [name, value] : values)
            raw.field(QLatin1String(name)).setValue(value);
        raw.post();
    }
};

TEST_F(StatisticsTest, EmptyLogGivesZerosAndCreatesNothing)
{
    const LogStatistics s = compute();
    EXPECT_EQ(s.totalDives, 0);
    EXPECT_EQ(calc::durationText(int(s.totalMinutes)), QStringLiteral("0 days, 0 hrs, 0 min"));
    EXPECT_EQ(s.deepestFeet, 0);
    EXPECT_EQ(s.depthCounts, (std::array<int, 6>{}));
    EXPECT_FALSE(s.pressurePerMinute()) << "the per-minute box keeps its text";
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(StatisticsTest, FiguresOverMixedUnitsAndUnreadableValues)
{
    // 20 m is 65.6 ft: counted at 20, 40 and 60 feet, not at 100.
    addDive(1, {{"Format", 1}, {"MaximumDepth", 20.0}, {"BottomTime", 30}, {"DayTime", QStringLiteral("night")},
                {"AirPressureStart", 200.0}, {"AirPressureEnd", 50.0}});
    // A pressure with decimals is left out of the pressure figures entirely.
    addDive(2, {{"Format", 1}, {"MaximumDepth", 12.0}, {"BottomTime", 20}, {"DayTime", QStringLiteral("Day")},
                {"AirPressureStart", 206.84}, {"AirPressureEnd", 50.0}});
    // No start pressure logged: its 40 minutes do not dilute the rate per minute.
    addDive(3, {{"Format", 0}, {"MaximumDepth", 130.0}, {"BottomTime", 40}, {"DayTime", QStringLiteral("NIGHT")},
                {"AirPressureStart", 0.0}, {"AirPressureEnd", 0.0}});
    addDive(4, {{"Format", 0}, {"MaximumDepth", 19.9}, {"AirPressureStart", 3000.0}, {"AirPressureEnd", 500.0}});
    addDive(5, {{"Format", 0}, {"BottomTime", 50}, {"AirPressureStart", 3000.0}, {"AirPressureEnd", 1000.0}});
    // Another diver's entry is not in the diver's own log.
    addDive(1, {{"Format", 0}, {"MaximumDepth", 300.0}, {"BottomTime", 99}}, QStringLiteral("Al"));
    log().setFilter(store::Filter::equals(fld::OwnerName, QStringLiteral("Jo")));

    const LogStatistics s = compute();
    EXPECT_EQ(s.totalDives, 5);
    EXPECT_EQ(s.nightDives, 2) << "\"night\" counts in any case";
    EXPECT_EQ(s.totalMinutes, 140);
    EXPECT_EQ(s.longestDive, 50);
    EXPECT_EQ(s.pressureUsed, 150 + 2500 + 2000);
    EXPECT_EQ(s.minutesWithoutPressure, 40);
    // 4650 over the 100 minutes of the dives with pressures (dive 4 logged no time).
    EXPECT_EQ(s.pressurePerMinute(), 46);
    EXPECT_DOUBLE_EQ(s.deepestFeet, 130);
    EXPECT_EQ(s.depthCounts, (std::array<int, 6>{3, 2, 2, 1, 1, 0}));
}

TEST_F(StatisticsTest, UndecidedUnitsAreRepairedFromTheDepthCaption)
{
    seedRaw(1, {{"MaximumDepth", 20.0}, {"BottomTime", 10}});
    log().refresh();
    log().first();
    ASSERT_TRUE(log()[fld::Format].isNull());
    const LogStatistics s = compute(QStringLiteral("Meters"));
    EXPECT_EQ(s.depthCounts, (std::array<int, 6>{1, 1, 1, 0, 0, 0})) << "counted as 20 m";
    log().first();
    EXPECT_EQ(log()[fld::Format].asString(), QStringLiteral("1"));
}

TEST_F(StatisticsTest, CancelStopsThePass)
{
    addDive(1, {{"Format", 0}, {"BottomTime", 30}});
    setCancel(true);
    EXPECT_EQ(compute().totalDives, 0);
    setCancel(false);
}

TEST(StatisticsText, AveragesAreCutNotRounded)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"20.83333", 2, "20.83"}, {"0.604166", 4, "0.6041"}, {"21", 2, "21"}, {"1.5", 4, "1.5"},
    };
    for (const auto& [text, decimals, out] : cases)
        EXPECT_EQ(calc::cutDecimals(QLatin1String(text), decimals), QLatin1String(out)) << text;
}

TEST(StatisticsText, WholeNumbersOnly)
{
    EXPECT_EQ(calc::wholeNumber(QVariant(3000.0)), 3000);
    EXPECT_EQ(calc::wholeNumber(QVariant(-5)), -5);
    EXPECT_FALSE(calc::wholeNumber(QVariant(206.84)));
    EXPECT_FALSE(calc::wholeNumber(QVariant()));
    EXPECT_FALSE(calc::wholeNumber(QVariant(1e12))) << "beyond what the text converts to";
}

} // namespace
} // namespace zaf::test
