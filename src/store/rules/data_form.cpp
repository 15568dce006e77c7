/*
 * Owns the program's tables and their opening cycle. The constructor binds each table to its
 * schema definition and installs the rules, hooks and trace writer. DataCreate points the tables
 * at the data directory, runs the upkeep hook, then opens or creates them in a fixed order,
 * gathering full-disk and unopened troubles into one report; it restarts the program when a
 * damaged table was set aside. closedWhile posts pending edits, closes the database around a
 * caller's action, reopens everything through DataCreate and restores record positions. bulkWrite
 * runs many writes in one SQLite transaction with the display off, batching lookups and computing
 * diver totals once.
 */
#include "store/rules/data_form.h"

#include "core/app_state.h"
#include "core/day_count.h"
#include "core/owner_only_files.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "store/rules/bulk_batch.h"
#include "store/rules/dive_log_rules.h"
#include "store/rules/damaged_table.h"
#include "store/rules/diver_totals.h"
#include "store/engine/errors.h"
#include "store/rules/menu_items.h"
#include "store/rules/other_table_rules.h"
#include "store/engine/schema.h"
#include "store/engine/sqlite_file.h"
#include "store/engine/table_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace zaf::store {

TData_Form::TData_Form()
{
    struct Binding {
        Table& table;
        const TableDef& def;
    };
    // OthersLog_Table and divers_log_table take the DiveLog definition; pointTables also points
    // them at the DiveLog file, so they are further views of the one log.
    const Binding bindings[] = {
        {Divers_Table, schema::divers()},
        {DiveLog_Table, schema::diveLog()},
        {OthersLog_Table, schema::diveLog()},
        {divers_log_table, schema::diveLog()},
        {DiveSite_Table, schema::diveSite()},
        {DiveResources_Table, schema::diveResources()},
        {Travel_Table, schema::travel()},
        {Equipment_Table, schema::equipment()},
        {DiveComputer_Table, schema::diveComputer()},
        {Pictures_Table, schema::pictures()},
        {MenuItems_Table, schema::menuItems()},
        {MessageBoard_Table, schema::messageBoard()},
        {ZAF_Debug_Table, schema::zafDebug()},
        {ZAFHelp_Table, schema::zafHelp()},
    };
    for (const Binding& b : bindings)
        b.table.setDefinition(b.def);
    // DiveComputer_Table is the only table given a named index here.
    DiveComputer_Table.setIndexName(QStringLiteral("DateTime_Index"));
    installDiveLogRules(*this);
    installOtherTableRules(*this);
    loadListsHook = [this] { read_menuitems(*this); };
    // Engine trace lines go through write_debug_message, so they are stored only in debug mode.
    setTraceWriter([this](const QString& procedure, const QString& message) {
        write_debug_message(procedure, message);
    });
}

TData_Form::~TData_Form()
{
    // The trace writer captures this, so it is cleared before anything else is closed and must not
    // outlive the form.
    setTraceWriter({});
    ZAF_Database.close();
    ZAFHelp_Table.close();
}

// Only these eight tables have their pending edits posted by closedWhile; the log views, menu
// items, message board, trace and help tables are left out.
std::vector<Table*> TData_Form::savedTables()
{
    return {&Divers_Table,    &DiveLog_Table,      &DiveSite_Table, &DiveResources_Table,
            &Travel_Table,    &Equipment_Table,    &DiveComputer_Table, &Pictures_Table};
}

void TData_Form::pointTables()
{
    const QString data = dataDirectory();
    ZAF_Database.setDirectory(data);
    ZAF_Database.open();
    // Every table here shares ZAF_Database and sits in the data directory under its name; the two
    // log views share the DiveLog path, while ZAFHelp lives in the help directory and gets no
    // database.
    const std::pair<Table*, const char*> tables[] = {
        {&Divers_Table, "Divers"},           {&DiveLog_Table, "DiveLog"},       {&DiveSite_Table, "DiveSite"},
        {&DiveResources_Table, "DiveResources"}, {&Travel_Table, "Travel"},     {&Equipment_Table, "Equipment"},
        {&DiveComputer_Table, "DiveComputer"}, {&Pictures_Table, "Pictures"},   {&MenuItems_Table, "MenuItems"},
        {&MessageBoard_Table, "MessageBoard"}, {&ZAF_Debug_Table, "ZAF_Debug"},
        {&OthersLog_Table, "DiveLog"},       {&divers_log_table, "DiveLog"},
    };
    for (const auto& [table, name] : tables) {
        table->setDatabase(&ZAF_Database);
        table->setPath(data + QLatin1String(name));
    }
    ZAFHelp_Table.setPath(helpDirectory() + QStringLiteral("ZAFHelp"));
}

