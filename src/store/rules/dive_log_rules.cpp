#include "store/rules/dive_log_rules.h"

#include "core/app_state.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/trace.h"
#include "core/view_state.h"
#include "store/rules/bulk_batch.h"
#include "store/rules/data_form.h"
#include "store/rules/dive_log_companions.h"
#include "store/rules/diver_totals.h"
#include "store/engine/errors.h"
#include "store/engine/schema.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace zaf::store {
namespace {

const QString kNewRecord = QStringLiteral("Tdata_form.DiveLog_TableNewRecord");
const QString kAfterEdit = QStringLiteral("Tdata_form.DiveLog_TableAfterEdit");
const QString kBeforePost = QStringLiteral("Tdata_form.DiveLog_TableBeforePost");
const QString kAfterPost = QStringLiteral("Tdata_form.DiveLog_TableAfterPost");
const QString kAfterDelete = QStringLiteral("Tdata_form.DiveLog_TableAfterDelete");
const QString kAfterScroll = QStringLiteral("Tdata_form.DiveLog_TableAfterScroll");
const QString kDataChange = QStringLiteral("TData_Form.DiveLog_DataSourceDataChange");

/// The exposure protection a new entry starts without.
const FieldName kSuitFields[] = {fld::Swimsuit, fld::Shorty, fld::Skin, fld::Wetsuit, fld::Drysuit,
                                   fld::Gloves,   fld::Hood,   fld::Boots, fld::Mitt};

/// Measurements carried from the previous dive only when they are zero or more, so that an
/// empty or negative value (a placeholder) does not turn up in the next dive.
const FieldName kCarriedIfNotNegative[] = {fld::DiveAltitude, fld::Visibility, fld::Weight};

/// What a diver usually keeps from one dive to the next: the place, the people, the gear and
/// the safety answers. Times, depths, pressures, the site and the comments start fresh. The
/// breathing gas comes with tank 1's mix, which is what it names: "EANx32" without its 32 %
/// oxygen would give the dive no partial pressure and no exposure.
const FieldName kCarried[] = {
    fld::WaterType, fld::EntryType, fld::Weather,   fld::WaterConditions, fld::Location,  fld::DiveOperation, fld::DiveMaster,
    fld::DiveBuddy1, fld::DiveBuddy2, fld::DiveBuddy3, fld::Divebuddy4,    fld::Swimsuit,  fld::Shorty,        fld::Skin,
    fld::Wetsuit,   fld::Drysuit,   fld::Gloves,    fld::Hood,            fld::Boots,     fld::Mitt,          fld::VFLabel,
    fld::Current,   fld::Gas,       fld::Deco,      fld::Apparatus,       fld::GasSource, fld::Computer,      fld::T1S,
    fld::T1P,       fld::Rest,      fld::Alcohol,   fld::Exercise,        fld::Medication, fld::Comfort,      fld::Workload,
    fld::Problems,  fld::EquipMalf, fld::Altitude,  fld::DCS,     fld::T1O2,      fld::T1N2,          fld::T1He};

/// The unit system of the diver's own `Divers` record (as the configuration chose it), read
/// through a cursor of its own; imperial when the record is missing or undecided.
int diversOwnFormat(const Table& log, const QString& diver)
{
    try {
        Table divers(QStringLiteral("divers_format"));
        divers.setDefinition(schema::divers());
        divers.setPath(QFileInfo(log.path()).dir().filePath(QStringLiteral("Divers")));
        divers.open();
        if (divers.findKey({diver}) && divers[fld::Format].asString() == QLatin1String("1"))
            return 1;
    } catch (const DatabaseError&) {
        // Without the diver's record the entry starts imperial, as an empty log always did.
    }
    return 0;
}

/// notBeforeZero of the field's text. A finite number is written out with a leading "-" when
/// negative and a digit otherwise, so its sign answers without writing it out.
bool textNotBeforeZero(Field& field)
{
    if ((field.type() == FieldType::Float || field.type() == FieldType::Money) && !field.isNull()) {
        const double value = field.value().toDouble();
        if (std::isfinite(value))
            return !(value < 0);
    }
    return notBeforeZero(field.asString());
}

/// What a new entry takes over from the dive `previous` shows (none when it shows none).
CarriedDive carriedFrom(Table& previous)
{
    CarriedDive carried;
    Field& end = previous[fld::EndTime];
    carried.previousEnd = end.isNull() ? 0 : end.asDateTime();
    // Only the trace shows it; a date is slow to write out and a bulk write asks this per entry.
    if (appState().debugMode)
        carried.previousEndText = end.asString();
    Field& number = previous[fld::DiveNumber];
    if (!number.isNull())
        carried.number = number.asInteger();
    Field& format = previous[fld::Format];
    if (!format.isNull())
        carried.format = format.asInteger();
    carried.values.reserve(qsizetype(std::size(kCarriedIfNotNegative) + std::size(kCarried)));
    for (FieldName name : kCarriedIfNotNegative) {
        Field& from = previous[name];
        if (textNotBeforeZero(from))
            carried.values.append({name, from.value()});
    }
    for (FieldName name : kCarried) {
        Field& from = previous[name];
        carried.values.append({name, from.isNull() ? QVariant() : from.value()});
    }
    return carried;
}

/// Fills a new entry from the diver's own latest dive (highest number, then latest start).
void carryOver(Table& entry, const CarriedDive& previous)
{
    write_debug_message(kNewRecord, QStringLiteral("inserting data"));
    write_debug_message(kNewRecord, QStringLiteral("Edit"));
    entry[fld::DiveNumber].setAsInteger(previous.number ? *previous.number + 1 : 0);
    entry[fld::Format].setAsInteger(previous.format.value_or(0));
    write_debug_message(kNewRecord, QStringLiteral("DiveAltitude"));
    for (const auto& [name, value] : previous.values) {
        if (value.isValid())
            entry[name].setValue(value);
        else
            entry[name].clear();
    }
    write_debug_message(kNewRecord, QStringLiteral("data insert complete"));
}

/// The diver's own latest dive, looked up through a cursor of its own, so the shown entry and
/// its events stay untouched; inside a bulk write, kept from the entries before.
CarriedDive latestOwnDive(TData_Form& data, Table& log)
{
    const ConfigRecord& cfg = config();
    BulkBatch* batch = data.bulkBatch();
    if (batch) {
        if (const CarriedDive* kept = batch->latestDive(log, cfg.userName, cfg.userEmail))
            return *kept;
    }
    Table previous(QStringLiteral("t_table"));
    write_debug_message(kNewRecord, QStringLiteral("created t_table"));
    write_debug_message(kNewRecord, QStringLiteral("opening t_table"));
    openSecondCursor(previous, log);
    previous.setFilter(ownDivesFilter());
    previous.last();
    CarriedDive carried = carriedFrom(previous);
    if (batch)
        batch->keepLatestDive(log, cfg.userName, cfg.userEmail, carried,
                              previous.isEmpty() ? QVariantList() : previous.storedKey());
    previous.close();
    return carried;
}

/// True when the entry the log shows passes the own-dives filter as the file would judge it.
bool passesOwnDivesFilter(Table& log)
{
    const ConfigRecord& cfg = config();
    const auto stored = [&log](FieldName name, const QString& value) {
        Field& field = log[name];
        return field.asString() == field.normalized(value).toString();
    };
    return stored(fld::OwnerName, cfg.userName) && stored(fld::OwnerEmail, cfg.userEmail) &&
           stored(fld::DiverName, cfg.userName);
}

void newRecord(TData_Form& data, Table& log)
{
    TraceScope trace(kNewRecord);
    const ConfigRecord& cfg = config();
    if (cfg.userName.trimmed().isEmpty()) {
        // Nobody is logged in: there is no owner to stamp the entry with.
        log.cancel();
        return;
    }
    const double now = nowDayCount();
    log[fld::OwnerName].setAsString(cfg.userName);
    log[fld::OwnerEmail].setAsString(cfg.userEmail);
    log[fld::LastModified].setAsDateTime(now);
    log[fld::Shared].setAsBoolean(cfg.enableRecordSharing);
    log[fld::DiverName].setAsString(cfg.userName);
    log[fld::DiveNumber].setAsInteger(0);
    log[fld::StartTime].setAsDateTime(now);
    log[fld::EndTime].setAsDateTime(now);
    for (FieldName name : kSuitFields)
        log[name].setAsBoolean(false);
    write_debug_message(kNewRecord, QStringLiteral("finished clean insert"));

    const CarriedDive previous = latestOwnDive(data, log);
    appState().previousDiveEnd = previous.previousEnd;
    if (appState().debugMode)
        write_debug_message(kNewRecord, QStringLiteral("checked times ") + log[fld::StartTime].asString() +
                                            QLatin1Char(' ') + previous.previousEndText);
    if (appState().previousDiveEnd > 0)
        carryOver(log, previous);
    // Nothing carried over (the diver's first dive): the entry starts in the diver's own
    // units, so that what is worked out while it is typed, such as the SAC rate, already
    // uses the constants of the units the diver types in.
    if (log[fld::Format].isNull())
        log[fld::Format].setAsInteger(diversOwnFormat(log, cfg.userName));

    if (viewState().currentPage() == Page::DiveLog && !viewState().bulkLoad())
        viewState().requestFocus(Page::DiveLog, fld::DiverName);
}

void afterEdit(Table& log)
{
    TraceScope trace(kAfterEdit);
    Field& sent = log[fld::CopyOnServer];
    if (sent.isNull() || sent.asBoolean())
        sent.setAsBoolean(false);
    // Edits in quick succession keep the first stamp, so one sitting counts as one change.
    const double now = nowDayCount();
    Field& modified = log[fld::LastModified];
    if (now - 0.001 > modified.asDateTime())
        modified.setAsDateTime(now);
    log[fld::Shared].setAsBoolean(config().enableRecordSharing);
}

void beforePost(TData_Form& data, Table& log)
{
    TraceScope trace(kBeforePost);
    if (BulkBatch* batch = data.bulkBatch())
        batch->beforeLogPost(log);
    try {
        log[fld::Shared].setAsBoolean(config().enableRecordSharing);
    } catch (const DatabaseError&) {
        // The sharing stamp is refreshed again at the next edit.
    }
    Field& format = log[fld::Format];
    const QString text = format.asString();
    if (text != QLatin1String("0") && text != QLatin1String("1"))
        format.setAsInteger(viewState().depthUnitCaption() == QLatin1String("Meters") ? 1 : 0);
}

/// Insert and Delete are offered once the log holds an entry.
void offerNavigator(ViewState& view, Table& log)
{
    unsigned buttons = NavFirst | NavPrior | NavNext | NavLast;
    if (!log.isEmpty())
        buttons |= NavInsert | NavDelete;
    view.setNavigatorButtons(Page::DiveLog, buttons);
}

/// A post does not move the cursor, so the first entry of a log stored other than by leaving
/// its end time (turning to the list, say) would otherwise leave the form without Insert.
void offerNavigatorOnItsPage(Table& log)
{
    ViewState& view = viewState();
    if (view.currentPage() == Page::DiveLog && view.pageControlEnabled())
        offerNavigator(view, log);
}

void afterPost(TData_Form& data, Table& log)
{
    TraceScope trace(kAfterPost);
    if (BulkBatch* batch = data.bulkBatch())
        batch->afterLogPost(log, passesOwnDivesFilter(log), [&log] { return carriedFrom(log); });
    else
        offerNavigatorOnItsPage(log);
    userDiverTotals(data);
    if (isOwnRecord(log))
        addCompanionRecords(data, log);
}

void afterDelete(TData_Form& data)
{
    TraceScope trace(kAfterDelete);
    userDiverTotals(data);
}

void afterScroll(TData_Form& data, Table& log)
{
    // The record number costs a count over the log, so it is asked only when it is traced.
    const bool tracing = appState().debugMode;
    if (tracing)
        write_debug_message(kAfterScroll, QStringLiteral("enter : recno=") + QString::number(log.recNo()));
    ViewState& view = viewState();
    if (view.currentPage() == Page::DiveLog) {
        if (view.pageControlEnabled()) {
            offerNavigator(view, log);
            // The rate of an entry logged without one is worked out when it is shown. Only
            // the diver's own entries are touched, and only when there is something to work
            // it out with: an edit alone would mark the entry as changed for nothing.
            if (data.gasComputationHook && isOwnRecord(log) && log[fld::SACRate].isNull() &&
                !log[fld::AirPressureEnd].isNull()) {
                log.edit();
                data.gasComputationHook();
            }
            view.resetPageScroll(Page::DiveLog);
        }
        // An undecided unit system leaves the captions as they are.
        if (const auto captions = unitCaptions(log[fld::Format].asString()))
            view.setUnitCaptions(Page::DiveLog, *captions);
    }
    if (tracing)
        write_debug_message(kAfterScroll, QStringLiteral("exit : recno=") + QString::number(log.recNo()));
}

void showOwnership(TData_Form& data)
{
    TraceScope trace(kDataChange);
    Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    const bool own = isOwnRecord(log);
    // Another diver's entry cannot be changed from the dive page, only copied.
    data.DiveLog_DataSource.autoEdit = own;
    ViewState& view = viewState();
    view.setControlShown(Page::DiveLog, PageControl::CopyRecord, !own);
    view.setControlShown(Page::DiveLog, PageControl::AddPicture, own);
    view.setControlShown(Page::DiveLog, PageControl::Graph, hasText(log[fld::DiveStamp].asString()));
    view.setPageShaded(Page::DiveLog, !own);
}

} // namespace

