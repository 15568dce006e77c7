/*
 * Gathers the Statistics page figures from the dive log and reads the logged-in diver's averages.
 * computeStatistics saves pending edits, reads the filtered log rows in one query pass and feeds
 * each row to LogStatistics::add. After the pass it posts a unit system into every row whose
 * Format was undecided. numberOf and wholeNumber turn an unreadable field into nothing, so add
 * leaves out only the figure that field feeds. userDiverAverages refreshes the diver totals first,
 * then reads two stored averages through a separate filtered cursor.
 */
#include "calc/statistics.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "store/rules/data_form.h"
#include "store/rules/diver_totals.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "store/engine/record_query.h"

#include <QVector>
#include <cmath>
#include <limits>

namespace zaf::calc {



namespace {

// Dividing meters by this factor gives feet: 30 m / 0.3048 ≈ 98.4 ft. Such a dive counts at the
// 20, 40 and 60 ft thresholds but not at 100.
constexpr double kFeetPerMeterFactor = 0.3048;

/// The unit system of a stored `Format`: 0 or 1, nothing when undecided.
std::optional<int> decidedFormat(const QVariant& format)
{
    if (!format.isValid())
        return std::nullopt;
    bool ok = false;
    const qint64 value = format.toLongLong(&ok);
    if (!ok || (value != 0 && value != 1))
        return std::nullopt;
    return int(value);
}

std::optional<double> numberOf(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A text that is no number, and an infinity or NaN, both count as unreadable.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

std::optional<qint64> wholeNumber(const QVariant& value)
{
    const std::optional<double> number = numberOf(value);
    // A value like 12.5 fails the truncation test and gives nothing; 45 passes.
    if (!number || std::trunc(*number) != *number)
        return std::nullopt;
    // The check is made on the double before the conversion, so a value outside the 32-bit range
    // is refused and never cast.
    if (*number < double(std::numeric_limits<qint32>::min()) || *number > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(*number);
}

void LogStatistics::add(const DiveFigures& dive)
{
    // The match ignores case, so "night" and "Night" both count.
    if (dive.dayTime.toUpper() == QLatin1String("NIGHT"))
        ++nightDives;
    // Every entry counts as a dive, even when none of its other fields can be read.
    ++totalDives;

    const std::optional<qint64> minutes = wholeNumber(dive.bottomTime);
    if (minutes) {
        totalMinutes += *minutes;
        longestDive = std::max(longestDive, *minutes);
    }

    const std::optional<qint64> start = wholeNumber(dive.pressureStart);
    const std::optional<qint64> end = wholeNumber(dive.pressureEnd);
    // Pressure needs both values. A start below 100 still adds its difference to pressureUsed, but
    // its minutes are kept out of the divisor.
    if (start && end) {
        pressureUsed += *start - *end;
        // A dive without a logged start pressure would only dilute the rate per minute.
        if (*start < 100)
            minutesWithoutPressure += minutes.value_or(0);
    }

    const std::optional<int> format = decidedFormat(dive.format);
    const std::optional<double> depth = numberOf(dive.maximumDepth);
    // Depth figures need a decided unit system. computeStatistics gives undecided rows one before
    // calling add, so here only a depth that is no number drops out.
    if (!format || !depth)
        return;
    // Format 1 is stored in meters and is converted to feet. Format 0 is already in feet.
    const double feet = *format == 1 ? *depth / kFeetPerMeterFactor : *depth;
    deepestFeet = std::max(deepestFeet, feet);
    // The thresholds are cumulative: a 130 ft dive increments the 20, 40, 60, 100 and 120 counts.
    for (std::size_t i = 0; i < kDepthThresholds.size(); ++i)
        if (feet >= kDepthThresholds[i])
            ++depthCounts[i];
}

std::optional<qint64> LogStatistics::pressurePerMinute() const
{
    const qint64 minutes = totalMinutes - minutesWithoutPressure;
    if (minutes == 0)
        return std::nullopt;
    // This is integer division. For example, 3000 used over 45 minutes gives 66.
    return pressureUsed / minutes;
}

QString cutDecimals(const QString& text, int decimals)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text;
    // Example: "12.34567" with 2 decimals keeps "12.34", which is cut, not rounded.
    return text.left(point + 1 + decimals);
}

int formatFromDepthCaption(const QString& depthCaption)
{
    // The comparison is exact and case-sensitive: "meters" gives 0.
    return depthCaption == QLatin1String("Meters") ? 1 : 0;
}

namespace {

/// Gives undecided entries their unit system through the log itself, so that its post rule
/// stamps them as any edit would; the log then shows the entry it showed before. A refused
/// post is let go: the entry stays as it was.
void repairFormats(store::Table& log, const QVector<QVariantList>& keys, int format)
{
    // With no keys, the log's cursor is never touched.
    if (keys.isEmpty())
        return;
    const QStringList keyFields = log.layout().primaryKey;
    QVariantList shown;
    // The key of the entry shown now is recorded so that it can be found again after the repairs
    // move the cursor.
    if (!log.isEmpty())
        for (const QString& field : keyFields)
            shown.append(log.field(field).value());
    for (const QVariantList& key : keys) {
        try {
            // A key that no longer finds an entry is skipped.
            if (!log.findKey(key))
                continue;
            log.edit();
            log[fld::Format].setAsInteger(format);
            log.post();
        } catch (const store::DatabaseError&) {
            // After a refused post, the edit is cancelled so that the log is not left in edit mode
            // for the next key or for the page.
            if (log.isEditing())
                log.cancel();
        }
    }
    if (!shown.isEmpty())
        log.findKey(shown);
}

} // namespace

LogStatistics computeStatistics(store::TData_Form& data, const QString& depthCaption)
{
    // Saving first means the query reads the values the diver just entered.
    data.Commit_Changes();
    store::Table& log = data.DiveLog_Table;
    LogStatistics figures;
    // A closed log gives all-zero figures and repairs nothing.
    if (!log.isOpen())
        return figures;

    const int repairedFormat = formatFromDepthCaption(depthCaption);
    const QStringList keyFields = log.layout().primaryKey;
    QStringList columns = {fld::DayTime, fld::Format, fld::BottomTime, fld::AirPressureStart,
                           fld::AirPressureEnd, fld::MaximumDepth};
    // The key fields follow the six figure columns, so v.mid(6) below is exactly the entry's key.
    columns += keyFields;
    QVector<QVariantList> undecided;
    {
        // The rows the login filter shows, read in one pass of the file: the page's cursor
        // stays where it is and no rule runs for a mere read.
        store::RecordQuery query(log, log.filter());
        store::RecordQuery::RowReader rows = query.rows(columns);
        // The cancel flag is checked before each row. A cancelled pass still repairs the undecided
        // rows it collected.
        while (!cancelRequested() && rows.next()) {
            const QVariantList& v = rows.values();
            // The indexes follow the column order listed above.
            DiveFigures dive{v[0].toString(), v[1], v[2], v[3], v[4], v[5]};
            if (!decidedFormat(dive.format)) {
                undecided.append(v.mid(6));
                // This pass already counts the row's depth in the repaired unit system. The stored
                // value changes only after the query ends.
                dive.format = repairedFormat;
            }
            figures.add(dive);
        }
    }
    // The repair runs after the query's scope has closed, so its posts do not overlap the read.
    repairFormats(log, undecided, repairedFormat);
    return figures;
}

DiverAverages userDiverAverages(store::TData_Form& data)
{
    // The totals are updated first so that the averages read below are current.
    store::userDiverTotals(data);
    store::Table& divers = data.Divers_Table;
    DiverAverages averages;
    const QString user = config().userName;
    // With no user name, empty texts are returned.
    if (!divers.isOpen() || user.trimmed().isEmpty())
        return averages;
    store::Table cursor(QStringLiteral("statistics_diver"));
    store::openSecondCursor(cursor, divers);
    cursor.setFilter(store::Filter::equals(fld::OwnerName, user));
    // The function gives up only when the key is not found and the filter leaves no record.
    // Otherwise the cursor's current record supplies the values.
    if (!cursor.findKey({user}) && cursor.isEmpty())
        return averages;
    averages.sacRate = cutDecimals(cursor[fld::SACRate].asString(), 2);
    averages.sacVolume = cutDecimals(cursor[fld::SACvol].asString(), 4);
    return averages;
}

} // namespace zaf::calc
