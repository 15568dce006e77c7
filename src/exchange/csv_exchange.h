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
    int imported = 0;  ///< records stored, or the diver's own record updated
    int skipped = 0;   ///< records already stored
    bool refused = false; ///< the file was refused or the import cancelled: nothing was stored
};

/// Adds the records of a file written by Export_logs_to_csv to `table`, through the table's
/// own record rules, in one bulk write, the whole file or nothing. The first line must name
/// the table's fields (or its leading ones); every further line with a value in its first
/// field is a record of that many values, each one its field can take. Records already
/// stored are skipped; the diver's own line of a Divers file updates the diver's own record.
/// A file that is no text, has another header, or a line that is cut short or holds a value
/// its field cannot take is refused, as is Cancel: the table is left as it was, the user told
/// why and on which line.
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
