// The worked figures of the Nitrox and breathing time calculators, as the windows show them.
#include "calc/breathing_time.h"
#include "calc/nitrox_formulas.h"
#include "core/number_format.h"

#include <gtest/gtest.h>

namespace zaf::calc {
namespace {

// Produces the text the window would show: floatToText, then the trim to three decimals or five
// characters.
QString shown(double value)
{
    return trimNitroxText(floatToText(value));
}

struct DepthCase {
    double oxygen;
    bool metric;
    const char* maxDepth;
    const char* contingency;
};

TEST(NitroxCalculator, MaximumAndContingencyDepths)
{
    // Each row gives oxygen percent, metric flag, then the shown maximum and contingency depths.
    const DepthCase cases[] = {
        {32, false, "111.375", "132"},
        {32, true, "33.75", "40"},
        {21, false, "187", "218.428"}, // cut, not rounded, from 218.428571...
        {100, true, "4", "6"},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.oxygen);
        const auto depths = nitroxDepths(c.oxygen, c.metric);
        ASSERT_TRUE(depths);
        EXPECT_EQ(shown(depths->maxDepth), QLatin1String(c.maxDepth));
        EXPECT_EQ(shown(depths->contingencyDepth), QLatin1String(c.contingency));
    }
    // Zero percent oxygen yields nullopt rather than an unbounded depth.
    EXPECT_FALSE(nitroxDepths(0, false)) << "no oxygen has no depth limit to show";
}

struct AtDepthCase {
    double oxygen;
    double depth;
    bool metric;
    double minutes;
    const char* partialPressure;
    const char* ead;
    const char* exposure; ///< empty: the exposure box is emptied
};

TEST(NitroxCalculator, PartialPressureEquivalentDepthAndExposure)
{
    // The 21 percent row traces the exposure: 0.21 reads as index 2, limit 36, so 60 / 36 * 5 =
    // 8.333. The 100 percent row shows an index-20 limit of 0, which gives no value.
    const AtDepthCase cases[] = {
        {32, 100, false, 30, "1.289", "81.481", "16.666"}, // shown 1.289 → index 13, limit 9
        {32, 30, true, 30, "1.28", "24.430", "16.666"},
        {100, 33, false, 30, "2", "-33", ""}, // index 20: the table allows no time
        {21, 0, false, 60, "0.21", "0", "8.333"},
    };
    for (const AtDepthCase& c : cases) {
        SCOPED_TRACE(c.partialPressure);
        const auto atDepth = nitroxAtDepth(c.oxygen, c.depth, c.metric);
        ASSERT_TRUE(atDepth);
        const QString pp = shown(atDepth->partialPressure);
        EXPECT_EQ(pp, QLatin1String(c.partialPressure));
        EXPECT_EQ(shown(atDepth->equivalentAirDepth), QLatin1String(c.ead));
        // The exposure is fed the shown partial-pressure text, not the raw number, so the visible
        // rounding picks the limit index.
        const auto exposure = nitroxExposure(pp, c.minutes);
        EXPECT_EQ(exposure ? shown(*exposure) : QString(), QLatin1String(c.exposure));
    }
}

TEST(NitroxCalculator, ExposureBeyondTheTableIsEmpty)
{
    // "2.1" lies past the last of the 21 table entries, and "abc" does not parse; both give
    // nullopt.
    EXPECT_FALSE(nitroxExposure(QStringLiteral("2.1"), 10));
    EXPECT_FALSE(nitroxExposure(QStringLiteral("abc"), 10));
}

TEST(NitroxCalculator, TrimmingKeepsThreeDecimalsOrFiveCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"218.428571428571", "218.428"}, {"1.2", "1.2"}, {"123456", "12345"}, {"1.5E-7", "1.5E-"}, {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(trimNitroxText(QLatin1String(in)), QLatin1String(out)) << in;
}

TEST(NitroxCalculator, InputsThatStartNoComputation)
{
    // Each case is empty or begins with a character that orders before '0' (blank, minus, point,
    // plus); "x" orders after it.
    for (const char* text : {"", " 21", "-5", ".5", "+3"})
        EXPECT_TRUE(sortsBeforeZero(QLatin1String(text))) << '"' << text << '"';
    for (const char* text : {"0", "21", "x"})
        EXPECT_FALSE(sortsBeforeZero(QLatin1String(text))) << text;
}

TEST(BreathingCalculator, ShorterOfVolumeAndPressure)
{
    BreathingInputs in;
    in.sacPressure = 20;
    in.depth = 33;
    in.tankPressure = 3000;
    in.tankSize = 80;
    in.sacVolume = 0.7;
    // At 33 ft, 2 atmospheres: volume lasts 80 / (0.7 * 2) = 57.14 minutes, pressure 3000 / (20 *
    // 2) = 75; the shorter is shown.
    const auto minutes = breathingMinutes(in); // by volume 57.14..., by pressure 75
    ASSERT_TRUE(minutes);
    EXPECT_EQ(breathingTimeText(*minutes), QStringLiteral("57.142 minutes"));

    // Now 80 / (0.1 * 2) = 400 minutes, longer than the 75 from pressure.
    in.sacVolume = 0.1; // the volume now lasts far longer: the pressure decides
    EXPECT_DOUBLE_EQ(*breathingMinutes(in), 75);

    in.metric = true;
    in.depth = 10;
    // 10 m is also 2 atmospheres, so the metric result equals the imperial 75.
    EXPECT_DOUBLE_EQ(*breathingMinutes(in), 3000 / (20 * 2.0));
}

TEST(BreathingCalculator, ZeroConsumptionGivesNoResult)
{
    BreathingInputs in; // the window's first state: both consumptions 0
    in.tankPressure = 3000;
    in.tankSize = 80;
    // Either consumption at zero gives nullopt, as the second check shows with only the volume
    // still zero.
    EXPECT_FALSE(breathingMinutes(in));
    in.sacPressure = 20;
    EXPECT_FALSE(breathingMinutes(in)) << "the volume consumption is still 0";
}

} // namespace
} // namespace zaf::calc
