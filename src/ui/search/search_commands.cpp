/*
 * SearchFeature runs searches on the server session into the session's result grid and copies
 * result rows into the local tables. In the grid, row 0 holds the column headers and each later
 * row one result. A double click maps the search page's table name to a local table and page,
 * looks the row up locally and copies it only when it is missing. It then finds the row again and
 * may show it. Download all, the download offer, Get Dives and the sample data all fill the
 * criteria, run Find and reuse the double click through copyFirstRow. The constructor installs
 * window hooks that capture this, and the destructor clears them.
 */
#include "ui/search/search_commands.h"

#include "core/app_state.h"
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/new_diver.h"
#include "core/trace.h"
#include "core/ui.h"
#include "server/record_copy.h"
#include "server/server_account.h"
#include "server/server_search.h"
#include "server/server_session.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"
#include "ui/application/window_services.h"
#include "ui/dialogs/configuration_form.h"
#include "ui/dialogs/help_topics.h"
#include "ui/search/search_page.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

namespace zaf::gui {
namespace {

// Pairs a member pointer to one of TData_Form's tables with the page that shows it.
struct Target {
    store::Table store::TData_Form::*table;
    Page page;
};

// Where a copied record of each searched table is stored and shown.
const Target* targetOf(const QString& table)
{
    // The map is built on first use and never changed. Its keys are the table names the search
    // page uses, and any other name gives a null pointer.
    static const QHash<QString, Target> targets = {
        {"DiveLog", {&store::TData_Form::DiveLog_Table, Page::DiveLog}},
        {"Divers", {&store::TData_Form::Divers_Table, Page::Divers}},
        {"DiveSite", {&store::TData_Form::DiveSite_Table, Page::DiveSites}},
        {"DiveResources", {&store::TData_Form::DiveResources_Table, Page::DiveResources}},
        {"Travel", {&store::TData_Form::Travel_Table, Page::TripReport}},
        {"Equipment", {&store::TData_Form::Equipment_Table, Page::Equipment}},
        {"DiveComputer", {&store::TData_Form::DiveComputer_Table, Page::DiveComputer}},
        {"Pictures", {&store::TData_Form::Pictures_Table, Page::Pictures}},
    };
    auto it = targets.constFind(table);
    return it == targets.constEnd() ? nullptr : &*it;
}

/// The fields a result row names its local record by: the key fields it lists and its
/// owner, each as the local table holds it.
bool locateRow(store::Table& table, const QStringList& headers, const QStringList& cells)
{
    // Only headers that are primary key fields, OwnerName or OwnerEmail are used, each only once
    // and only when the local table has that field. Each cell is turned into the local field's
    // value. With headers DiveStamp (key), OwnerName and Location, the lookup is on DiveStamp and
    // OwnerName. With no usable header, false is returned and nothing is located.
    const QString name = table.definition().name;
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < headers.size(); ++i) {
        const QString& h = headers[i];
        const bool names = table.definition().primaryKey.contains(h) || h == QLatin1String("OwnerName")
                           || h == QLatin1String("OwnerEmail");
        if (!names || fields.contains(h) || !table.findField(h))
            continue;
        fields << h;
        values << server::valueFromServer(table.field(h), name, cells.value(i));
    }
    return !fields.isEmpty() && table.locate(fields, values);
}

} // namespace

