/*
 * Imports a dive exchange file into the logged-in diver's log. It first checks that the file opens
 * and that the diver has a Divers record, then reads the whole file. It plans the dives not
 * already stored, matching each by its stamp or by its start minute, and orders them by start
 * time. All stores run in one bulkWrite: sites the diver lacks, a DiveComputer record where the
 * dive yields one, and a log entry numbered after the diver's highest own dive number. An
 * ExchangeError or a Cancel press during the write lands in the catch blocks, and the diver is
 * told that nothing was imported.
 */
#include "exchange/uddf_import.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/ui.h"
#include "exchange/command_guards.h"
#include "exchange/exchange_error.h"
#include "exchange/uddf_dive_id.h"
#include "exchange/uddf_reader.h"
#include "exchange/uddf_records.h"
#include "store/engine/record_query.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"
#include "store/rules/dive_log_rules.h"
#include "store/rules/record_owner.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace zaf::exchange {

namespace fld = store::fld;

namespace {

// Progress, UI events and the cancel check run only after every 100th stored dive. With 250
// planned dives they run after dives 100 and 200, and not at the end.
constexpr int DivesBetweenEvents = 100;
/// Reasons told one by one before the rest are counted.
constexpr int ReasonsTold = 5;

// Thrown from storeDives inside the bulk write and caught in importUddfFile, which then returns a
// result marked refused.
struct Cancelled {};

/// A dive of the file that is to be stored, under its stamp.
struct Planned {
    // Points into the dives of the UddfLog given to plan, so it is valid only while that log
    // lives; read.log in importUddfFile outlives the plan.
    const UddfDive* dive;
    QString stamp;
};

/// The values of one field over the records that pass a filter.
QSet<QString> fieldValues(store::Table& of, const store::Filter& filter, store::FieldName field)
{
    store::Table cursor(QStringLiteral("uddf_import_values"));
    store::openSecondCursor(cursor, of);
    store::RecordQuery query(cursor, filter);
    auto rows = query.rows({field});
    QSet<QString> values;
    while (rows.next())
        values.insert(rows.value(0).toString().trimmed());
    // Records with a blank field add nothing, so a blank value never marks anything as stored.
    values.remove(QString());
    return values;
}

/// What tells a dive of the file stored already: its stamp among those of the diver's own
/// dives and of every DiveComputer record (a stamp names one dive, whoever downloaded it),
/// or its start, to the minute, among the diver's own dives (a dive this program wrote
/// without a stamp, or one another logbook wrote from the same computer).
struct StoredDives {
    QSet<QString> stamps;
    QSet<qint64> startMinutes;

