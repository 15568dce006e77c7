#pragma once

#include "store/engine/field_def.h"

#include <QString>

namespace zaf::store::table_rescue {

/// The first problem SQLite's full integrity check finds in a table file (every page, and
/// every index against its records); empty when the file is sound. A file that cannot be
/// read at all gives the reason it cannot.
QString integrityProblem(const QString& fileName);

/// Copies a table file page by page into `target` (replaced, along with any log beside it)
/// and writes it out to disk. Throws DatabaseError; `target` is then left as it was.
void copyTableFile(const QString& source, const QString& target);

/// Writes every record of the damaged table file `damagedFile` that can still be read into a
/// fresh table of layout `def` at `tablePath` (which must not be open), record by record, so
/// that a damaged page costs only the records on it. A file whose header alone is damaged is
/// read through a mended copy of the header. Returns how many records were kept; the fresh
/// table is put in place only when it is whole. Throws DatabaseError when no table could be
/// written (the old file at `tablePath`, if any, is then untouched).
int salvageRecords(const QString& damagedFile, const QString& tablePath, const TableDef& def);

} // namespace zaf::store::table_rescue
