/*
 * Creates, deletes and reads back table files. Each is an SQLite file with one `records` table,
 * its indexes, and two description tables, `zaf_fields` and `zaf_indexes`, from which `readLayout`
 * rebuilds the TableDef. `create` builds all of these and writes the layout rows in one
 * transaction. Every column is NOT NULL, so an empty field is stored as a per-type sentinel from
 * `emptyKeyValue`, and `readColumnInto` turns that sentinel back into a null QVariant.
 * `compareStored` orders stored key lists column by column, the way the rest of the engine
 * compares them with the file's order.
 */
#include "store/engine/table_file.h"

#include "store/engine/errors.h"
#include "store/engine/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace zaf::store::table_file {
namespace {

// One row of the type table: the field type, the name written to and matched in `zaf_fields`, and
// the SQLite column type used by `createSql`.
struct TypeName {
    FieldType type;
    const char* name;
    const char* sqlType;
};

// Several field types share one SQLite storage class; only the `name` tells them apart when a
// layout is read back.
constexpr TypeName kTypes[] = {
    {FieldType::Text, "text", "TEXT"},           {FieldType::Int32, "int32", "INTEGER"},
    {FieldType::Int16, "int16", "INTEGER"},      {FieldType::Float, "float", "REAL"},
    {FieldType::Money, "money", "REAL"},         {FieldType::Logical, "logical", "INTEGER"},
    {FieldType::Date, "date", "REAL"},           {FieldType::DateTime, "datetime", "REAL"},
    {FieldType::Memo, "memo", "TEXT"},           {FieldType::FMemo, "fmemo", "TEXT"},
    {FieldType::AutoInc, "autoinc", "INTEGER"},
};

// Linear search; a type missing from `kTypes` falls back to the first entry, so it would be
// written as "text"/TEXT.
const TypeName& entry(FieldType type)
{
    for (const TypeName& t : kTypes)
        if (t.type == type)
            return t;
    return kTypes[0];
}

// Exact, case-sensitive match on the stored name; an unknown name gives nullopt, which
// `readLayoutOf` turns into a DatabaseError.
std::optional<FieldType> typeFromName(const QString& name)
{
    for (const TypeName& t : kTypes)
        if (name == QLatin1String(t.name))
            return t.type;
    return std::nullopt;
}

// For a case-insensitive index, each text field is indexed through its folded shadow column
// instead of its own. For example, field Name in such an index gives "_fold_Name". A field the
// layout lacks (index -1) is used under its own name, unfolded.
QString indexColumns(const TableDef& def, const IndexDef& index)
{
    QStringList columns;
    for (const QString& f : index.fields) {
        const int i = def.fieldIndex(f);
        const bool folded = index.caseInsensitive && i >= 0 && def.fields[i].type == FieldType::Text;
        columns.append(quoted(folded ? foldedColumn(f) : f));
    }
    return columns.join(QLatin1Char(','));
}

// Returns several statements joined by semicolons for one `exec`. The shadow columns come after
// every field column. The primary key index is always named `pk`, unique and never folded.
// Secondary indexes are named ix0, ix1, … by position; their own names live only in `zaf_indexes`.
QString createSql(const TableDef& def)
{
    QStringList columns;
    for (const FieldDef& f : def.fields)
        columns.append(quoted(f.name) + QLatin1Char(' ') + QLatin1String(entry(f.type).sqlType) +
                       QStringLiteral(" NOT NULL"));
    for (const QString& f : foldedFields(def))
        columns.append(quoted(foldedColumn(f)) + QStringLiteral(" TEXT NOT NULL"));
    QString sql = QStringLiteral("CREATE TABLE records(%1);").arg(columns.join(QLatin1Char(',')));
    if (!def.primaryKey.isEmpty())
        sql += QStringLiteral("CREATE UNIQUE INDEX pk ON records(%1);")
                   .arg(indexColumns(def, IndexDef{QString(), def.primaryKey, true, false}));
    int n = 0;
    for (const IndexDef& index : def.secondaryIndexes)
        sql += QStringLiteral("CREATE %1INDEX ix%2 ON records(%3);")
                   .arg(index.unique ? QStringLiteral("UNIQUE ") : QString())
                   .arg(n++)
                   .arg(indexColumns(def, index));
    sql += QStringLiteral("CREATE TABLE zaf_fields(pos INTEGER PRIMARY KEY, name TEXT, type TEXT, size INTEGER);"
                          "CREATE TABLE zaf_indexes(name TEXT, pos INTEGER, field TEXT, is_unique INTEGER,"
                          " nocase INTEGER);");
    return sql;
}

// Writes one `zaf_fields` row per field with its position. It then writes one `zaf_indexes` row
// per index field, primary key first. The key's rows carry an empty index name, which is how
// `readLayoutOf` tells them from secondary indexes.
void writeLayout(SqliteFile& file, const TableDef& def)
{
    sqlite3_stmt* fields = file.statement("INSERT INTO zaf_fields VALUES(?,?,?,?)");
    for (int i = 0; i < def.fields.size(); ++i) {
        StatementScope scope(fields);
        const FieldDef& f = def.fields[i];
        const QByteArray name = f.name.toUtf8();
        sqlite3_bind_int(fields, 1, i);
        sqlite3_bind_text(fields, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(fields, 3, entry(f.type).name, -1, SQLITE_STATIC);
        sqlite3_bind_int(fields, 4, f.size);
        if (sqlite3_step(fields) != SQLITE_DONE)
            file.fail(sqlite3_errcode(file.handle()), QStringLiteral("writing the layout"));
    }
    sqlite3_stmt* indexes = file.statement("INSERT INTO zaf_indexes VALUES(?,?,?,?,?)");
    QVector<IndexDef> all{IndexDef{QString(), def.primaryKey, true, false}};
    all += def.secondaryIndexes;
    for (const IndexDef& index : all) {
        // `pos` is the field's place within its index; rows of one index are written together, so
        // `readLayoutOf` can group them by consecutive name.
        for (int pos = 0; pos < index.fields.size(); ++pos) {
            StatementScope scope(indexes);
            const QByteArray name = index.name.toUtf8();
            const QByteArray field = index.fields[pos].toUtf8();
            sqlite3_bind_text(indexes, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(indexes, 2, pos);
            sqlite3_bind_text(indexes, 3, field.constData(), int(field.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(indexes, 4, index.unique ? 1 : 0);
            sqlite3_bind_int(indexes, 5, index.caseInsensitive ? 1 : 0);
            if (sqlite3_step(indexes) != SQLITE_DONE)
                file.fail(sqlite3_errcode(file.handle()), QStringLiteral("writing the layout"));
        }
    }
}

// Declared ahead so that `readLayout` can wrap it before its definition.
TableDef readLayoutOf(SqliteFile& file);

// A NULL column reads as an empty string, not a null QString.
QString columnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text ? text : "");
}

} // namespace

// Example: "…/data/DiveLog" gives "…/data/DiveLog.DB".
QString fileNameFor(const QString& tablePath)
{
    return tablePath + QStringLiteral(".DB");
}

// Doubles any embedded quote: a"b becomes "a""b", so any field name is a valid SQL identifier.
QString quoted(const QString& identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Example: field "Name" has the shadow column "_fold_Name".
QString foldedColumn(const QString& field)
{
    return QStringLiteral("_fold_") + field;
}

// Lists each text field of a case-insensitive secondary index once, spelled as in the layout, in
// first-seen order. The primary key is never folded, and non-text fields are skipped.
QStringList foldedFields(const TableDef& def)
{
    QStringList out;
    for (const IndexDef& index : def.secondaryIndexes) {
        if (!index.caseInsensitive)
            continue;
        for (const QString& f : index.fields) {
            const int i = def.fieldIndex(f);
            if (i >= 0 && def.fields[i].type == FieldType::Text && !out.contains(def.fields[i].name))
                out.append(def.fields[i].name);
        }
    }
    return out;
}

// Any existing file and its companions are deleted first, which throws while the file is open. On
// a DatabaseError the half-made file is deleted unless some connection still holds it open, and
// the error is passed on.
void create(const QString& tablePath, const TableDef& def)
{
    remove(tablePath);
    const QString fileName = fileNameFor(tablePath);
    try {
        auto file = SqliteFile::open(fileName, true);
        file->exec("BEGIN");
        file->exec(createSql(def).toUtf8());
        writeLayout(*file, def);
        file->exec("COMMIT");
    } catch (const DatabaseError&) {
        if (!SqliteFile::isOpen(fileName))
            QFile::remove(fileName);
        throw;
    }
}

// Refuses while any connection has the file open. It deletes the main file and its -wal, -shm and
// -journal companions, skipping those that do not exist. The first one that cannot be deleted
// throws, leaving the rest in place.
void remove(const QString& tablePath)
{
    const QString fileName = fileNameFor(tablePath);
    if (SqliteFile::isOpen(fileName))
        throw DatabaseError(QStringLiteral("Table is busy. Table: %1").arg(tablePath));
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString name = fileName + suffix;
        if (QFileInfo::exists(name) && !QFile::remove(name))
            throw DatabaseError(QStringLiteral("Cannot delete %1").arg(name));
    }
}

// Only the main file, -wal and -shm are listed; a -journal file is not.
QStringList existingFiles(const QString& tablePath)
{
    QStringList out;
    const QString fileName = fileNameFor(tablePath);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(fileName + suffix))
            out.append(fileName + suffix);
    return out;
}

// Errors of cause Other, such as a missing `zaf_fields` table, are rethrown as Damaged, meaning
// the file is no table file. Other causes pass through unchanged.
TableDef readLayout(SqliteFile& file)
{
    try {
        return readLayoutOf(file);
    } catch (const DatabaseError& e) {
        if (e.cause() != DatabaseError::Cause::Other)
            throw;
        // An SQLite file without the description of its fields is no table file.
        throw DatabaseError(QStringLiteral("%1 is no table file (%2)").arg(file.path(), e.message()),
                            DatabaseError::Cause::Damaged);
    }
}

namespace {

// The table name is the file's complete base name ("DiveLog.DB" gives "DiveLog"). Fields are read
// in stored position order, and a file without fields is refused.
TableDef readLayoutOf(SqliteFile& file)
{
    TableDef def;
    def.name = QFileInfo(file.path()).completeBaseName();
    {
        sqlite3_stmt* stmt = file.statement("SELECT name, type, size FROM zaf_fields ORDER BY pos");
        StatementScope scope(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            FieldDef f;
            f.name = columnText(stmt, 0);
            const auto type = typeFromName(columnText(stmt, 1));
            if (!type)
                throw DatabaseError(QStringLiteral("Unknown field type in %1").arg(file.path()));
            f.type = *type;
            f.size = sqlite3_column_int(stmt, 2);
            def.fields.append(f);
        }
        if (rc != SQLITE_DONE)
            file.fail(rc, QStringLiteral("reading the layout"));
    }
    if (def.fields.isEmpty())
        throw DatabaseError(QStringLiteral("No fields in %1").arg(file.path()));
    sqlite3_stmt* stmt = file.statement("SELECT name, field, is_unique, nocase FROM zaf_indexes ORDER BY rowid");
    StatementScope scope(stmt);
    int rc;
    // Rows are read in insertion order. An empty name adds a primary key field. A name differing
    // from the previous index starts a new secondary index, whose unique and nocase flags come
    // from its first row.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString name = columnText(stmt, 0);
        const QString field = columnText(stmt, 1);
        if (name.isEmpty()) {
            def.primaryKey.append(field);
            continue;
        }
        if (def.secondaryIndexes.isEmpty() || def.secondaryIndexes.last().name != name)
            def.secondaryIndexes.append(
                IndexDef{name, {}, sqlite3_column_int(stmt, 2) != 0, sqlite3_column_int(stmt, 3) != 0});
        def.secondaryIndexes.last().fields.append(field);
    }
    if (rc != SQLITE_DONE)
        file.fail(rc, QStringLiteral("reading the layout"));
    return def;
}

} // namespace

