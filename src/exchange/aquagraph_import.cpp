/*
 * Imports AquaLand Graph files as dive computer records and, when the logged-in diver has a record
 * on the Divers page, as dive log entries too. readFiles parses every file first and fills the
 * first half of the progress, so an unreadable file or a cancel stops the import before any write
 * starts. One bulk write then stores each dive through storeDive, filling the second half, and
 * numbers the new entries with numberNewDives. A cancel during the bulk write throws Cancelled out
 * of it, and the diver is told nothing was imported. aquaGraphImportStatus turns the counts into
 * the status line.
 */
#include "exchange/aquagraph_import.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/trace.h"
#include "core/ui.h"
#include "exchange/command_guards.h"
#include "exchange/exchange_error.h"
#include "exchange/foreign_text.h"
#include "exchange/record_append.h"
#include "exchange/wgm_file.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/rules/record_owner.h"

#include <QFile>

namespace zaf::exchange {

namespace fld = store::fld;
using store::Table;

namespace {

// The procedure name every trace message of this import is written under.
const QString kTrace = QStringLiteral("TMain.ImportAquaGraphLogs1Click");

// A parsed dive with the DiveStamp taken from its file's path, which both its dive computer record
// and its dive log entry get.
struct ChosenDive {
    QString stamp;
    WgmDive dive;
};

/// Thrown inside the bulk write when the user pressed Cancel.
struct Cancelled {};

/// Reads every chosen file; throws ExchangeError for the first that cannot be imported.
QVector<ChosenDive> readFiles(const QStringList& files, const ProgressFn& progress)
{
    QVector<ChosenDive> dives;
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        // Blank names are skipped without opening a file or moving the progress.
        if (path.trimmed().isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ExchangeError(QStringLiteral("The AquaLand Graph file %1 cannot be read: %2").arg(path, file.errorString()));
        dives.append({wgmDiveStamp(path), parseWgm(decodeForeignText(file.readAll()), path)});
        // Reading fills 0 … 50: with 4 files, the second gives 2 * 50 / 4 = 25.
        if (progress)
            progress((i + 1) * 50 / int(files.size()));
        ui().processEvents();
        // Checked after processEvents so a Cancel press can arrive; throwing keeps
        // importAquaGraphFiles from storing a partial list.
        if (cancelRequested())
            throw Cancelled();
    }
    return dives;
}

/// The logged-in diver has a record on the Divers page.
bool diverHasRecord(store::TData_Form& data)
{
    // Searched by the configured user name as its key.
    Table divers(QStringLiteral("aquagraph_divers"));
    openSecondCursor(divers, data.Divers_Table);
    return divers.findKey({config().userName});
}

/// The warmest temperature sample above 0, in °F or °C; none without samples.
QVariant warmestWater(const WgmDive& dive)
{
    // -100 marks no sample found; samples of 0 or below are ignored, so a dive with only those
    // gives none.
    double warmest = -100;
    for (double sample : dive.temperatureSamples)
        if (sample > 0)
            warmest = std::max(warmest, sample);
    if (warmest == -100)
        return {};
    // Metric samples are divided by 10, so 245 gives 24.5; imperial ones are used as they are.
    return dive.metric() ? warmest / 10 : warmest;
}

/// Stores one dive; false when it was stored before (its dive computer record exists).
bool storeDive(store::TData_Form& data, const ChosenDive& chosen, bool& diverKnown)
{
    const WgmDive& dive = chosen.dive;
    const double start = toDayCount(QDateTime(dive.date, dive.start));
    const double end = toDayCount(QDateTime(dive.date, dive.end));
    write_debug_message(kTrace, QStringLiteral("finished import - inserting divecomputer record"));
    ui().setStatus(QStringLiteral("Adding Record to Database"));
    // The owner fields and the rest come from the table's new-record rule.
    const bool stored = appendRecordWith(data.DiveComputer_Table, {
        {fld::DiveStamp, chosen.stamp},
        {fld::ComputerType, qint64(1)},
        {fld::Format, dive.unitCode},
        {fld::DiveNumber, qint64(dive.diveNumber)},
        {fld::StartTime, start},
        {fld::EndTime, end},
        {fld::SurfaceInterval, qint64(dive.surfaceInterval)},
        {fld::MaxDepth, dive.maximumDepth},
        {fld::MinTemp, dive.minimumTemperature},
        {fld::AvgDepth, dive.averageDepth},
        {fld::DiveTime, qint64(dive.diveTime)},
        {fld::DepthLog, WgmDive::profileText(dive.depthSamples)},
        {fld::TempLog, WgmDive::profileText(dive.temperatureSamples)},
    });
    // A failed append only changes the status: the diver check below still runs, so the caller
    // learns whether to go on.
    if (!stored)
        ui().setStatus(QStringLiteral("DataBase error."));
    write_debug_message(kTrace, QStringLiteral("posted divecomputer record"));

    // The caller stops its loop when this is false, so without a Divers record no later dive is
    // stored either.
    diverKnown = diverHasRecord(data);
    if (!diverKnown || !stored)
        return false;
    const ConfigRecord& cfg = config();
    // The entry gets DiveNumber 0; numberNewDives later replaces it with the next free number.
    FieldValues entry = {
        {fld::DiverName, cfg.userName},
        {fld::DiveNumber, qint64(0)},
        {fld::StartTime, start},
        {fld::EndTime, end},
        {fld::Location, dive.location},
        {fld::DiveSite, QString()},
        {fld::OwnerName, cfg.userName},
        {fld::OwnerEmail, cfg.userEmail},
        {fld::Format, qint64(dive.metric() ? 1 : 0)},
        {fld::MaximumDepth, dive.maximumDepth},
        {fld::TemperatureWaterMin, dive.minimumTemperature},
        {fld::TemperatureWaterMax, warmestWater(dive)},
        {fld::AverageDepth, dive.averageDepth},
        {fld::SurfaceInterval, qint64(dive.surfaceInterval)},
        {fld::BottomTime, qint64(dive.diveTime)},
        {fld::DiveStamp, chosen.stamp},
        {fld::DiveBuddy1, dive.buddy},
        {fld::Comments, dive.comments()},
        {fld::Weather, dive.weather},
    };
    // Without an air temperature in the file the field is left to the table's new-record rule.
    if (dive.airTemperature)
        entry.append({fld::TemperatureAir, *dive.airTemperature});
    // A false return here is counted as already imported by the caller, since diverKnown is true.
    if (!appendImportedDive(data.DiveLog_Table, entry))
        return false;
    write_debug_message(kTrace, QStringLiteral("finished post"));
    return true;
}

/// Gives the diver's entries numbered 0 the numbers after the diver's last dive, in the
/// log's order (so by start time). Writes go through the dive log's own table object, so
/// its record rules run; a renumbering that fails stops there.
void numberNewDives(store::TData_Form& data)
{
    write_debug_message(kTrace, QStringLiteral("start 0 sort"));
    Table own(QStringLiteral("aquagraph_numbering"));
    openSecondCursor(own, data.DiveLog_Table);
    own.setFilter(store::ownDivesFilter());
    own.last();
    // next starts at the last own dive's number, 0 when the diver has none or it is negative.
    qint64 next = own.isEmpty() ? 0 : std::max<qint64>(0, own[fld::DiveNumber].value().toLongLong());

    // The keys of the entries numbered 0 are gathered before any edit, as each edit changes the
    // field this filter selects on.
    own.setFilter(store::Filter::allOf({store::ownDivesFilter(), store::Filter::equals(fld::DiveNumber, QStringLiteral("0"))}));
    QVector<QVariantList> keys;
    const int keyFields = int(own.definition().primaryKey.size());
    for (own.first(); !own.eof(); own.next()) {
        QVariantList key;
        for (int i = 0; i < keyFields; ++i)
            key.append(own.field(i).value());
        keys.append(key);
    }

    Table& log = data.DiveLog_Table;
    TableViewGuard view(log);
    for (const QVariantList& key : keys) {
        // A key no longer found or a cancel ends the renumbering; entries numbered so far keep
        // their numbers.
        if (cancelRequested() || !log.findKey(key))
            break;
        try {
            log.edit();
            // With the last dive numbered 41 and three new entries, they get 42, 43 and 44 in the
            // filter's order.
            log[fld::DiveNumber].setAsInteger(++next);
            log.post();
        } catch (const store::DatabaseError&) {
            // Drops the failed edit; the entries not yet reached stay at 0.
            log.cancel();
            break;
        }
    }
    write_debug_message(kTrace, QStringLiteral("finished 0 sort"));
}

} // namespace

AquaGraphImportResult importAquaGraphFiles(store::TData_Form& data, const QStringList& files, const ProgressFn& progress)
{
    setCancel(false);
    AquaGraphImportResult result;
    try {
        const QVector<ChosenDive> dives = readFiles(files, progress);
        BusyCursor busy;
        data.bulkWrite([&] {
            // Starts true so the first dive is tried; storeDive sets it for each dive after.
            bool diverKnown = true;
            for (int i = 0; i < dives.size() && diverKnown; ++i) {
                if (storeDive(data, dives[i], diverKnown))
                    ++result.imported;
                else if (diverKnown)
                    ++result.alreadyImported;
                if (progress)
                    progress(50 + (i + 1) * 50 / int(dives.size()));
                ui().processEvents();
                if (cancelRequested())
                    throw Cancelled();
            }
            // Numbering runs only when the last dive tried found the diver's record.
            if (diverKnown)
                numberNewDives(data);
        });
    } catch (const ExchangeError& e) {
        ui().message(e.message() + QStringLiteral("\rNothing was imported."), MessageKind::Error);
        // An unreadable file and a cancel end alike: the diver is told why, and the counts are
        // zero.
        return AquaGraphImportResult{0, 0, true};
    } catch (const Cancelled&) {
        ui().message(QStringLiteral("The import was cancelled. Nothing was imported."), MessageKind::Warning);
        return AquaGraphImportResult{0, 0, true};
    }
    if (const QString said = aquaGraphImportStatus(result); !said.isEmpty())
        ui().setStatus(said);
    return result;
}

// Imported dives take precedence: 2 imported and 3 already imported give "2 dives imported."; with
// neither the text is empty and the status line is left as it was.
QString aquaGraphImportStatus(const AquaGraphImportResult& result)
{
    // Files stored before are no error, but the diver is told that nothing new came of them.
    if (result.imported > 0)
        return QStringLiteral("%1 dives imported.").arg(result.imported);
    if (result.alreadyImported > 0)
        return QStringLiteral("No new dives imported.");
    return {};
}

} // namespace zaf::exchange