SearchFeature::SearchFeature(WindowServices& window, store::TData_Form& data, server::AccountCheckContext& server,
                             TConfiguration_form* configuration)
    : m_window(window), m_data(data), m_server(server),
      m_page(new SearchPage(server.session.grid, server.session.rowLimitText)), m_configuration(configuration)
{
    // The configuration form is optional. Its sample-data offer runs as a window command, not
    // straight from the form.
    if (m_configuration)
        m_configuration->sampleDataOffer = [this] { m_window.runCommand([this] { offerSampleData(); }); };
    m_window.setDiveComputerFetch(
        [this](const QString& stamp, const QString& owner) { return fetchDiveComputerRecord(stamp, owner); });
    m_window.setRecordDownload([this](const RecordRequest& request) { return offerDownload(request); });
    m_window.installPage(Page::Search, m_page);
    // Wraps a member command in a slot that runs it through runCommand. For example,
    // run(&SearchFeature::Button4Click) gives a lambda that calls Button4Click.
    auto run = [this](void (SearchFeature::*command)()) { return [this, command] { m_window.runCommand([this, command] { (this->*command)(); }); }; };
    connect(m_page->findButton(), &QPushButton::clicked, this, run(&SearchFeature::Button4Click));
    connect(m_page->logSearchButton(), &QPushButton::clicked, this, run(&SearchFeature::Button17Click));
    connect(m_page->travelSearchButton(), &QPushButton::clicked, this, run(&SearchFeature::Button46Click));
    connect(m_page->downloadAllButton(), &QPushButton::clicked, this, run(&SearchFeature::Button33Click));
    connect(m_page->resultGrid(), &QTableWidget::cellDoubleClicked, this,
            [this] { m_window.runCommand([this] { strGridDblClick(); }); });
    // The Get Dives button may not exist, so it is connected only when the window returns one.
    if (QPushButton* getDives = m_window.pageButton(PageButton::GetDives))
        connect(getDives, &QPushButton::clicked, this, run(&SearchFeature::getDives));
}

SearchFeature::~SearchFeature()
{
    // These hooks and the offer capture this, so they are cleared before the feature goes away.
    m_window.setDiveComputerFetch(nullptr);
    m_window.setRecordDownload(nullptr);
    if (m_configuration)
        m_configuration->sampleDataOffer = nullptr;
}

server::CopyContext SearchFeature::copyContext()
{
    return {m_server.session, m_data, [this](int ms) { m_window.wait(ms); }};
}

void SearchFeature::runSearch(const QString& statement)
{
    server::ServerSession& session = m_server.session;
    // The grid is emptied and shown before the password test, so a failed test leaves an empty
    // result.
    session.grid.reset_grid();
    m_page->showGrid();
    if (!server::passServerPasswordTest(m_server))
        return;
    // The long operation lasts until the function returns; processEvents lets its status show
    // before the query runs.
    LongOperation operation(m_window, QStringLiteral("Searching."));
    ui().processEvents();
    session.execute_query(statement);
    m_page->showGrid();
}

void SearchFeature::Button4Click()
{
    const TraceScope trace(QStringLiteral("TMain.Button4Click"));
    // With no table chosen, the result is emptied and Find is disabled, and no query is sent.
    if (m_page->table().isEmpty()) {
        m_server.session.grid.reset_grid();
        m_page->showGrid();
        m_page->findButton()->setEnabled(false);
        return;
    }
    runSearch(server::advancedSearchStatement(m_page->table(), m_page->criteria(), m_server.session.escaper()));
}

void SearchFeature::Button17Click()
{
    simpleSearch(QStringLiteral("DiveLog"), server::logSearchStatement);
}

void SearchFeature::Button46Click()
{
    simpleSearch(QStringLiteral("Travel"), server::travelSearchStatement);
}

void SearchFeature::simpleSearch(const QString& table,
                                 QString (*statement)(const QString& term, const server::Escape& escape))
{
    const QString term = m_page->simpleText();
    // A term that is empty or only whitespace does nothing, and the last result stays.
    if (term.trimmed().isEmpty())
        return;
    // The table is set before searching, so a later double click maps the rows to the right local
    // table.
    m_page->setTable(table);
    runSearch(statement(term, m_server.session.escaper()));
    if (m_server.session.grid.isVisible())
        m_page->resultGrid()->setFocus();
}

bool SearchFeature::sharingEnabled()
{
    if (config().enableRecordSharing)
        return true;
    ui().message(QStringLiteral("You must enable Record Sharing before you will be able to view downloaded records."));
    m_window.showConfiguration();
    return false;
}