    // Rounds to the nearest minute rather than truncating: a start of 10:00:29 gives minute 600,
    // while 10:00:31 gives minute 601.
    static qint64 minuteOf(double dayCount) { return std::llround(dayCount * 24 * 60); }
};

StoredDives storedDives(store::TData_Form& data)
{
    StoredDives stored;
    // Own dives' stamps are joined with the stamps of every DiveComputer record, unfiltered.
    stored.stamps = fieldValues(data.DiveLog_Table, store::ownDivesFilter(), fld::DiveStamp)
                        .unite(fieldValues(data.DiveComputer_Table, store::Filter(), fld::DiveStamp));
    store::Table log(QStringLiteral("uddf_import_starts"));
    store::openSecondCursor(log, data.DiveLog_Table);
    store::RecordQuery query(log, store::ownDivesFilter());
    auto rows = query.rows({fld::StartTime});
    while (rows.next())
        if (rows.value(0).isValid())
            stored.startMinutes.insert(StoredDives::minuteOf(rows.value(0).toDouble()));
    return stored;
}

QSet<QString> ownSiteNames(store::TData_Form& data)
{
    const ConfigRecord& cfg = config();
    // A site counts as the diver's own only when both the owner name and the owner email equal the
    // configured user's.
    const store::Filter own = store::Filter::allOf(
        {store::Filter::equals(fld::OwnerName, cfg.userName), store::Filter::equals(fld::OwnerEmail, cfg.userEmail)});
    return fieldValues(data.DiveSite_Table, own, fld::DiveSite);
}

qint64 lastOwnNumber(store::TData_Form& data)
{
    store::Table log(QStringLiteral("uddf_import_numbers"));
    store::openSecondCursor(log, data.DiveLog_Table);
    store::RecordQuery query(log, store::ownDivesFilter());
    const QVector<QVariantList> rows = query.aggregate({{store::RecordQuery::Column::Kind::Max, fld::DiveNumber}});
    // Gives 0 when there are no own dives or when the maximum is not positive. If the last dive is
    // 57, the first imported dive becomes 58.
    return rows.isEmpty() ? 0 : std::max<qint64>(0, rows.first().value(0).toLongLong());
}

bool diverHasRecord(store::TData_Form& data)
{
    store::Table divers(QStringLiteral("uddf_import_divers"));
    store::openSecondCursor(divers, data.Divers_Table);
    return divers.locate({fld::DiverName.toString()}, {config().userName});
}

/// The dives of the file not stored before, in order of start time; counts the others.
QVector<Planned> plan(const UddfLog& log, StoredDives stored, int& already)
{
    QVector<Planned> planned;
    for (const UddfDive& dive : log.dives) {
        const QString stamp = diveStampOf(dive.id, dive.start);
        const qint64 minute = StoredDives::minuteOf(toDayCount(dive.start));
        if (stored.stamps.contains(stamp) || stored.startMinutes.contains(minute)) {
            ++already;
            continue;
        }
        stored.stamps.insert(stamp);
        stored.startMinutes.insert(minute);
        planned.append({&dive, stamp});
    }
    // Duplicates are resolved in file order, so the first copy in the file is kept. The sort by
    // start comes afterwards, so dive numbers follow start time.
    std::stable_sort(planned.begin(), planned.end(),
                     [](const Planned& a, const Planned& b) { return a.dive->start < b.dive->start; });
    return planned;
}

/// What was left out of the file, one line a kind.
QStringList leftOut(const UddfRead& read, int extraTanks, int extraBuddies)
{
    QStringList lines;
    if (!read.skippedDives.isEmpty()) {
        // Lists at most five reasons and counts the rest: with 8 skipped dives, 5 reasons are
        // shown, then "3 more".
        QStringList told = read.skippedDives.mid(0, ReasonsTold);
        if (read.skippedDives.size() > ReasonsTold)
            told.append(QStringLiteral("%1 more").arg(read.skippedDives.size() - ReasonsTold));
        lines.append(QStringLiteral("%1 dives were skipped: %2.").arg(read.skippedDives.size()).arg(told.join(QStringLiteral("; "))));
    }
    if (read.badValues > 0)
        lines.append(QStringLiteral("%1 values that are no numbers or out of range were left out (the first: %2).")
                         .arg(read.badValues)
                         .arg(read.firstBadValue));
    if (extraTanks > 0)
        lines.append(QStringLiteral("%1 dives had more than %2 tanks; the log keeps the first %2.").arg(extraTanks).arg(EntryTanks));
    if (extraBuddies > 0)
        lines.append(QStringLiteral("%1 dives had more than %2 buddies; the log keeps the first %2.").arg(extraBuddies).arg(EntryBuddies));
    if (!read.passedOver.isEmpty())
        lines.append(QStringLiteral("Not kept from the file: %1.").arg(read.passedOver.join(QStringLiteral(", "))));
    return lines;
}

/// Stores the planned dives and the sites they need; throws ExchangeError when a record is
/// refused, which takes back the whole bulk write.
void storeDives(store::TData_Form& data, const QVector<Planned>& planned, const UddfLog& log, bool metric,
                UddfImportResult& result, const ProgressFn& progress)
{
    const UddfReferences refs(log);
    // Site names are compared by their first 40 characters, both here and when adding, so two long
    // names sharing those characters count as one site.
    QSet<QString> sites = ownSiteNames(data);
    qint64 number = lastOwnNumber(data);
    TableViewGuard logView(data.DiveLog_Table);
    for (int i = 0; i < planned.size(); ++i) {
        const Planned& p = planned[i];
        const UddfDiveRecords records(*p.dive, refs, metric);
        const UddfSite* site = refs.siteOf(*p.dive);
        if (site && !site->name.isEmpty() && !sites.contains(site->name.left(40))) {
            if (!appendRecordWith(data.DiveSite_Table, siteRecord(*site)))
                throw ExchangeError(QStringLiteral("The dive site \"%1\" could not be stored.").arg(site->name));
            // Recording the new name keeps later dives at the same site from adding it again.
            sites.insert(site->name.left(40));
            ++result.sitesAdded;
        }
        // Incremented before both records, so the profile and the log entry carry the same number.
        ++number;
        // When computerRecord yields nothing, only the log entry is stored.
        if (const std::optional<FieldValues> computer = records.computerRecord(number, p.stamp))
            if (!appendRecordWith(data.DiveComputer_Table, *computer))
                throw ExchangeError(QStringLiteral("The profile of dive \"%1\" could not be stored.").arg(p.dive->id));
        if (!appendImportedDive(data.DiveLog_Table, records.entry(number, p.stamp)))
            throw ExchangeError(QStringLiteral("Dive \"%1\" could not be stored as dive %2.").arg(p.dive->id).arg(number));
        ++result.imported;
        if ((i + 1) % DivesBetweenEvents != 0)
            continue;
        // Maps the stored dives onto 10 to 100 percent: with 400 planned dives, after 200 it
        // reports 10 + 200*90/400 = 55.
        if (progress)
            progress(10 + (i + 1) * 90 / int(planned.size()));
        // Lets a Cancel press be handled; it is checked right after.
        ui().processEvents();
        if (cancelRequested())
            throw Cancelled();
    }
}

UddfImportResult refuse(const QString& why)
{
    ui().message(why + QStringLiteral("\rNothing was imported."), MessageKind::Error);
    UddfImportResult refused;
    refused.refused = true;
    return refused;
}

} // namespace

