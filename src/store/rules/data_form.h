#pragma once

#include "store/engine/data_source.h"
#include "store/engine/database.h"
#include "store/engine/errors.h"
#include "store/rules/drop_down_lists.h"
#include "store/engine/table.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zaf::store {

class BulkBatch;

/// The data module: owns every local table, their data sources and the connection object
/// for the whole run; opens (and where needed creates) them, and closes and reopens them
/// as a whole. The record rules attach to the tables' events from their own files.
class TData_Form {
public:
    TData_Form();
    ~TData_Form();
    TData_Form(const TData_Form&) = delete;
    TData_Form& operator=(const TData_Form&) = delete;

    /// Opens (and where needed creates) every table; also how the store is reopened.
    void DataCreate();
    /// True when the last DataCreate stopped before opening the tables (the upgrade said so).
    bool openingStopped() const { return m_openingStopped; }
    /// Posts every pending edit, closes the store, reopens it and returns the dive log views
    /// and the divers table to the records they showed.
    void Commit_Changes();
    /// The trace log's table side: appends a line to ZAF_Debug while debug mode is on.
    void write_debug_message(const QString& procedure, const QString& message);

    /// Runs a command that writes many records (a download, an import, a copy, a sort) as one
    /// bulk write: one transaction over every table it writes, the record rules running on
    /// each record as they always do, the diver totals and the drop-down lists brought up to
    /// date once at the end. The result is the same as posting the records one by one. The
    /// display is off meanwhile: what watches the tables' data sources is told once, at the
    /// end, of where each table is (typed text not yet in its record goes in first). When
    /// `writes` throws (or the program dies) before the end, every table is as it was before
    /// and every table object shows what is stored; the exception goes on to the caller.
    /// A bulk write inside another one joins it.
    void bulkWrite(const std::function<void()>& writes);
    /// True while a bulk write runs.
    bool inBulkWrite() const { return m_bulkDepth > 0; }
    /// What the record rules keep for the running bulk write; null outside one.
    BulkBatch* bulkBatch() const { return m_batch.get(); }
    /// Asks for the user's diver totals at the end of the running bulk write.
    void totalsAtEnd() { m_totalsDue = true; }

    Database ZAF_Database{QStringLiteral("ZAF_Database")};

    Table Divers_Table{QStringLiteral("Divers")};
    Table DiveLog_Table{QStringLiteral("DiveLog")};
    Table OthersLog_Table{QStringLiteral("OthersLog")};
    Table divers_log_table{QStringLiteral("divers_log_table")};
    Table DiveSite_Table{QStringLiteral("DiveSite")};
    Table DiveResources_Table{QStringLiteral("DiveResources")};
    Table Travel_Table{QStringLiteral("Travel")};
    Table Equipment_Table{QStringLiteral("Equipment")};
    Table DiveComputer_Table{QStringLiteral("DiveComputer")};
    Table Pictures_Table{QStringLiteral("Pictures")};
    Table MenuItems_Table{QStringLiteral("MenuItems")};
    Table MessageBoard_Table{QStringLiteral("MessageBoard")};
    Table ZAF_Debug_Table{QStringLiteral("ZAF_Debug")};
    Table ZAFHelp_Table{QStringLiteral("ZAFHelp")};

    DataSource Divers_DataSource{&Divers_Table};
    DataSource DiveLog_DataSource{&DiveLog_Table};
    DataSource OthersLog_DataSource{&OthersLog_Table};
    DataSource divers_log_DataSource{&divers_log_table};
    DataSource DiveSite_DataSource{&DiveSite_Table};
    DataSource DiveResources_DataSource{&DiveResources_Table};
    DataSource Travel_DataSource{&Travel_Table};
    DataSource Equipment_DataSource{&Equipment_Table};
    DataSource DiveComputer_DataSource{&DiveComputer_Table};
    DataSource Pictures_DataSource{&Pictures_Table};
    DataSource MenuItems_DataSource{&MenuItems_Table};
    DataSource MessageBoard_DataSource{&MessageBoard_Table};
    DataSource ZAF_Debug_DataSource{&ZAF_Debug_Table};

    /// Step hooks that later parts of the program fill in.
    /// The upkeep before any table opens (an interrupted restore finished, the version
    /// check and table upgrade); false stops the opening there (the tables were left alone
    /// and the program is to close). The program installs `store::upkeepBeforeOpening`.
    std::function<bool()> upkeepHook;
    std::function<void()> loadListsHook;     ///< the drop-down lists, after every opening
    std::function<void()> closeHelpHook;     ///< Commit_Changes closes the help window
    /// How the program restarts after a corrupt table was deleted: the main window lets go of
    /// its single-instance lock and calls restartProgram; tests count the calls. Without one,
    /// restartProgram is called directly.
    std::function<void()> restartHook;
    /// Starts a new copy of the program on the same home, then ends this one without its
    /// shutdown steps.
    static void restartProgram();

    /// Reconciles the dive log's start, end and bottom time after the end time (mode 1) or
    /// the bottom time (mode 2) was edited; only on the diver's own entry.
    void Sync_log_time(int mode);

    /// The dive's gas consumption computation, which the dive calculations install; the dive
    /// log's scroll rule runs it for an entry that has an end pressure but no SAC rate yet.
    std::function<void()> gasComputationHook;

    /// The drop-down lists as read at the last opening of the store.
    DropDownLists dropDownLists;
    /// Fetches a picture file (its name as a record stores it) from the server.
    std::function<void(const QString& fileName)> downloadPictureHook;

    /// The tables posted and saved by Commit_Changes and the shutdown, in that order.
    std::vector<Table*> savedTables();

private:
    struct Opened {
        Table* table;
        QString caption; ///< how the corrupt-table question names it
    };
    /// What kept tables of one opening closed, told once when the opening is over.
    struct Trouble {
        bool diskFull = false;
        QStringList unopened; ///< captions of tables that could not be opened for another reason
        QString reason;       ///< why the first of them could not
    };
    void pointTables();
    void openTraceTable();
    void openOrCreate(const Opened& entry, Trouble& trouble);
    void openingFailed(const Opened& entry, const DatabaseError& error, Trouble& trouble);
    void askAboutDamage(const Opened& entry);
    static void tell(const Trouble& trouble);
    void openLogViews();

    /// The tables whose data sources a bulk write keeps quiet.
    std::vector<Table*> shownTables();

    int m_bulkDepth = 0;
    std::unique_ptr<BulkBatch> m_batch;
    bool m_openingStopped = false;
    bool m_totalsDue = false;
};

/// Commit_Changes with work for the files in the middle: posts every pending edit, closes the
/// store, runs `whileClosed` (nothing has a table file open then), reopens the store and
/// returns the dive log views and the divers table to the records they showed.
void closedWhile(TData_Form& data, const std::function<void()>& whileClosed);

} // namespace zaf::store