bool SearchFeature::strGridDblClick(bool show)
{
    const TraceScope trace(QStringLiteral("TMain.strGridDblClick"));
    if (!sharingEnabled())
        return false;
    const int row = m_page->selectedRow();
    const Target* target = targetOf(m_page->table());
    server::ServerSession& session = m_server.session;
    // Row 0 is the header row, so choosing it, like a table without a target, counts as no result.
    if (row == 0 || !target) {
        ui().setStatus(QStringLiteral("No records found matching your search."));
        return false;
    }
    const QStringList headers = session.grid.row(0);
    const QStringList cells = session.grid.row(row);
    store::Table& table = m_data.*target->table;
    // An edit in progress is stored before the table is searched and copied into.
    if (table.isEditing())
        table.post();
    // A record stored here already is shown as it is; only a missing one is fetched.
    bool here = false;
    {
        // The lookup uses a second cursor in its own scope, which is released before any copy.
        store::Table local;
        store::openSecondCursor(local, table);
        here = locateRow(local, headers, cells);
    }
    if (!here) {
        server::CopyContext context = copyContext();
        // The whole row is fetched with a statement built from the result's headers and cells.
        server::copy_server_record(context, server::fullRowStatement(m_page->table(), headers, cells, session.escaper()),
                                   table);
        if (target->page == Page::DiveLog)
            write_debug_message(QStringLiteral("TMain.strGridDblClick"), QStringLiteral("after copy_server_record"));
    }
    Page page = target->page;
    store::Table* shown = &table;
    // Another diver's dive shows among the others' logs.
    if (page == Page::DiveLog && cells.value(int(headers.indexOf(QStringLiteral("OwnerName")))) != config().userName) {
        page = Page::OthersLogs;
        shown = &m_data.OthersLog_Table;
    }
    // When the row cannot be found even after the copy, false is returned and no page changes.
    if (!locateRow(*shown, headers, cells))
        return false;
    if (show) {
        m_window.showPage(page);
        // A picture whose file is not here yet is fetched at once.
        QPushButton* download =
            page == Page::Pictures ? m_window.pageButton(PageButton::PicturesPageDownload) : nullptr;
        // The download is clicked only when the Pictures page shows the button.
        if (download && download->isVisible())
            download->click();
    }
    return true;
}

void SearchFeature::Button33Click()
{
    if (!sharingEnabled())
        return;
    const server::ResultGrid& grid = m_server.session.grid;
    // The header row is not counted: a grid of 4 rows gives rows 1 to 3. A hidden grid gives 0, so
    // nothing is copied.
    const int rows = grid.isVisible() ? grid.rowCount() - 1 : 0;
    LongOperation operation(m_window);
    int last = 0;
    for (int r = 1; r <= rows && !cancelRequested(); ++r) {
        operation.setCount(r, rows);
        m_page->selectRow(r);
        // Rows are copied without showing their page, and the last row found locally is
        // remembered.
        if (strGridDblClick(false))
            last = r;
        // Events are handled between rows, so a Cancel can stop the loop.
        ui().processEvents();
    }
    // The last record copied shows, once, when the copying is over.
    if (last > 0 && !cancelRequested()) {
        m_page->selectRow(last);
        strGridDblClick(true);
    }
}

void SearchFeature::setSearch(const QString& table, const QStringList& fields, const QStringList& values)
{
    // Emptying the box first starts the criteria over even when the table stays the same.
    m_page->setTable(QString());
    m_page->setTable(table);
    // At most three criteria are set, and a missing value becomes an empty string.
    for (int i = 0; i < fields.size() && i < 3; ++i)
        m_page->setCriterion(i, fields[i], values.value(i));
}

bool SearchFeature::copyFirstRow(bool show)
{
    const server::ResultGrid& grid = m_server.session.grid;
    // The grid needs its header row and at least one result row.
    if (!grid.isVisible() || grid.rowCount() < 2)
        return false;
    m_page->selectRow(1);
    return strGridDblClick(show);
}