UddfImportResult importUddfFile(store::TData_Form& data, const QString& fileName, const ProgressFn& progress)
{
    // Clears any earlier Cancel, so it cannot end this import.
    setCancel(false);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("The UDDF file %1 cannot be read: %2").arg(fileName, file.errorString()));
    if (!diverHasRecord(data))
        return refuse(QStringLiteral("The dives cannot be imported: %1 has no record on the Divers page yet.").arg(config().userName));
    BusyCursor busy;
    UddfImportResult result;
    try {
        const UddfRead read = readUddf(file, fileName);
        if (progress)
            progress(10);
        // Counted over every dive in the file, including those already in the log.
        int extraTanks = 0, extraBuddies = 0;
        const UddfReferences refs(read.log);
        for (const UddfDive& dive : read.log.dives) {
            extraTanks += dive.tanks.size() > EntryTanks ? 1 : 0;
            extraBuddies += refs.buddiesOf(dive).size() > EntryBuddies ? 1 : 0;
        }
        // plan fills result.alreadyImported.
        const QVector<Planned> planned = plan(read.log, storedDives(data), result.alreadyImported);
        // Only a format value of 1 means metric; every other value stores imperial units.
        const bool metric = store::loggedInDiverFormat(data) == 1;
        data.bulkWrite([&] { storeDives(data, planned, read.log, metric, result, progress); });

        QStringList lines = {QStringLiteral("%1 dives imported from %2.").arg(result.imported).arg(fileName)};
        if (result.alreadyImported > 0)
            lines.append(QStringLiteral("%1 dives were in the log already.").arg(result.alreadyImported));
        if (result.sitesAdded > 0)
            lines.append(QStringLiteral("%1 dive sites added.").arg(result.sitesAdded));
        lines += leftOut(read, extraTanks, extraBuddies);
        ui().message(lines.join(QLatin1Char('\r')), MessageKind::Information);
    } catch (const ExchangeError& e) {
        return refuse(e.message());
    } catch (const Cancelled&) {
        ui().message(QStringLiteral("The import was cancelled. Nothing was imported."), MessageKind::Warning);
        UddfImportResult cancelled;
        cancelled.refused = true;
        return cancelled;
    }
    if (progress)
        progress(100);
    // Reached only on success, since refusals and cancels return earlier.
    if (const QString said = uddfImportStatus(result); !said.isEmpty())
        ui().setStatus(said);
    return result;
}

QString uddfImportStatus(const UddfImportResult& result)
{
    // Empty after a refusal, because the diver was already told in a message.
    if (result.refused)
        return {};
    if (result.imported > 0)
        return QStringLiteral("%1 dives imported.").arg(result.imported);
    return QStringLiteral("No new dives imported.");
}

} // namespace zaf::exchange
