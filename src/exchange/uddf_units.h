#pragma once

#include "calc/unit_conversion.h"

#include <optional>

namespace zaf::exchange {

// The dive exchange format measures in SI units (metres, kelvin, pascal, cubic metres,
// kilograms); a record measures in its own unit system, metric or imperial.

/// A record's value (`metric`: m, °C, bar, l, kg; otherwise ft, °F, psi, cu ft, lb) in SI.
double toSi(calc::Quantity quantity, double value, bool metric);
/// An SI value in a record's units, rounded to what a record keeps.
double fromSi(calc::Quantity quantity, double value, bool metric);

/// The same for values that may be missing.
std::optional<double> toSi(calc::Quantity quantity, const std::optional<double>& value, bool metric);
std::optional<double> fromSi(calc::Quantity quantity, const std::optional<double>& value, bool metric);

/// Seconds to whole minutes, as records keep times.
int wholeMinutes(double seconds);

} // namespace zaf::exchange
