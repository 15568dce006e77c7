#include "exchange/uddf_units.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>

namespace zaf::exchange {

using calc::Quantity;

namespace {

constexpr double ZeroCelsius = 273.15; // kelvin
constexpr double PascalPerBar = 100000;
constexpr double LitresPerCubicMetre = 1000;

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

/// The metric value in SI, and back.
double metricToSi(Quantity quantity, double value)
{
    switch (quantity) {
    case Quantity::Temperature: return value + ZeroCelsius;
    case Quantity::Pressure: return value * PascalPerBar;
    case Quantity::Volume: return value / LitresPerCubicMetre;
    case Quantity::Length:
    case Quantity::Weight: break;
    }
    return value;
}

double siToMetric(Quantity quantity, double value)
{
    switch (quantity) {
    case Quantity::Temperature: return value - ZeroCelsius;
    case Quantity::Pressure: return value / PascalPerBar;
    case Quantity::Volume: return value * LitresPerCubicMetre;
    case Quantity::Length:
    case Quantity::Weight: break;
    }
    return value;
}

/// Decimals an SI value keeps in the file: finer than any record's own rounding, so that a
/// value read back rounds to what was written.
int siDecimals(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Pressure: return 0;
    case Quantity::Volume: return 7;
    default: return 4;
    }
}

} // namespace

double toSi(Quantity quantity, double value, bool metric)
{
    const double inMetric = metric ? value : calc::toMetric(quantity, value);
    return roundTo(metricToSi(quantity, inMetric), siDecimals(quantity));
}

double fromSi(Quantity quantity, double value, bool metric)
{
    const double inMetric = siToMetric(quantity, value);
    const double inUnits = metric ? inMetric : calc::toImperial(quantity, inMetric);
    // Temperatures keep two decimals (a °F value through kelvin comes back as 78.00008).
    return roundTo(inUnits, quantity == Quantity::Temperature ? 2 : 4);
}

std::optional<double> toSi(Quantity quantity, const std::optional<double>& value, bool metric)
{
    return value ? std::optional<double>(toSi(quantity, *value, metric)) : std::nullopt;
}

std::optional<double> fromSi(Quantity quantity, const std::optional<double>& value, bool metric)
{
    return value ? std::optional<double>(fromSi(quantity, *value, metric)) : std::nullopt;
}

int wholeMinutes(double seconds)
{
    return int(std::lround(std::clamp(seconds, 0.0, 1e8) / 60));
}

} // namespace zaf::exchange
