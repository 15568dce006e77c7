#include "calc/breathing_time.h"

#include "core/number_format.h"

#include <cmath>

namespace zaf::calc {

std::optional<double> breathingMinutes(const BreathingInputs& in)
{
    const double water = in.metric ? 10.0 : 33.0;
    const double volumeRate = (in.depth + water) * in.sacVolume / water;
    const double pressureRate = (in.depth + water) * in.sacPressure / water;
    // Both rates divide: a zero one (the window's first state) gives no result at all.
    if (volumeRate == 0 || pressureRate == 0)
        return std::nullopt;
    const double byVolume = in.tankSize / volumeRate;
    const double byPressure = in.tankPressure / pressureRate;
    if (!std::isfinite(byVolume) || !std::isfinite(byPressure))
        return std::nullopt;
    return byVolume < byPressure ? byVolume : byPressure;
}

QString breathingTimeText(double minutes)
{
    return floatToText(minutes).left(6) + QStringLiteral(" minutes");
}

} // namespace zaf::calc
