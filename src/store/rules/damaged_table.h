#pragma once

#include <QString>

namespace zaf::store {

class Table;

/// The folder inside the data directory where damaged table files are kept.
QString damagedTablesDirectory();

/// What becomes of a table file proven damaged once the diver has agreed to go on without
/// it: the file is never deleted but moved into `damagedTablesDirectory()` under its name
/// and the date, and the diver is told where. Then the diver may have the table back from
/// the newest sound backup of it, or else keep the records that can still be read from the
/// damaged file; otherwise the table starts empty at its next opening. `caption` names the
/// table as the question about it did. False (and nothing moved) when the file could not be
/// moved aside.
bool setAsideDamagedTable(Table& table, const QString& caption);

} // namespace zaf::store
