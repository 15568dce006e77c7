#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

namespace zaf::store {
class TData_Form;
}

namespace zaf::calc {

/// The depths in feet at or beyond which a dive is counted, one count each.
inline constexpr std::array<int, 6> kDepthThresholds = {20, 40, 60, 100, 120, 200};

/// What the statistics read of one dive log entry, each value as it is stored (an empty
/// field is an invalid QVariant): `DayTime`, `Format`, `BottomTime`, `AirPressureStart`,
/// `AirPressureEnd`, `MaximumDepth`.
struct DiveFigures {
    QString dayTime;
    QVariant format;
    QVariant bottomTime;
    QVariant pressureStart;
    QVariant pressureEnd;
    QVariant maximumDepth;
};

/// The figures of the Statistics page over a whole log.
struct LogStatistics {
    int totalDives = 0;
    qint64 totalMinutes = 0;
    qint64 longestDive = 0;
    qint64 pressureUsed = 0;          ///< start minus end, both systems summed as they stand
    qint64 minutesWithoutPressure = 0; ///< dive time of the dives that logged no pressure
    double deepestFeet = 0;
    std::array<int, 6> depthCounts{}; ///< by kDepthThresholds
    int nightDives = 0;

    /// Counts one entry. Values that cannot be read as the figure needs are left out of it.
    void add(const DiveFigures& dive);
    /// Pressure used per minute of the dives that logged pressures, truncated toward zero;
    /// nothing when no such minute was logged.
    std::optional<qint64> pressurePerMinute() const;
};

/// A stored value as the whole number its text would read as; nothing for an empty value,
/// one with decimals, or one outside the 32-bit range.
std::optional<qint64> wholeNumber(const QVariant& value);

/// A number's text cut (not rounded) after `decimals` digits behind the decimal point; a
/// text without a point stays whole.
QString cutDecimals(const QString& text, int decimals);

/// The unit system an undecided entry is given from the dive page's depth unit caption:
/// 1 for "Meters", 0 for "Feet" and anything else.
int formatFromDepthCaption(const QString& depthCaption);

/// The diver's average rates as the Statistics page shows them.
struct DiverAverages {
    QString sacRate;   ///< `SACRate`, cut after two decimals
    QString sacVolume; ///< `SACvol`, cut after four decimals
};

/// The statistics pass over the dive log as the login filter shows it: pending edits saved
/// first, entries of an undecided unit system given one (from `depthCaption`, through the
/// log's own post rule), then every figure read in one pass of the log's file. The pass
/// stops early, with what it has, when the cancel flag is set. No cursor of a page moves,
/// except to repair an undecided entry, after which the log returns to the entry it showed.
LogStatistics computeStatistics(store::TData_Form& data, const QString& depthCaption);

/// Brings the logged-in diver's totals up to date and returns the averages they store;
/// empty texts when the diver has no record.
DiverAverages userDiverAverages(store::TData_Form& data);

} // namespace zaf::calc
