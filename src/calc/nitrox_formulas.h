#pragma once

#include <QString>
#include <optional>

namespace zaf::calc {

/// The depths at which a mix reaches an oxygen partial pressure of 1.4 (the maximum) and
/// 1.6 atmospheres (the contingency), in feet or meters.
struct NitroxDepths {
    double maxDepth = 0;
    double contingencyDepth = 0;
};
/// Nothing when the oxygen share is zero or the result is no finite number.
std::optional<NitroxDepths> nitroxDepths(double oxygenPercent, bool metric);

/// A mix at a planned depth: its oxygen partial pressure and its equivalent air depth.
struct NitroxAtDepth {
    double partialPressure = 0;
    double equivalentAirDepth = 0;
};
/// Nothing when the result is no finite number.
std::optional<NitroxAtDepth> nitroxAtDepth(double oxygenPercent, double depth, bool metric);

/// The share in percent of the oxygen time limit used by `minutes` at the partial pressure
/// shown; nothing for a partial pressure text that is no number, outside the limit table,
/// or where the table allows no time at all.
std::optional<double> nitroxExposure(const QString& shownPartialPressure, double minutes);

/// How the Nitrox calculator shows a result: with a point at position p (from 1) only the
/// first p + 3 characters stay (three decimals, cut not rounded), otherwise the first five.
QString trimNitroxText(const QString& text);

/// Whether an input text sorts before "0" (empty, or starting with a blank, a sign or a
/// point): such a text starts no computation.
bool sortsBeforeZero(const QString& text);

} // namespace zaf::calc
