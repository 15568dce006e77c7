/*
 * Wires per-table record rules into table and data source event callbacks. tableRules builds one
 * TableRules value per table: its page, sharing kind, trace prefixes, behaviour flags and optional
 * per-table hooks. install copies each value into lambdas on the table's NewRecord, AfterEdit,
 * BeforePost, AfterPost and AfterScroll events and on the source's DataChange event. The generic
 * handlers run the shared steps first and the table's hook last. The others' log view gets only
 * scroll and data-change handlers, and the picture table also gets a delete rule and title
 * validation.
 */
#include "store/rules/other_table_rules.h"

#include "core/day_count.h"
#include "core/regional_settings.h"
#include "core/trace.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/rules/table_rules.h"

#include <vector>

namespace zaf::store {
namespace rules {

// An empty prefix leaves m_procedure empty, and that is the destructor's sign to write nothing.
// Otherwise the name joins prefix, object name, "_Table" and event; for example, prefix kData, a
// table named Divers and "AfterEdit" give TData_Form.Divers_TableAfterEdit.
RuleTrace::RuleTrace(const QString& prefix, const Table& table, const char* event)
{
    if (prefix.isEmpty())
        return;
    m_procedure = prefix + table.objectName() + QStringLiteral("_Table") + QLatin1String(event);
    write_debug_message(m_procedure, QStringLiteral("enter"));
}

RuleTrace::~RuleTrace()
{
    if (m_procedure.isEmpty())
        return;
    try {
        write_debug_message(m_procedure, QStringLiteral("exit"));
    } catch (...) {
        // A failing trace write must not turn an unwinding into a termination.
    }
}

// Focus is only requested while the given page is the one shown and no bulk load runs, so loading
// many records never pulls the focus onto a page.
bool mayMoveFocus(Page page)
{
    return viewState().currentPage() == page && !viewState().bulkLoad();
}

} // namespace rules

namespace {

using rules::RuleTrace;
using rules::TableRules;

// The two trace prefixes differ in letter case; each table's rules pick one for event traces and
// one for post traces, and the traced procedure names keep that spelling.
const QString kEvents = QStringLiteral("Tdata_form.");
const QString kData = QStringLiteral("TData_Form.");

// Every edit marks the record as not yet copied to the server, sets Shared from the configuration
// switch of the table's sharing kind, and stamps the modification time with now.
void markChanged(Table& table, Sharing sharing)
{
    table[fld::CopyOnServer].setAsBoolean(false);
    table[fld::Shared].setAsBoolean(sharingSwitch(sharing));
    table[fld::LastModified].setAsDateTime(nowDayCount());
}

// With nobody logged in the insert is cancelled outright. Rules with onlyWhilePageShows leave a
// record started while another page shows untouched. A newRecord hook replaces all the default
// stamping below instead of adding to it.
void newRecord(TData_Form& data, const TableRules& r, Table& table)
{
    const RuleTrace trace(r.eventPrefix, table, "NewRecord");
    if (nobodyLoggedIn()) {
        table.cancel();
        return;
    }
    if (r.onlyWhilePageShows && viewState().currentPage() != r.page)
        return;
    if (r.newRecord) {
        r.newRecord(data, table);
        return;
    }
    if (r.stampsOwner)
        stampOwner(table);
    if (r.clearsCopyOnServer)
        table[fld::CopyOnServer].setAsBoolean(false);
    table[fld::LastModified].setAsDateTime(nowDayCount());
    table[fld::Shared].setAsBoolean(sharingSwitch(r.sharing));
    // A focus field whose text starts with the terminating zero means no field is named, so no
    // focus move is requested.
    if (*r.focusField.text && rules::mayMoveFocus(r.page))
        viewState().requestFocus(r.page, r.focusField);
}

void afterEdit(TData_Form& data, const TableRules& r, Table& table)
{
    const RuleTrace trace(r.eventPrefix, table, "AfterEdit");
    // The change marks come before the table's own hook, so the hook sees the fields already set
    // and may overwrite them.
    markChanged(table, r.sharing);
    if (r.afterEdit)
        r.afterEdit(data, table);
}

void beforePost(const TableRules& r, Table& table)
{
    // Shared is set again just before storing, so the flag follows the configuration switch even
    // if the switch changed after the edit began.
    const RuleTrace trace(r.postPrefix, table, "BeforePost");
    try {
        table[fld::Shared].setAsBoolean(sharingSwitch(r.sharing));
    } catch (const DatabaseError&) {
        // The flag is set again at the next edit; the post goes on without it.
    }
}

void afterPost(TData_Form& data, const TableRules& r, Table& table)
{
    const RuleTrace trace(r.postPrefix, table, "AfterPost");
    // Only installed when the rules have an afterPost hook; the hook then runs only for the
    // logged-in diver's own records, so posting anyone else's record triggers nothing but the
    // trace.
    if (isOwnRecord(table))
        r.afterPost(data, table);
}

/// Records of another diver account on this computer cannot be deleted from this login.
void showNavigator(const TableRules& r, Table& table)
{
    // Rules with navigatorOnlyWhilePageShows leave the navigator as it was when their page is not
    // the current one.
    if (r.navigatorOnlyWhilePageShows && viewState().currentPage() != r.page)
        return;
    // The moving buttons are always offered, Insert only for full-navigator tables, Delete only
    // off other local divers' records. For example, a picture (fullNavigator false) not owned by
    // another local account gets First, Prior, Next, Last and Delete.
    unsigned buttons = NavFirst | NavPrior | NavNext | NavLast;
    if (r.fullNavigator)
        buttons |= NavInsert;
    if (!isOtherLocalDiverRecord(table))
        buttons |= NavDelete;
    viewState().setNavigatorButtons(r.page, buttons);
}

void afterScroll(TData_Form& data, const TableRules& r, Table& table)
{
    const RuleTrace trace(r.eventPrefix, table, "AfterScroll");
    showNavigator(r, table);
    if (r.afterScroll)
        r.afterScroll(data, table);
}

/// Own records edit as the diver types; others are read-only on a shaded panel and offer
/// "Take Ownership". Recomputed on every move and change, so a new login needs no reopening.
void dataChange(TData_Form& data, const TableRules& r)
{
    Table& table = *r.table;
    // This trace always uses kData, whatever the table's eventPrefix, and it runs even when that
    // prefix is empty.
    const QString procedure = kData + table.objectName() + QStringLiteral("_DataSourceDataChange");
    const TraceScope trace(procedure);
    // A closed table or an alwaysReadOnly view counts as not own. So autoEdit is off, the page is
    // shaded, and any Take Ownership control is shown exactly when own is false.
    const bool own = !r.alwaysReadOnly && table.isOpen() && isOwnRecord(table);
    r.source->autoEdit = own;
    if (r.hasTakeOwnership)
        viewState().setControlShown(r.page, PageControl::TakeOwnership, !own);
    viewState().setPageShaded(r.page, !own);
    if (r.dataChange)
        r.dataChange(data, table, own);
}

// --- what differs per table

void diversAfterEdit(TData_Form&, Table& divers)
{
    // Format records the unit system from the current depth caption: 0 when it reads Feet, 1 for
    // any other caption.
    const bool feet = viewState().diverDepthUnitCaption() == QLatin1String("Feet");
    divers[fld::Format].setAsInteger(feet ? 0 : 1);
}

void travelAfterEdit(TData_Form&, Table& travel)
{
    // Only the diver's own trip takes the local currency symbol; another diver's trip keeps the
    // currency it was stored with.
    if (isOwnRecord(travel))
        travel[fld::Currency].setAsString(regionalSettings().currencySymbol);
}

void equipmentAfterEdit(TData_Form&, Table& equipment)
{
    // Unlike trips, equipment takes the local currency symbol on every edit, whoever owns it.
    equipment[fld::Currency].setAsString(regionalSettings().currencySymbol);
}

void diversDataChange(TData_Form& data, Table& divers, bool own)
{
    // Adding and deleting divers is offered only while the shown diver record is the diver's own.
    viewState().setControlShown(Page::Divers, PageControl::DeleteDiver, own);
    viewState().setControlShown(Page::Divers, PageControl::AddDiver, own);
    // The log is refiltered only while the divers page shows and the log table is open.
    if (viewState().currentPage() != Page::Divers || !data.divers_log_table.isOpen())
        return;
    // The dive log is narrowed to the dives logged under the shown record's diver name.
    const Filter dives = Filter::equals(fld::DiverName, divers[fld::DiverName].asString());
    // Every keystroke lands here: refilter only when the diver really changed.
    if (data.divers_log_table.filterText() != dives.text())
        data.divers_log_table.setFilter(dives);
}

void travelDataChange(TData_Form&, Table&, bool own)
{
    viewState().setControlShown(Page::TripReport, PageControl::AddDives, own);
    viewState().setControlShown(Page::TripReport, PageControl::ClearDives, own);
}

void diveComputerDataChange(TData_Form&, Table&, bool own)
{
    // The profile is redrawn only for the diver's own computer record, and only while page
    // controls are enabled.
    viewState().setControlShown(Page::DiveComputer, PageControl::CreateDiveLog, own);
    if (own && viewState().pageControlEnabled())
        viewState().redrawProfile();
}

void picturesDataChange(TData_Form&, Table&, bool)
{
    // The pictures page offers no "Take Ownership" button, whoever owns the picture.
    viewState().setControlShown(Page::Pictures, PageControl::TakeOwnership, false);
}

void othersLogDataChange(TData_Form&, Table& others, bool)
{
    // Copy Record is always offered on others' logs; Graph only when the entry carries a dive
    // stamp with text.
    viewState().setControlShown(Page::OthersLogs, PageControl::CopyRecord, true);
    viewState().setControlShown(Page::OthersLogs, PageControl::Graph,
                                hasText(others[fld::DiveStamp].asString()));
}

// Builds the rules in a fixed order: divers, dive site, resources, trip, equipment, computer,
// pictures. Fields not set here keep TableRules' own defaults. The table and source pointers point
// into data, so the rules are only good while data lives.
std::vector<TableRules> tableRules(TData_Form& data)
{
    std::vector<TableRules> all;

    TableRules divers;
    divers.table = &data.Divers_Table;
    divers.source = &data.Divers_DataSource;
    divers.page = Page::Divers;
    divers.sharing = Sharing::Contact;
    divers.eventPrefix = kEvents;
    // Divers trace their posts with the event prefix; the site, resources, computer and pictures
    // rules use kData for posts.
    divers.postPrefix = kEvents;
    divers.focusField = fld::DiverName;
    divers.afterEdit = diversAfterEdit;
    divers.afterScroll = rules::diversAfterScroll;
    divers.dataChange = diversDataChange;
    all.push_back(divers);

    TableRules site;
    site.table = &data.DiveSite_Table;
    site.source = &data.DiveSite_DataSource;
    site.page = Page::DiveSites;
    site.eventPrefix = kEvents;
    site.postPrefix = kData;
    site.focusField = fld::DiveSite;
    site.afterPost = rules::diveSiteAfterPost;
    site.afterScroll = rules::diveSiteAfterScroll;
    all.push_back(site);

    TableRules resources;
    resources.table = &data.DiveResources_Table;
    resources.source = &data.DiveResources_DataSource;
    resources.page = Page::DiveResources;
    resources.eventPrefix = kData;
    resources.postPrefix = kData;
    resources.focusField = fld::CompanyName;
    all.push_back(resources);

    TableRules travel;
    travel.table = &data.Travel_Table;
    travel.source = &data.Travel_DataSource;
    travel.page = Page::TripReport;
    travel.eventPrefix = kData;
    travel.onlyWhilePageShows = true;
    travel.navigatorOnlyWhilePageShows = true;
    // The trip's newRecord hook replaces the default owner stamp, sharing flag and focus move of
    // newRecord.
    travel.newRecord = rules::newTrip;
    travel.afterEdit = travelAfterEdit;
    travel.afterPost = rules::travelAfterPost;
    travel.afterScroll = rules::travelAfterScroll;
    travel.dataChange = travelDataChange;
    all.push_back(travel);

    TableRules equipment;
    equipment.table = &data.Equipment_Table;
    equipment.source = &data.Equipment_DataSource;
    equipment.page = Page::Equipment;
    equipment.eventPrefix = kData;
    equipment.focusField = fld::Type;
    equipment.onlyWhilePageShows = true;
    equipment.afterEdit = equipmentAfterEdit;
    equipment.afterPost = rules::equipmentAfterPost;
    equipment.afterScroll = rules::equipmentAfterScroll;
    all.push_back(equipment);

    TableRules computer;
    computer.table = &data.DiveComputer_Table;
    computer.source = &data.DiveComputer_DataSource;
    computer.page = Page::DiveComputer;
    computer.eventPrefix = kData;
    computer.postPrefix = kData;
    // A new computer record also gets CopyOnServer cleared; the other tables only get it cleared
    // by the edit marks.
    computer.clearsCopyOnServer = true;
    // Without a Take Ownership control, DataChange still shades the page and sets autoEdit, but
    // leaves that control alone.
    computer.hasTakeOwnership = false;
    computer.dataChange = diveComputerDataChange;
    all.push_back(computer);

    TableRules pictures;
    pictures.table = &data.Pictures_Table;
    pictures.source = &data.Pictures_DataSource;
    pictures.page = Page::Pictures;
    pictures.sharing = Sharing::Picture;
    pictures.eventPrefix = kData;
    pictures.postPrefix = kData;
    pictures.stampsOwner = false; // whoever adds the picture fills the owner
    pictures.hasTakeOwnership = false;
    pictures.fullNavigator = false;
    pictures.afterScroll = rules::picturesAfterScroll;
    pictures.dataChange = picturesDataChange;
    all.push_back(pictures);

    return all;
}

// Each lambda captures the rules by value and the form by pointer, so the vector from tableRules
// may go away after install, but the form must outlive the callbacks. Assigning replaces any
// earlier handler on these events.
void install(TData_Form& data, const TableRules& r)
{
    Table& table = *r.table;
    TData_Form* d = &data;
    // The rules are the one owner of their tables' events; other watchers attach data links.
    table.onNewRecord = [d, r](Table& t) { newRecord(*d, r, t); };
    table.onAfterEdit = [d, r](Table& t) { afterEdit(*d, r, t); };
    table.onBeforePost = [r](Table& t) { beforePost(r, t); };
    // A table without an afterPost hook keeps whatever AfterPost handler it already had.
    if (r.afterPost)
        table.onAfterPost = [d, r](Table& t) { afterPost(*d, r, t); };
    table.onAfterScroll = [d, r](Table& t) { afterScroll(*d, r, t); };
    r.source->onDataChange = [d, r](Field*) { dataChange(*d, r); };
}

// The others' log is a read-only view: only scrolling and data changes are wired, with no
// new-record, edit or post rules.
void installOthersLog(TData_Form& data)
{
    TableRules others;
    others.table = &data.OthersLog_Table;
    others.source = &data.OthersLog_DataSource;
    others.page = Page::OthersLogs;
    others.eventPrefix = kEvents;
    others.hasTakeOwnership = false;
    others.alwaysReadOnly = true; // copies of other divers' dives
    others.fullNavigator = false;
    others.navigatorOnlyWhilePageShows = true;
    others.afterScroll = rules::othersLogAfterScroll;
    others.dataChange = othersLogDataChange;
    TData_Form* d = &data;
    others.table->onAfterScroll = [d, others](Table& t) { afterScroll(*d, others, t); };
    others.source->onDataChange = [d, others](Field*) { dataChange(*d, others); };
}

} // namespace

// Calling this again replaces the handlers rather than adding a second set, because each event
// holds one callback.
void installOtherTableRules(TData_Form& data)
{
    for (const TableRules& r : tableRules(data))
        install(data, r);
    installOthersLog(data);
    Table& pictures = data.Pictures_Table;
    // Deleting a picture record first removes its file, traced under the kData prefix.
    pictures.onBeforeDelete = [](Table& t) {
        const RuleTrace trace(kData, t, "BeforeDelete");
        rules::picturesBeforeDelete(t);
    };
    rules::installTitleValidation(pictures);
}

} // namespace zaf::store
