#include "store/rules/diver_totals.h"

#include "core/config_record.h"
#include "core/trace.h"
#include "core/units.h"
#include "store/rules/data_form.h"
#include "store/rules/dive_log_rules.h"
#include "store/engine/record_query.h"

#include <array>
#include <optional>

namespace zaf::store {
namespace {

const QString kTotals = QStringLiteral("TMain.Button1Click");

/// The ten latest values of a rate, newest first.
using History = std::array<double, 10>;

struct Totals {
    qint64 bottomTime = 0;
    double maxDepth = 0;
    int count = 0;
    History sac{};
    History volume{};
};

/// The average of the rated dives among the ten latest; 0 (no average yet) until the diver
/// has ten dives and the tenth latest of them has a rate.
double average(const History& history)
{
    int rated = 0;
    double sum = 0;
    for (double v : history) {
        sum += v;
        if (v > 0)
            ++rated;
    }
    if (rated > 1 && history.back() > 0)
        return sum / rated;
    return 0;
}

/// A depth in the diver's units: a dive kept in the other system is converted.
double inDiverUnits(double depth, const QString& diveFormat, const QString& diverFormat)
{
    if (diveFormat == diverFormat)
        return depth;
    return diveFormat == QLatin1String("1") ? meters2feet(depth) : feet2meters(depth);
}

/// What the log keeps added up per diver and unit system: the number of dives and their
/// bottom time. The file keeps these itself on every write, so a post never adds up the log.
const RecordQuery::RunningTotals& divesPerDiver()
{
    static const RecordQuery::RunningTotals totals{QStringLiteral("zaf_dives_per_diver"),
                                                   {QStringLiteral("DiverName"), QStringLiteral("Format")},
                                                   QStringLiteral("BottomTime")};
    return totals;
}

} // namespace

void ensureDiverTotalsIndex(Table& log)
{
    // The deepest dive of a diver in one unit system is the last entry of this index under
    // the two leading fields: a seek, however many dives there are.
    RecordQuery::ensureIndex(log, QStringLiteral("zaf_diver_totals"),
                             {QStringLiteral("DiverName"), QStringLiteral("Format"), QStringLiteral("MaximumDepth"),
                              QStringLiteral("BottomTime")});
    RecordQuery::ensureRunningTotals(log, divesPerDiver());
}

namespace {

/// The totals over every dive logged under the diver's name, whoever owns it, exactly as a
/// walk over those dives in key order would add them up. The count and the bottom time are
/// read from the totals the file keeps; the deepest dive and the ten latest rates are index
/// seeks. So a post costs the same with ten dives or fifty thousand.
Totals totalsOf(Table& log, const QString& diverName, const QString& diverFormat)
{
    using Column = RecordQuery::Column;
    const QString name = QStringLiteral("DiverName");
    const QString format = QStringLiteral("Format");
    Totals totals;
    const QVector<QVariantList> systems = RecordQuery::readRunningTotals(log, divesPerDiver(), {diverName});
    for (const QVariantList& row : systems) {
        totals.count += row[2].toInt();
        totals.bottomTime += row[3].toLongLong();
        const QString diveFormat = row[1].isValid() ? QString::number(row[1].toLongLong()) : QString();
        RecordQuery deepest(log, Filter::allOf({Filter::equals(name, diverName), Filter::equals(format, diveFormat)}));
        const QVariant depth = deepest.aggregate({{Column::Kind::Max, QStringLiteral("MaximumDepth")}}).value(0).value(0);
        if (!depth.isValid())
            continue;
        // Converting keeps the order of depths, so the deepest dive of a unit system,
        // converted, is the deepest of its dives converted.
        const double d = inDiverUnits(depth.toDouble(), diveFormat, diverFormat);
        if (d > totals.maxDepth)
            totals.maxDepth = d;
    }
    // The ten latest dives come back newest first, the order the histories keep.
    RecordQuery dives(log, Filter::equals(name, diverName));
    const QVector<QVariantList> latest = dives.lastRecords({QStringLiteral("SACRate"), QStringLiteral("ACFMRate")},
                                                           int(totals.sac.size()));
    for (int i = 0; i < latest.size(); ++i) {
        totals.sac[size_t(i)] = latest[i][0].toDouble();
        totals.volume[size_t(i)] = latest[i][1].toDouble();
    }
    return totals;
}

/// The value of a total as the record holds it, when it holds a usable one.
std::optional<double> remembered(Field& field)
{
    if (!notBeforeZero(field.asString()))
        return std::nullopt;
    return field.asFloat();
}

} // namespace

void diverTotals(TData_Form& data)
{
    TraceScope trace(kTotals);
    Table& divers = data.Divers_Table;
    if (!divers.isOpen() || !data.DiveLog_Table.isOpen())
        return;
    const ConfigRecord& cfg = config();
    const QString diverName = divers[fld::DiverName].asString();
    const bool ownRecord = divers[fld::OwnerName].asString() == cfg.userName ||
                           divers[fld::OwnerEmail].asString() == cfg.userEmail;
    if (!ownRecord || diverName.isEmpty())
        return;

    Field& bottomField = divers[fld::TotalBottomTime];
    Field& depthField = divers[fld::MaxDepth];
    Field& countField = divers[fld::NumberofDives];
    Field& sacField = divers[fld::SACRate];
    Field& volumeField = divers[fld::SACvol];
    Field& sentField = divers[fld::CopyOnServer];
    const std::optional<double> oldBottom = remembered(bottomField);
    const std::optional<double> oldDepth = remembered(depthField);
    const std::optional<double> oldCount = remembered(countField);
    const bool wasSent = !sentField.isNull() && sentField.asBoolean();

    const Totals totals = totalsOf(data.DiveLog_Table, diverName, divers[fld::Format].asString());

    divers.edit();
    bottomField.setAsInteger(totals.bottomTime);
    depthField.setAsFloat(totals.maxDepth);
    countField.setAsInteger(totals.count);
    bool unchanged = oldBottom == double(totals.bottomTime) && oldDepth == totals.maxDepth &&
                     oldCount == double(totals.count);
    // A new average is news for the server too, so it counts as a change like the totals.
    const std::pair<Field*, double> averages[] = {{&sacField, average(totals.sac)},
                                                  {&volumeField, average(totals.volume)}};
    for (const auto& [field, value] : averages) {
        if (value <= 0)
            continue;
        unchanged = unchanged && !field->isNull() && field->asFloat() == value;
        field->setAsFloat(value);
    }
    // The edit cleared the sent flag; totals that came out the same are no reason to resend.
    if (unchanged && wasSent)
        sentField.setAsBoolean(true);
    divers.post();
}

namespace {

/// The primary key of the current record of `table`.
QVariantList currentKey(Table& table)
{
    QVariantList key;
    for (const QString& field : table.layout().primaryKey)
        key.append(table.field(field).value());
    return key;
}

/// The record the totals are for: among the divers the user owns, the one of the user's own
/// name, else the first of them in key order. Found through a cursor of its own, so the
/// Divers page does not move (and its rules do not run) for the look-up.
std::optional<QVariantList> userDiverKey(Table& divers, const QString& user)
{
    Table cursor(QStringLiteral("user_diver"));
    openSecondCursor(cursor, divers);
    cursor.setFilter(Filter::equals(QStringLiteral("OwnerName"), user));
    if (!cursor.findKey({user}) && cursor.isEmpty())
        return std::nullopt;
    return currentKey(cursor);
}

} // namespace

void userDiverTotals(TData_Form& data)
{
    Table& divers = data.Divers_Table;
    if (!divers.isOpen())
        return;
    const QString user = config().userName;
    // Nobody logged in: there is no diver whose totals these would be.
    if (user.trimmed().isEmpty())
        return;
    // A bulk write brings the totals up to date once, at its end.
    if (data.inBulkWrite()) {
        data.totalsAtEnd();
        return;
    }
    // A pending edit is settled as any move would settle it; a filter (none is set for long)
    // gives way, as the whole table is where the user's diver is looked for.
    if (divers.isEditing())
        divers.modified() ? divers.post() : divers.cancel();
    if (!divers.filter().isEmpty())
        divers.clearFilter();
    const std::optional<QVariantList> target = userDiverKey(divers, user);
    if (!target)
        return;
    // The Divers page keeps showing the diver it showed; it moves only when the totals are
    // another diver's, and then comes back.
    const bool shown = divers.recNo() > 0;
    const QVariantList before = shown ? currentKey(divers) : QVariantList();
    const bool moved = before != *target;
    if (moved && !divers.findKey(*target))
        return;
    try {
        diverTotals(data);
    } catch (...) {
        if (divers.isEditing())
            divers.cancel();
        throw;
    }
    if (moved && shown)
        divers.findKey(before);
}

} // namespace zaf::store