// Name of the index `ensureOwnerIndex` creates; `IF NOT EXISTS` makes repeated calls leave it
// alone.
const char* const kOwnerIndex = "zaf_owner_key";

// Does nothing without an OwnerName field or a primary key. The index columns are the owner, then
// the remaining primary key columns, never folded. For example, a key (OwnerName, DiveNumber)
// gives an index on OwnerName, DiveNumber.
void ensureOwnerIndex(SqliteFile& file, const TableDef& def)
{
    const int owner = def.fieldIndex(QStringLiteral("OwnerName"));
    if (owner < 0 || def.primaryKey.isEmpty())
        return;
    // The owner is left out of the key columns that follow: with the owner fixed by the filter
    // the rest then gives the key order, which a repeated owner column would interrupt.
    // A secondary order is not covered: the tables shown in one are small.
    QStringList key = def.primaryKey;
    key.removeIf([&](const QString& f) { return f.compare(def.fields[owner].name, Qt::CaseInsensitive) == 0; });
    const QString columns = quoted(def.fields[owner].name) +
                            (key.isEmpty() ? QString() : QLatin1Char(',') + indexColumns(def, IndexDef{QString(), key, true, false}));
    file.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON records(%2)")
                  .arg(QLatin1String(kOwnerIndex), columns)
                  .toUtf8());
}