int loggedInDiverFormat(TData_Form& data)
{
    Table divers;
    openSecondCursor(divers, data.Divers_Table);
    if (!divers.locate({fld::DiverName.toString()}, {config().userName}))
        return 0;
    return divers[fld::Format].asInteger();
}

void clearCarriedValues(Table& entry)
{
    for (FieldName name : kCarriedIfNotNegative)
        entry[name].clear();
    for (FieldName name : kCarried)
        entry[name].clear();
    for (FieldName name : kSuitFields)
        entry[name].setAsBoolean(false);
    entry[fld::DiveNumber].setAsInteger(0);
    entry[fld::Format].setAsInteger(diversOwnFormat(entry, config().userName));
}

bool notBeforeZero(const QString& text)
{
    return text.trimmed().compare(QLatin1String("0")) >= 0;
}

void installDiveLogRules(TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    log.onNewRecord = [&data](Table& t) { newRecord(data, t); };
    log.onAfterEdit = [](Table& t) { afterEdit(t); };
    log.onBeforePost = [&data](Table& t) { beforePost(data, t); };
    log.onAfterOpen = [](Table& t) { ensureDiverTotalsIndex(t); };
    log.onAfterPost = [&data](Table& t) { afterPost(data, t); };
    log.onAfterDelete = [&data](Table&) { afterDelete(data); };
    log.onAfterScroll = [&data](Table& t) { afterScroll(data, t); };
    // The window's own watchers of the shown entry attach data links; they are told after this.
    data.DiveLog_DataSource.onDataChange = [&data](Field*) { showOwnership(data); };
}

} // namespace zaf::store
