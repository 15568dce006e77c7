#pragma once

#include <QString>
#include <optional>

namespace zaf::calc {

/// What the breathing time calculator is given: surface consumption as pressure and as
/// volume per minute, the depth, and one tank's available pressure and volume.
struct BreathingInputs {
    double sacPressure = 0;
    double depth = 0;
    double tankPressure = 0;
    double tankSize = 0;
    double sacVolume = 0;
    bool metric = false;
};

/// Minutes the tank lasts at depth: the shorter of what its volume and its pressure give
/// (the pressure's when equal). Nothing when either consumption is zero or the result is
/// no finite number.
std::optional<double> breathingMinutes(const BreathingInputs& in);

/// The result as shown: the first six characters of its general text and " minutes".
QString breathingTimeText(double minutes);

} // namespace zaf::calc