// The value stored for an empty field, at or below every real value of its type, so empty fields
// sort first. A type not listed yields an invalid QVariant.
QVariant emptyKeyValue(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::FMemo:
        return QString();
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        return QVariant::fromValue(std::numeric_limits<qint64>::min());
    case FieldType::Logical:
        return QVariant::fromValue(qint64(-1));
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::Date:
    case FieldType::DateTime:
        return -std::numeric_limits<double>::infinity();
    }
    return {};
}

const char* typeName(FieldType type)
{
    return entry(type).name;
}

namespace {

// Decodes UTF-8 into the text a slot holds, reusing that text's memory when nothing else
// shares it (as QVariant::setValue reuses a held value of the same type); a text someone still
// holds a copy of is left to them and a new one made.
void putText(QVariant& slot, const char* utf8, qsizetype size)
{
    // `held` points into the variant only when the slot holds a QString and its storage is not
    // shared with another QVariant.
    QString* held = slot.metaType() == QMetaType::fromType<QString>() && slot.isDetached()
                        ? static_cast<QString*>(const_cast<void*>(slot.constData()))
                        : nullptr;
    // The in-place path needs capacity of at least one unit per byte, so `resize` cannot
    // reallocate. Otherwise a fresh string replaces the slot.
    if (!held || !held->isDetached() || held->capacity() < size) {
        slot = QString::fromUtf8(utf8, size);
        return;
    }
    QString& text = *held;
    // UTF-8 never decodes into more UTF-16 units than it has bytes.
    text.resize(size);
    // Stateless and keeping a leading byte-order mark: the same text QString::fromUtf8 makes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QChar* end = decoder.appendToBuffer(text.data(), QByteArrayView(utf8, size));
    // Cuts the string back to what was decoded: a two-byte "é" fills one unit of the two reserved.
    text.truncate(end - text.constData());
}

} // namespace

