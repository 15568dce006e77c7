#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zaf::store {
class Table;
class TData_Form;
} // namespace zaf::store

namespace zaf::exchange {

/// How far a long command has come, in percent; the window that shows it may let the user
/// press Cancel (which sets the program's cancel flag).
using ProgressFn = std::function<void(int percent)>;

/// Writes every record of `table` (primary order, whatever its filter) to `fileName`:
/// the field names, an empty line, then one line per record of the fields' texts. The file
/// is replaced only when the whole table was written. Returns the number of records written,
/// or -1 when the file could not be written (the user has been told).
int Export_logs_to_csv(store::Table& table, const QString& fileName, const ProgressFn& progress = {});

/// What an import did.
struct CsvImportResult {
    int imported = 0;  ///< records stored
    int skipped = 0;   ///< lines that could not become a record (already stored, bad key, …)
    bool refused = false; ///< the file was refused or the import cancelled: nothing was stored
};

/// Adds the records of a file written by Export_logs_to_csv to `table`, through the table's
/// own record rules, in one bulk write. Lines that cannot become a record are skipped
/// silently; a file that cannot be read, a line with more values than the table has fields,
/// or the cancel flag leave the table as it was, the user told why.
CsvImportResult Import_logs_from_csv(store::TData_Form& data, store::Table& table, const QString& fileName,
                                     const ProgressFn& progress = {});

/// One of the tables the Export command writes and the CSV imports read.
struct CsvTable {
    store::Table* table;
    QString fileName; ///< inside the export directory
};
/// The six exported tables, in the order the Export command writes them.
QVector<CsvTable> csvTables(store::TData_Form& data);

/// The Export command's work: makes the export directory when missing and exports the six
/// tables into it. Returns false when a file could not be written (the user has been told).
bool exportAllTables(store::TData_Form& data, const ProgressFn& progress = {});

} // namespace zaf::exchange
