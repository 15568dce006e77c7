/*
 * Computes the Nitrox calculator's figures: the depths where a mix reaches 1.4 and 1.6 atmospheres
 * of oxygen, the partial pressure and equivalent air depth at a planned depth, and the share of
 * the oxygen time limit used. It also trims result texts for display. Each computation returns
 * nothing rather than an infinite or NaN value, so the caller can leave the result blank.
 */
#include "calc/nitrox_formulas.h"

#include "calc/oxygen.h"

#include <cmath>

namespace zaf::calc {
namespace {

/// Depth of water per atmosphere: 33 feet or 10 meters.
double waterPerAtmosphere(bool metric)
{
    return metric ? 10.0 : 33.0;
}

bool finite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

} // namespace

std::optional<NitroxDepths> nitroxDepths(double oxygenPercent, bool metric)
{
    const double fraction = oxygenPercent / 100;
    // A zero share would divide by zero below. A NaN percent is not caught by this test, but the
    // finite check further down catches it.
    if (fraction == 0)
        return std::nullopt;
    // Worked example: 32 percent in meters gives 1.4 × 10 / 0.32 − 10 = 33.75 m for the maximum
    // depth and 1.6 × 10 / 0.32 − 10 = 40 m for the contingency depth.
    const double water = waterPerAtmosphere(metric);
    // 1.4 and 1.6 atmospheres of oxygen, written as depth of water over the fraction.
    const NitroxDepths depths{1.4 * water / fraction - water, 1.6 * water / fraction - water};
    if (!finite(depths.maxDepth, depths.contingencyDepth))
        return std::nullopt;
    return depths;
}

std::optional<NitroxAtDepth> nitroxAtDepth(double oxygenPercent, double depth, bool metric)
{
    const double fraction = oxygenPercent / 100;
    const double water = waterPerAtmosphere(metric);
    // This is the absolute pressure in atmospheres, water plus the one atmosphere at the surface.
    // For example, 30 m gives (30 + 10) / 10 = 4.
    const double atmospheres = (depth + water) / water;
    // The second figure scales the depth by the mix's nitrogen share against the 0.79 nitrogen of
    // air. For 32 percent at 30 m: the partial pressure is 0.32 × 4 = 1.28, and the equivalent air
    // depth is 40 × 0.68 / 0.79 − 10 ≈ 24.43 m.
    const NitroxAtDepth result{fraction * atmospheres, (depth + water) * (1 - fraction) / 0.79 - water};
    if (!finite(result.partialPressure, result.equivalentAirDepth))
        return std::nullopt;
    return result;
}

std::optional<double> nitroxExposure(const QString& shownPartialPressure, double minutes)
{
    const std::optional<int> index = exposureIndex(shownPartialPressure);
    if (!index)
        return std::nullopt;
    const std::optional<double> exposure = oxygenExposure(minutes, *index);
    if (!exposure || !std::isfinite(*exposure))
        return std::nullopt;
    return exposure;
}

QString trimNitroxText(const QString& text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Examples: "33.7500" has its point at index 2 and keeps 6 characters, "33.750". "12345678"
    // has no point and keeps "12345".
    if (point >= 0)
        return text.left(point + 1 + 3);
    return text.left(5);
}

bool sortsBeforeZero(const QString& text)
{
    // This is a plain text comparison, so "", " 5", "-5" and ".5" all sort before "0", while "5"
    // does not.
    return text < QLatin1String("0");
}

} // namespace zaf::calc