// Reverses `emptyKeyValue`. Any negative logical and exactly INT64 min read as null, and negative
// infinity reads as null for the floating types. An SQL NULL in an integer or logical column reads
// as 0 or false, since `sqlite3_column_int64` gives 0 for it. `setValue` lets the slot reuse its
// storage when it already holds that type.
void readColumnInto(sqlite3_stmt* stmt, int column, FieldType type, QVariant& slot)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::FMemo: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        if (text)
            putText(slot, text, sqlite3_column_bytes(stmt, column));
        else
            slot = QString();
        return;
    }
    case FieldType::Logical: {
        const qint64 v = sqlite3_column_int64(stmt, column);
        if (v < 0)
            slot = QVariant();
        else
            slot.setValue(v != 0);
        return;
    }
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc: {
        const qint64 v = sqlite3_column_int64(stmt, column);
        if (v == std::numeric_limits<qint64>::min())
            slot = QVariant();
        else
            slot.setValue(v);
        return;
    }
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::Date:
    case FieldType::DateTime: {
        const double v = sqlite3_column_double(stmt, column);
        if (std::isinf(v) && v < 0)
            slot = QVariant();
        else
            slot.setValue(v);
        return;
    }
    }
    // Reached only for a type no case handles; the slot is cleared.
    slot = QVariant();
}

QVariant readColumn(sqlite3_stmt* stmt, int column, FieldType type)
{
    QVariant value;
    readColumnInto(stmt, column, type, value);
    return value;
}

// Returns -1, 0 or 1. Texts compare by UTF-8 bytes, so "B" (0x42) comes before "a" (0x61). A pair
// where either side is a double compares as doubles; anything else compares as 64-bit integers. A
// NaN ends the comparison as equal for the whole key.
int compareStored(const QVariantList& a, const QVariantList& b)
{
    const auto threeWay = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        const QVariant& x = a[i];
        const QVariant& y = b[i];
        int order = 0;
        if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString) {
            order = threeWay(x.toString().toUtf8(), y.toString().toUtf8());
        } else if (x.typeId() == QMetaType::Double || y.typeId() == QMetaType::Double) {
            const double dx = x.toDouble(), dy = y.toDouble();
            // The file keeps a NaN as NULL, whose place this cannot tell: no order.
            if (std::isnan(dx) || std::isnan(dy))
                return 0;
            order = threeWay(dx, dy);
        } else {
            order = threeWay(x.toLongLong(), y.toLongLong());
        }
        if (order != 0)
            return order;
    }
    // When all shared columns are equal the shorter list comes first: (5) against (5, "a") gives
    // -1.
    return threeWay(a.size(), b.size());
}

} // namespace zaf::store::table_file