bool SearchFeature::offerDownload(const RecordRequest& request)
{
    bool copied = false;
    if (ui().askYesNo(QStringLiteral("No local data found on this ") + request.noun
                      + QStringLiteral(".  Would you like to download the data from the server now?"))
        == Answer::Yes) {
        setSearch(request.table, request.fields, request.values);
        Button4Click();
        copied = copyFirstRow(true);
    }
    // The search table is emptied and the current page shown again on both answers.
    m_page->setTable(QString());
    m_window.showPage(viewState().currentPage());
    return copied;
}

void SearchFeature::getDives()
{
    // Without the internet functions the Search page is not there to show the dives.
    if (!m_window.networkFunctionsVisible()) {
        ui().message(QStringLiteral("You must connect to the internet for this feature to function."));
        return;
    }
    setSearch(QStringLiteral("DiveLog"), {QStringLiteral("DiverName")}, {m_data.Divers_Table[fld::DiverName].asString()});
    // The row limit is set before the search, so at most 500 dives are listed.
    m_page->setRowLimit(QStringLiteral("500"));
    m_window.showPage(Page::Search);
    Button4Click();
    // Then the page change rule, as after every command that shows a page.
    m_window.showPage(Page::Search);
}

bool SearchFeature::fetchDiveComputerRecord(const QString& diveStamp, const QString& owner)
{
    server::CopyContext context = copyContext();
    // The dive computer record is identified by dive stamp and owner alone.
    const server::CopyOutcome out = server::copy_server_record(
        context,
        server::fullRowStatement(QStringLiteral("DiveComputer"), {QStringLiteral("DiveStamp"), QStringLiteral("OwnerName")},
                                 {diveStamp, owner}, m_server.session.escaper()),
        m_data.DiveComputer_Table);
    if (!out.reached)
        return false;
    // The server was reached but nothing was stored or kept, so the diver is told and true is
    // still returned.
    if (out.stored + out.keptLocal == 0) {
        ui().setStatus(QStringLiteral("No Records found matching the search."));
        return true;
    }
    m_window.showPage(Page::DiveComputer);
    return true;
}

void SearchFeature::offerSampleData()
{
    // No offer is made when either log holds more than one entry.
    if (m_data.DiveLog_Table.recordCount() > 1 || m_data.OthersLog_Table.recordCount() > 1)
        return;
    showHelpTopic(help_topic::SampleDataOffer);
    if (ui().askYesNo(QStringLiteral("Would you like to download some sample data from the server?")) != Answer::Yes)
        return;
    // The help on the download stays up while it runs; the update check waits for it.
    appState().sampleDataRequested = true;
    showHelpTopic(help_topic::SampleDataDownload);
    {
        // The sample dives are another diver's records: seen only with sharing on, for the
        // copy. The diver's own switch, which decides what is sent, is put back however the
        // copy ends.
        const auto restore = qScopeGuard([sharing = config().enableRecordSharing] {
            config().enableRecordSharing = sharing;
        });
        config().enableRecordSharing = true;
        // Each pass searches the sample diver's dive by number and copies the first row without
        // showing it.
        for (const char* number : {"1", "2"}) {
            setSearch(QStringLiteral("DiveLog"), {QStringLiteral("DiverName"), QStringLiteral("DiveNumber")},
                      {QStringLiteral("Dive Log"), QLatin1String(number)});
            Button4Click();
            // A server that cannot be reached is told once, not once for each sample dive.
            if (!m_server.session.connected())
                break;
            copyFirstRow(false);
        }
    }
    m_page->setTable(QString());
    m_window.showPage(Page::OthersLogs);
    // Dive 1 of the sample diver is selected among the others' logs, whether or not it was copied.
    m_data.OthersLog_Table.locate({QStringLiteral("DiverName"), QStringLiteral("DiveNumber")},
                                  {QStringLiteral("Dive Log"), 1});
}

} // namespace zaf::gui
