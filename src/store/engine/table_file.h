#pragma once

#include "store/engine/field_def.h"

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3_stmt;

namespace zaf::store {

class SqliteFile;

/// How a table is laid out inside its database file. The records live in `records`, one
/// column per field under the field's own name; a text field of a case-insensitive index
/// has a second, case-folded column beside it. The field and index definitions are kept in
/// `zaf_fields` and `zaf_indexes`, so a file describes itself like a table file should.
namespace table_file {

QString fileNameFor(const QString& tablePath);          ///< "…/DiveLog" -> "…/DiveLog.DB"
QString quoted(const QString& identifier);              ///< "name" with inner quotes doubled
QString foldedColumn(const QString& field);             ///< the case-folded shadow column of a text field
/// Text fields that need a case-folded shadow column (members of a case-insensitive index).
QStringList foldedFields(const TableDef& def);

/// Creates the table empty (replacing any table of that name). Throws DatabaseError.
void create(const QString& tablePath, const TableDef& def);
/// Deletes the table with all its files. Throws DatabaseError when a table object has it
/// open or a file cannot be removed.
void remove(const QString& tablePath);
/// The files the engine really writes for a table that exist now (the .DB and, while it is
/// open, its write-ahead log and shared-memory files).
QStringList existingFiles(const QString& tablePath);
/// Reads the layout a file describes. Throws DatabaseError when it is no table file.
TableDef readLayout(SqliteFile& file);
/// The name of the index on the owner and the primary key, for a table that has both.
extern const char* const kOwnerIndex;
/// Makes sure a table with an owner stamp and a primary key has the index `kOwnerIndex` on
/// (OwnerName, the other primary key fields): the program shows every such table filtered to one
/// owner, in key order, and that index answers both without reading other owners' records.
/// It is the engine's own help, not part of the layout. Throws DatabaseError.
void ensureOwnerIndex(SqliteFile& file, const TableDef& def);

/// The value a key column holds for an empty field of the given type: below every real
/// value of the type, so empties sort first and two empties are equal to a unique index.
QVariant emptyKeyValue(FieldType type);
const char* typeName(FieldType type);
/// A result column read back as the value of a field of that type (invalid for the empty
/// value, a text field's empty text as an empty QString).
QVariant readColumn(sqlite3_stmt* stmt, int column, FieldType type);
/// The same value as readColumn, put into `slot`: a slot that already holds a value of the
/// kind keeps its memory (a text its buffer), so a reader stepping many rows does not make
/// every value anew.
void readColumnInto(sqlite3_stmt* stmt, int column, FieldType type, QVariant& slot);
/// Orders two keys as the file orders them (`Table::storedKey`): column by column, numbers by
/// value and texts by their UTF-8 bytes. Negative, zero or positive, as a three-way compare.
int compareStored(const QVariantList& a, const QVariantList& b);

} // namespace table_file
} // namespace zaf::store