void TData_Form::DataCreate()
{
    AppState& state = appState();
    // DataCreate sets this flag itself just before a restart, so a later call made while the
    // program exits does nothing.
    if (state.otherInstance)
        return;
    state.exitRequested = false;
    // The log and the diver file beside it (passwords included) are the diver's alone.
    makeOwnerOnlyDirectory(programDirectory());
    makeOwnerOnlyDirectory(dataDirectory());
    QDir().mkpath(picturesDirectory());
    // A dblock.txt beside the program once told the engine where to keep its lock files;
    // SQLite keeps its own beside each table, so the file is accepted and changes nothing.
    pointTables();
    // An upkeep hook that returns false stops the opening before any table is opened, and
    // m_openingStopped records that outcome.
    m_openingStopped = upkeepHook && !upkeepHook();
    if (m_openingStopped)
        return;
    // The trace table is settled before the others, so errors met while opening them can already
    // be traced.
    openTraceTable();

    const Opened order[] = {
        {&MenuItems_Table, QStringLiteral("Menu Item")},
        {&Pictures_Table, QStringLiteral("Picture")},
        {&Divers_Table, QStringLiteral("Divers")},
        {&DiveLog_Table, QStringLiteral("DiveLog")},
        {&DiveSite_Table, QStringLiteral("DiveSite")},
        {&DiveResources_Table, QStringLiteral("DiveResources")},
        {&Travel_Table, QStringLiteral("Travel")},
        {&Equipment_Table, QStringLiteral("Equipment")},
        {&DiveComputer_Table, QStringLiteral("DiveComputer")},
        {&MessageBoard_Table, QStringLiteral("MessageBoard")},
    };
    Trouble trouble;
    for (const Opened& entry : order) {
        openOrCreate(entry, trouble);
        // A table that opened but found the disk full still adds to the single full-disk warning.
        trouble.diskFull = trouble.diskFull || entry.table->openedOnFullDisk();
    }
    openLogViews();
    tell(trouble);

    // exitRequested is set only after a damaged table was moved aside, so the lists are not loaded
    // from the half-opened set; the program restarts through the hook or restartProgram.
    if (state.exitRequested) {
        state.otherInstance = true;
        if (restartHook)
            restartHook();
        else
            restartProgram();
        return;
    }
    if (loadListsHook)
        loadListsHook();
}

void TData_Form::openTraceTable()
{
    // In debug mode the trace table is opened, or created and then opened when the open fails;
    // outside debug mode it is closed and its file removed with errors ignored, so a non-debug
    // start discards the old trace.
    if (appState().debugMode) {
        try {
            ZAF_Debug_Table.open();
        } catch (const DatabaseError&) {
            try {
                table_file::create(ZAF_Debug_Table.path(), schema::zafDebug());
                ZAF_Debug_Table.open();
            } catch (const DatabaseError&) {
                // Without a trace table the program runs on; trace lines are then dropped.
            }
        }
        return;
    }
    ZAF_Debug_Table.close();
    try {
        table_file::remove(ZAF_Debug_Table.path());
    } catch (const DatabaseError&) {
    }
}

void TData_Form::openOrCreate(const Opened& entry, Trouble& trouble)
{
    Table& table = *entry.table;
    try {
        table.open();
        return;
    } catch (const DatabaseError& e) {
        // An existing file that fails to open goes to openingFailed and is never created afresh;
        // only a missing file is created from its schema.
        if (QFileInfo::exists(table.fileName())) {
            openingFailed(entry, e, trouble);
            return;
        }
    }
    try {
        table_file::create(table.path(), *schema::byName(table.objectName()));
        table.open();
    } catch (const DatabaseError& e) {
        // Only a full disk is absorbed while creating; any other error propagates out of
        // DataCreate.
        if (e.cause() != DatabaseError::Cause::DiskFull)
            throw;
        trouble.diskFull = true;
    }
}

void TData_Form::openingFailed(const Opened& entry, const DatabaseError& error, Trouble& trouble)
{
    // Damaged leads to a question, DiskFull joins the single warning, and any other cause lists
    // the table as unopened, keeping only the first such error's message as the reason.
    switch (error.cause()) {
    case DatabaseError::Cause::Damaged:
        askAboutDamage(entry);
        return;
    case DatabaseError::Cause::DiskFull:
        trouble.diskFull = true;
        return;
    case DatabaseError::Cause::Other:
        // Unreachable, read-only or locked says nothing about the records inside: the file
        // stays as it is, closed for now, and is tried again at the next opening.
        write_debug_message(QStringLiteral("TData_Form.DataCreate"), error.message());
        if (trouble.unopened.isEmpty())
            trouble.reason = error.message();
        trouble.unopened.append(entry.caption);
        return;
    }
}

void TData_Form::askAboutDamage(const Opened& entry)
{
    // No is the default: a hasty Enter must not cost the diver a table.
    const Answer answer = ui().askYesNoDefaultNo(
        QStringLiteral("Your %1 Database has become corrupt.  Delete all data and continue?").arg(entry.caption));
    // exitRequested is raised only when the diver says Yes and the file was actually moved aside;
    // a No leaves the table closed and untouched.
    if (answer == Answer::Yes && setAsideDamagedTable(*entry.table, entry.caption))
        appState().exitRequested = true;
}

void TData_Form::tell(const Trouble& trouble)
{
    if (trouble.diskFull)
        ui().message(fullDiskMessage(), MessageKind::Warning);
    // With Travel and Equipment unopened, the message names "Travel, Equipment Databases" and
    // gives the first table's error in brackets.
    if (!trouble.unopened.isEmpty())
        ui().message(QStringLiteral("ZAF could not open your %1 %2 (%3).  Nothing was changed or deleted; ZAF "
                                    "tries again the next time it opens its tables.")
                         .arg(trouble.unopened.join(QStringLiteral(", ")),
                              trouble.unopened.size() == 1 ? QStringLiteral("Database") : QStringLiteral("Databases"),
                              trouble.reason),
                     MessageKind::Warning);
}

void TData_Form::openLogViews()
{
    // The two views read the DiveLog file, so they are opened only when DiveLog itself opened;
    // their own open errors are not caught here.
    if (!DiveLog_Table.isOpen())
        return;
    OthersLog_Table.open();
    divers_log_table.open();
}

void TData_Form::restartProgram()
{
    // The new process runs the same executable with --home and the program directory, using that
    // directory as its working directory; this instance then exits with code 0.
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--home"), programDirectory()}, programDirectory());
    QCoreApplication::exit(0);
}

void closedWhile(TData_Form& data, const std::function<void()>& whileClosed)
{
    const QString procedure = QStringLiteral("TData_Form.Commit_Changes");
    write_debug_message(procedure, QStringLiteral("enter"));
    QStringList refusedForRoom;
    // Each saved table with an edit in progress first has its typed values written into the
    // record, and is posted only when that left it modified.
    for (Table* table : data.savedTables()) {
        if (table->isOpen() && table->isEditing()) {
            try {
                // A number typed and not yet written counts as a change to keep.
                table->updateRecord();
                if (table->modified())
                    table->post();
            } catch (const DatabaseError& e) {
                // The edit stays pending; the close below drops it as it always has. One
                // refused for want of room was never the diver's mistake: they are told.
                if (e.cause() == DatabaseError::Cause::DiskFull)
                    refusedForRoom.append(table->objectName());
            }
        }
    }
    if (!refusedForRoom.isEmpty())
        ui().message(QStringLiteral("The disk holding your log is full, so your unsaved changes to the %1 %2 could "
                                    "not be saved and were given up.  Free some space on that disk, then enter them "
                                    "again.")
                         .arg(refusedForRoom.join(QStringLiteral(", ")),
                              refusedForRoom.size() == 1 ? QStringLiteral("record") : QStringLiteral("records")),
                     MessageKind::Warning);
    if (data.closeHelpHook) {
        try {
            data.closeHelpHook();
        } catch (...) {
        }
    }
    // Positions are read before the close so that the reopened DiveLog, OthersLog and Divers
    // tables return to the same entries; -1 marks a closed table, and only positive numbers are
    // restored.
    const std::pair<Table*, int> places[] = {
        {&data.DiveLog_Table, data.DiveLog_Table.isOpen() ? data.DiveLog_Table.recNo() : -1},
        {&data.OthersLog_Table, data.OthersLog_Table.isOpen() ? data.OthersLog_Table.recNo() : -1},
        {&data.Divers_Table, data.Divers_Table.isOpen() ? data.Divers_Table.recNo() : -1}};
    // whileClosed and the reopening below both run after this close, with the database closed in
    // between.
    data.ZAF_Database.close();
    if (whileClosed)
        whileClosed();
    // A table that DataCreate leaves closed, for example after a stop or a restart, is skipped by
    // the position restore.
    data.DataCreate();
    for (const auto& [table, rec] : places)
        if (table->isOpen() && rec > 0)
            table->setRecNo(rec);
    write_debug_message(procedure, QStringLiteral("exit"));
}

void TData_Form::Commit_Changes()
{
    closedWhile(*this, {});
}

void TData_Form::write_debug_message(const QString& procedure, const QString& message)
{
    // A trace line needs debug mode and an open trace table, which is opened on demand once its
    // path is set; any failure to open drops the line.
    if (!appState().debugMode)
        return;
    if (!ZAF_Debug_Table.isOpen()) {
        try {
            if (!ZAF_Debug_Table.path().isEmpty())
                ZAF_Debug_Table.open();
        } catch (const DatabaseError&) {
            return;
        }
    }
    if (!ZAF_Debug_Table.isOpen())
        return;
    // Values follow the trace table's column order: day count, an empty value, procedure, then
    // message.
    ZAF_Debug_Table.appendRecord({nowDayCount(), QVariant(), procedure, message});
}

} // namespace zaf::store

namespace zaf::store {

// Only data sources bound to an open table are collected, so bulkWrite never disables or
// re-enables a closed table.
std::vector<Table*> TData_Form::shownTables()
{
    std::vector<Table*> tables;
    for (DataSource* source : {&Divers_DataSource, &DiveLog_DataSource, &OthersLog_DataSource, &divers_log_DataSource,
                               &DiveSite_DataSource, &DiveResources_DataSource, &Travel_DataSource,
                               &Equipment_DataSource, &DiveComputer_DataSource, &Pictures_DataSource,
                               &MenuItems_DataSource, &MessageBoard_DataSource, &ZAF_Debug_DataSource})
        if (source->table() && source->table()->isOpen())
            tables.push_back(source->table());
    return tables;
}

namespace {

/// The display of some tables off for a scope: their data sources tell nothing until it is
/// turned on again, and then each tells once where its table is.
class DisplayOff {
public:
    explicit DisplayOff(std::vector<Table*> tables) : m_tables(std::move(tables))
    {
        for (Table* table : m_tables) {
            // What is typed on a page and not yet in its record would be missed by a post
            // made while the display is off.
            if (table->isEditing())
                table->updateRecord();
            table->disableControls();
        }
    }
    // Runs only when turnOn was never reached, as when the writes threw, and re-enables every
    // table while swallowing errors so that the error already in flight is the one that leaves.
    ~DisplayOff()
    {
        if (m_on)
            return;
        for (Table* table : m_tables) {
            try {
                table->enableControls();
            } catch (...) {
                // Already leaving with the bulk writer's own error, which is the one to tell.
            }
        }
    }
    DisplayOff(const DisplayOff&) = delete;
    DisplayOff& operator=(const DisplayOff&) = delete;

    /// Turns the display on again, every table's, even when one of the watchers throws.
    void turnOn()
    {
        m_on = true;
        // The first error is kept and rethrown after the loop, so one throwing watcher does not
        // leave later tables disabled.
        std::exception_ptr first;
        for (Table* table : m_tables) {
            try {
                table->enableControls();
            } catch (...) {
                if (!first)
                    first = std::current_exception();
            }
        }
        if (first)
            std::rethrow_exception(first);
    }

private:
    std::vector<Table*> m_tables;
    bool m_on = false;
};

} // namespace

void TData_Form::bulkWrite(const std::function<void()>& writes)
{
    // A nested call runs its writes directly inside the outer call's transaction, batch and
    // pending totals.
    if (m_bulkDepth > 0) {
        writes();
        return;
    }
    Table& items = MenuItems_Table;
    // -1 stands for a closed MenuItems table; the count is compared after the writes to decide
    // whether the lists are reloaded.
    const int listEntries = items.isOpen() ? items.recordCount() : -1;
    DisplayOff display(shownTables());
    // Depth resets the nesting level, the pending totals and the batch on every way out, including
    // when the transaction throws.
    struct Depth {
        TData_Form& data;
        ~Depth()
        {
            data.m_bulkDepth = 0;
            data.m_totalsDue = false;
            data.m_batch.reset();
        }
    } depth{*this};
    m_bulkDepth = 1;
    m_totalsDue = false;
    m_batch = std::make_unique<BulkBatch>();
    SqliteFile::transaction([this, &writes] {
        writes();
        // Inside the transaction still: the totals are stored with the records or not at all.
        m_bulkDepth = 0;
        m_batch.reset();
        if (m_totalsDue) {
            m_totalsDue = false;
            userDiverTotals(*this);
        }
    });
    // The lists are reloaded only when the MenuItems record count changed: 40 entries before and
    // 41 after triggers a reload, while 40 and 40 does not.
    if (loadListsHook && items.isOpen() && items.recordCount() != listEntries)
        loadListsHook();
    // The display comes back on last, after any reload; when the transaction throws, this line is
    // skipped and DisplayOff's destructor turns it on instead.
    display.turnOn();
}

} // namespace zaf::store
