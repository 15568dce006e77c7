/*
 * Keeps one record of the "records" table of a shared SQLite file as a cursor, with a field
 * buffer, a key position and SQL statements built from the current order and filter. open() takes
 * the shared SqliteFile, checks that the file is whole and has the layout expected, builds the
 * write and order SQL, then reads the first matching record; the path and the definition can be
 * changed only while closed. Moves compare the row value of the order columns plus rowid against
 * the current position, so every order is total. The file's generation counter tells a cursor when
 * writes through another table object may have made its buffer stale. Changes reach attached data
 * sources unless controls are disabled.
 */
#include "store/engine/table.h"
#include "store/engine/table_watch.h"

#include "store/engine/data_source.h"
#include "store/engine/database.h"
#include "store/engine/errors.h"
#include "store/engine/sqlite_file.h"
#include "store/engine/table_file.h"
#include "store/engine/table_sql.h"
#include "store/engine/text_fold.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace zaf::store {

using table_file::quoted;

namespace {

// Maps a comparison to its SQL operator with one placeholder; a value outside the listed cases
// falls back to equality.
const char* sqlOp(Filter::Op op)
{
    switch (op) {
    case Filter::Op::Equal: return " = ?";
    case Filter::Op::NotEqual: return " <> ?";
    case Filter::Op::Less: return " < ?";
    case Filter::Op::LessEqual: return " <= ?";
    case Filter::Op::Greater: return " > ?";
    case Filter::Op::GreaterEqual: return " >= ?";
    }
    return " = ?";
}

// True for a not-equal comparison, or for an AND with such a comparison at any depth; an OR never
// counts. Example: (owner <> x AND year > 2000) is true, (owner <> x OR year > 2000) is false.
bool leavesOutOneValue(const Filter::Node& node)
{
    if (node.kind == Filter::Node::Kind::Compare)
        return node.op == Filter::Op::NotEqual;
    return node.kind == Filter::Node::Kind::And &&
           std::any_of(node.children.begin(), node.children.end(), [](const auto& c) { return leavesOutOneValue(*c); });
}

} // namespace

Table::Table(QString objectName) : m_objectName(std::move(objectName)) {}

// close() may throw from SQLite, and a destructor must not, so its errors are dropped; sources and
// watches then lose their pointer to this table instead of keeping a dangling one.
Table::~Table()
{
    try {
        close();
    } catch (...) {
    }
    if (m_database)
        m_database->unregisterTable(this);
    for (DataSource* source : m_sources)
        source->setTable(nullptr);
    for (TableWatch* watch : m_watches)
        watch->m_table = nullptr;
}

void Table::setPath(const QString& path)
{
    // Setting the same path is allowed even while open; any other path needs the table closed.
    if (path == m_path)
        return;
    if (isOpen())
        throw DatabaseError(QStringLiteral("Cannot change the table name of an open table (%1)").arg(m_path));
    m_path = path;
}

QString Table::fileName() const
{
    return table_file::fileNameFor(m_path);
}

bool Table::openedOnFullDisk() const
{
    return m_file && m_file->heldAlone();
}

// Closes `cursor` first because setDefinition() and setPath() both throw on an open table, then
// opens it on the same file with the same fields as `of`.
void openSecondCursor(Table& cursor, const Table& of)
{
    cursor.close();
    cursor.setDefinition(of.definition());
    cursor.setPath(of.path());
    cursor.open();
}

void Table::setDefinition(const TableDef& def)
{
    if (isOpen())
        throw DatabaseError(QStringLiteral("Cannot change the fields of an open table (%1)").arg(m_path));
    m_expected = def;
    // The field objects of a defined table persist across close and open, so whatever holds
    // a Field& (a bound widget, a validation rule) stays valid when the store is reopened.
    makeFields(def);
}

// Rebuilds every field object, and clears the look-up by name constant because field indexes may
// now differ. Two fields whose names fold alike leave the later one in the by-name look-up.
void Table::makeFields(const TableDef& def)
{
    m_fields.clear();
    m_fieldsByName.clear();
    m_fieldsByConstant.clear();
    for (int i = 0; i < def.fields.size(); ++i) {
        m_fields.push_back(std::make_unique<Field>(*this, i, def.fields[i]));
        // Field names compare without regard to case.
        m_fieldsByName.insert(def.fields[i].name.toCaseFolded(), i);
    }
}

void Table::setDatabase(Database* database)
{
    if (m_database == database)
        return;
    if (m_database)
        m_database->unregisterTable(this);
    m_database = database;
    // The database learns of the table only after m_database points to it, and is told of the
    // change only when the database really changes.
    if (m_database)
        m_database->registerTable(this);
}

// ---------------------------------------------------------------- open and close

void Table::open()
{
    if (isOpen())
        return;
    if (m_path.isEmpty())
        throw DatabaseError(QStringLiteral("No table name given for %1").arg(m_objectName));
    // Throws when the file is missing or not a database; nothing of this table has changed yet.
    std::shared_ptr<SqliteFile> file = SqliteFile::open(fileName());
    const TableDef& fileLayout = file->layout();
    // A file cut short no longer holds every page its header promises.
    if (!QFileInfo::exists(fileName() + QStringLiteral("-wal"))) {
        // With a -wal file beside it, pages may still sit in the log, so the main file can be
        // legitimately shorter than page_count * page_size and the check is skipped. Example: 100
        // pages of 4096 bytes promise 409600 bytes; a 200000-byte file is reported damaged.
        sqlite3_stmt* size = file->statement("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size");
        StatementScope scope(size);
        if (sqlite3_step(size) == SQLITE_ROW && sqlite3_column_int64(size, 0) > QFileInfo(fileName()).size())
            throw DatabaseError(QStringLiteral("Table is corrupt (file too short): %1").arg(fileName()),
                                DatabaseError::Cause::Damaged);
    }
    // With a definition given, the file must match it and the field objects made by
    // setDefinition() stay; without one, the fields come from the file itself.
    if (m_expected) {
        checkLayout(fileLayout);
        m_layout = *m_expected;
    } else {
        m_layout = fileLayout;
        makeFields(m_layout);
    }
    // The file is kept only after the layout checks pass; a throw above drops the local handle and
    // leaves the table closed.
    m_file = std::move(file);
    m_file->addReader(this);
    m_foldedFields.clear();
    for (const QString& name : table_file::foldedFields(m_layout))
        m_foldedFields.append(m_layout.fieldIndex(name));
    // With several AutoInc fields the last one is the one kept.
    m_autoIncField = -1;
    for (int i = 0; i < m_layout.fields.size(); ++i)
        if (m_layout.fields[i].type == FieldType::AutoInc)
            m_autoIncField = i;
    // Needs m_file and m_foldedFields set above: the insert counts the folded columns and the
    // update text is kept in the file's memo.
    buildWriteSql();
    // From here the file is held, so any failure must release it and return the table to Inactive
    // before rethrowing.
    try {
        buildOrder();
        for (const QString& f : m_filter.fields())
            if (m_layout.fieldIndex(f) < 0)
                throw DatabaseError(QStringLiteral("Field '%1' not found (filter of %2)").arg(f, m_objectName));
        // Browse is set before the first read so invalidateCaches() takes the generation of the
        // file just attached.
        m_state = State::Browse;
        invalidateCaches();
        // Reading the first record proves the records themselves are readable.
        QVariantList params;
        const QString where = filterSql(params);
        if (!fetchOne(selectSql(where, orderBy(false), QStringLiteral(" LIMIT 1")), params))
            setEmpty();
        else
            m_cachedRecNo = 1;
        // The owner index is checked once per open file, not at every cursor's opening.
        if (m_file->firstTime("owner index"))
            table_file::ensureOwnerIndex(*m_file, m_layout);
    } catch (...) {
        m_state = State::Inactive;
        releaseFile();
        throw;
    }
    // After opening the cursor stands at the start; it is also at the end only when no record
    // matches.
    m_bof = true;
    m_eof = !m_hasRecord;
    if (onAfterOpen)
        onAfterOpen(*this);
    afterMove();
}

// Requires m_expected. Compares field count, then each field's name (ignoring case), type and size
// in order, then the primary key fields in order ignoring case, then each expected secondary index
// by exact name and field count only. Extra indexes in the file are allowed. Every mismatch throws
// a Damaged error.
void Table::checkLayout(const TableDef& fileLayout) const
{
    const TableDef& want = *m_expected;
    auto mismatch = [&](const QString& what) {
        throw DatabaseError(QStringLiteral("Table %1 does not have the expected layout: %2").arg(m_path, what),
                            DatabaseError::Cause::Damaged);
    };
    if (fileLayout.fields.size() != want.fields.size())
        mismatch(QStringLiteral("%1 fields instead of %2").arg(fileLayout.fields.size()).arg(want.fields.size()));
    for (int i = 0; i < want.fields.size(); ++i) {
        const FieldDef& a = fileLayout.fields[i];
        const FieldDef& b = want.fields[i];
        if (a.name.compare(b.name, Qt::CaseInsensitive) != 0 || a.type != b.type || a.size != b.size)
            mismatch(QStringLiteral("field %1 is %2 %3(%4)").arg(i + 1).arg(a.name, table_file::typeName(a.type)).arg(a.size));
    }
    QStringList fileKey, wantKey;
    for (const QString& f : fileLayout.primaryKey)
        fileKey.append(f.toLower());
    for (const QString& f : want.primaryKey)
        wantKey.append(f.toLower());
    if (fileKey != wantKey)
        mismatch(QStringLiteral("another primary key"));
    for (const IndexDef& index : want.secondaryIndexes) {
        const auto found = std::find_if(fileLayout.secondaryIndexes.begin(), fileLayout.secondaryIndexes.end(),
                                        [&](const IndexDef& other) { return other.name == index.name; });
        if (found == fileLayout.secondaryIndexes.end() || found->fields.size() != index.fields.size())
            mismatch(QStringLiteral("index %1 missing").arg(index.name));
    }
}

void Table::close()
{
    // Closing a closed table does nothing, so the destructor can always call it.
    if (!isOpen())
        return;
    m_state = State::Inactive;
    releaseFile();
    m_hasRecord = false;
    m_buffer.clear();
    m_saved.clear();
    m_modified = false;
    m_eof = m_bof = true;
    notifyStateChange();
}

// Also drops the place caches, whose entries belong to the file just let go.
void Table::releaseFile()
{
    // The walk's statement is the connection's: it goes before the connection can close.
    dropWalk();
    if (m_file)
        m_file->removeReader(this);
    m_file.reset();
    m_places.clear();
    m_placeOrder.clear();
}

void Table::requireOpen() const
{
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset (%1)").arg(m_objectName));
}

// Any move first settles a pending change: posted when something was typed, dropped otherwise.
void Table::requireBrowseable()
{
    // updateRecord() first pulls what the data sources hold into the buffer, so m_modified
    // reflects typed values before the choice between post and cancel.
    requireOpen();
    if (isEditing()) {
        updateRecord();
        if (m_modified)
            post();
        else
            cancel();
    }
}

// ---------------------------------------------------------------- order and filter

void Table::buildOrder()
{
    // Navigation statements embed the order, so they are dropped with it; a walk in the old order
    // is ended too.
    m_nav.valid = false;
    dropWalk();
    m_order.clear();
    QStringList fields;
    bool folded = false;
    // An empty index name means primary key order; a named index is looked up ignoring case.
    if (m_indexName.isEmpty()) {
        fields = m_layout.primaryKey;
    } else {
        const auto it = std::find_if(m_layout.secondaryIndexes.begin(), m_layout.secondaryIndexes.end(),
                                     [&](const IndexDef& index) {
                                         return index.name.compare(m_indexName, Qt::CaseInsensitive) == 0;
                                     });
        if (it == m_layout.secondaryIndexes.end())
            throw DatabaseError(QStringLiteral("Index not found: %1 (%2)").arg(m_indexName, m_objectName));
        fields = it->fields;
        folded = it->caseInsensitive;
    }
    for (const QString& name : fields) {
        const int index = m_layout.fieldIndex(name);
        if (index < 0)
            throw DatabaseError(QStringLiteral("Key field '%1' not found (%2)").arg(name, m_objectName));
        // Only Text fields of a case-insensitive index use their folded shadow column; other
        // fields of that index compare as stored.
        m_order.append(OrderColumn{index, folded && m_layout.fields[index].type == FieldType::Text});
    }
    // The order's pieces of SQL, built once here rather than in every statement.
    m_orderColumns.clear();
    for (const OrderColumn& c : m_order) {
        const QString& name = m_layout.fields[c.field].name;
        m_orderColumns.append(quoted(c.folded ? table_file::foldedColumn(name) : name));
    }
    // rowid ends every order so records with equal keys still have one fixed place. Example with
    // columns A and B: ascending "A,B,rowid", descending "A DESC,B DESC,rowid DESC", row value
    // "(A,B,rowid)".
    const QStringList withRowid = m_orderColumns + QStringList{QStringLiteral("rowid")};
    m_orderAsc = withRowid.join(QLatin1Char(','));
    m_orderDesc = withRowid.join(QStringLiteral(" DESC,")) + QStringLiteral(" DESC");
    m_rowValue = QLatin1Char('(') + m_orderAsc + QLatin1Char(')');
}

void Table::setIndexName(const QString& name)
{
    // A name that differs only in case changes nothing. While closed only the name is kept; an
    // unknown name then throws at open.
    if (m_indexName.compare(name, Qt::CaseInsensitive) == 0)
        return;
    const QString previous = m_indexName;
    m_indexName = name;
    if (!isOpen())
        return;
    requireBrowseable();
    try {
        buildOrder();
    } catch (...) {
        // On an unknown index the previous order is restored and rebuilt before the error goes on,
        // so the table stays usable.
        m_indexName = previous;
        buildOrder();
        throw;
    }
    // The current record stays current; only its place in the order is new.
    if (m_hasRecord)
        m_pos = positionOfBuffer();
    invalidateCaches();
    notifyDataChange(nullptr);
}

void Table::setFilter(const QString& text)
{
    setFilter(Filter::parse(text));
}

void Table::setFilter(const Filter& filter)
{
    // The filter's fields are checked before anything changes, so a bad filter leaves the old one
    // in place. A filter set while closed is checked at open.
    if (isOpen()) {
        for (const QString& f : filter.fields())
            if (m_layout.fieldIndex(f) < 0)
                throw DatabaseError(QStringLiteral("Field '%1' not found (filter of %2)").arg(f, m_objectName));
        requireBrowseable();
    }
    m_filter = filter;
    m_nav.valid = false;
    dropWalk();
    if (isOpen()) {
        invalidateCaches();
        // A new filter may exclude the current record, so the cursor moves to the first match.
        first();
    }
}

void Table::clearFilter()
{
    setFilter(Filter());
}

// ---------------------------------------------------------------- SQL pieces

void Table::buildWriteSql()
{
    // The records' columns are the fields in table order, then the folded shadow columns
    // (the file is made that way and its layout is checked at open), so reading and adding
    // need no column names: short statements, quick to build and to look up.
    const int columns = int(m_layout.fields.size() + m_foldedFields.size());
    // Example: 3 fields and 1 folded column give "INSERT INTO records VALUES(?,?,?,?)", bound in
    // field order, then folded columns.
    m_insertSql = QStringLiteral("INSERT INTO records VALUES(%1)")
                      .arg(QString(QStringLiteral("?,")).repeated(columns - 1) + QLatin1Char('?'))
                      .toUtf8();
    // The update text is built by the first table object on the file and reused by the rest.
    QByteArray& update = m_file->memo("update");
    if (update.isEmpty()) {
        QStringList names;
        for (const FieldDef& f : m_layout.fields)
            names.append(quoted(f.name));
        for (int index : m_foldedFields)
            names.append(quoted(table_file::foldedColumn(m_layout.fields[index].name)));
        // Example with fields a, b: "UPDATE records SET a=?,b=? WHERE rowid=?", so the rowid is
        // the last parameter.
        update = QStringLiteral("UPDATE records SET %1=? WHERE rowid=?").arg(names.join(QStringLiteral("=?,"))).toUtf8();
    }
    m_updateSql = update;
}

QByteArray Table::selectSql(const QString& where, const QString& order, const QString& tail) const
{
    // rowid comes first, so column 0 is the rowid and field i is column i + 1, as readRow()
    // expects.
    QString sql = QStringLiteral("SELECT rowid,* FROM records");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    sql += tail;
    return sql.toUtf8();
}

QString Table::orderBy(bool descending) const
{
    return descending ? m_orderDesc : m_orderAsc;
}

QString Table::rowValue(bool withRowid) const
{
    // Without the rowid the row value holds only the order columns, e.g. "(A,B)".
    return withRowid ? m_rowValue : QLatin1Char('(') + m_orderColumns.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString Table::filterSql(QVariantList& params) const
{
    return filterSql(m_filter, params);
}

QString Table::filterSql(const Filter& filter, QVariantList& params) const
{
    // An empty filter gives an empty condition. Parameters are appended in the order their
    // placeholders appear in the text, which bindAll() relies on.
    if (filter.isEmpty())
        return {};
    std::function<QString(const Filter::Node&)> build = [&](const Filter::Node& node) -> QString {
        if (node.kind == Filter::Node::Kind::Compare) {
            const int index = m_layout.fieldIndex(node.field);
            const Field& f = *m_fields[index];
            // An empty comparison value becomes an invalid value, which encodeForColumn() turns
            // into the empty key value its column stores.
            const QVariant value = node.value.isEmpty() ? QVariant() : f.normalized(node.value);
            params.append(encodeForColumn(index, value));
            if (node.op == Filter::Op::NotEqual) {
                // The same condition (no column holds NULL) as two ranges, which an index on
                // the column answers; "<>" would read the whole table.
                params.append(params.last());
                // Example: owner <> x becomes (owner < ? OR owner > ?) with x bound twice.
                return QStringLiteral("(%1 < ? OR %1 > ?)").arg(quoted(f.name()));
            }
            return quoted(f.name()) + QLatin1String(sqlOp(node.op));
        }
        QStringList parts;
        for (const auto& child : node.children)
            parts.append(build(*child));
        return QLatin1Char('(') +
               parts.join(node.kind == Filter::Node::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
               QLatin1Char(')');
    };
    return build(*filter.root());
}

// Slots are 1-based. Text is bound with SQLITE_TRANSIENT because the UTF-8 copy dies at the end of
// the case; every type other than text and double, an invalid value included, is bound as an
// integer.
void Table::bindAll(sqlite3_stmt* stmt, const QVariantList& params) const
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int slot = i + 1;
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, slot, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Double:
            sqlite3_bind_double(stmt, slot, v.toDouble());
            break;
        default:
            sqlite3_bind_int64(stmt, slot, v.toLongLong());
            break;
        }
    }
}

// The stored form of a field value: texts as they are, and for an empty number, date or
// logical the empty key value of its type, so no column ever holds NULL.
QVariant Table::encodeForColumn(int index, const QVariant& value) const
{
    const FieldType type = m_layout.fields[index].type;
    if (!value.isValid())
        return table_file::emptyKeyValue(type);
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::FMemo:
        return value.toString();
    // Logicals are stored as 1 or 0, whole numbers as 64-bit integers, and every other type as a
    // double.
    case FieldType::Logical:
        return QVariant::fromValue(qint64(value.toBool() ? 1 : 0));
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        return QVariant::fromValue(value.toLongLong());
    default:
        return value.toDouble();
    }
}

const Table::Navigation& Table::navigation()
{
    requireOpen();
    // The statements are built once and kept until the order or the filter changes.
    if (m_nav.valid)
        return m_nav;
    Navigation nav;
    const QString where = filterSql(nav.filterParams);
    // One placeholder per order column plus one for the rowid. Example with two columns:
    // "(A,B,rowid) > (?,?,?)".
    const QString keys = QString(QStringLiteral("?,")).repeated(m_order.size()) + QStringLiteral("?)");
    const QString after = andJoin(where, rowValue(true) + QStringLiteral(" > (") + keys);
    const QString before = andJoin(where, rowValue(true) + QStringLiteral(" < (") + keys);
    // The offset of a jump is a parameter like any value: one statement serves every jump.
    const QString one = QStringLiteral(" LIMIT 1");
    const QString skip = QStringLiteral(" LIMIT 1 OFFSET ?");
    // A filter that leaves out one value (Others' Logs: every owner but the diver) matches
    // few records far apart in the order: the first and the last are found through the index
    // of the filter's column and picked from those few, not by reading the order up to them.
    const bool fromFilterIndex = m_filter.root() && leavesOutOneValue(*m_filter.root());
    const auto ends = [&](bool descending) {
        const QString order = orderBy(descending);
        // A unary + on each ORDER BY term keeps SQLite from using the order's index for sorting,
        // leaving the filter column's index free to find the matches, which are then sorted.
        // Example: "A,B,rowid" becomes "+A,+B,+rowid".
        return fromFilterIndex ? QLatin1Char('+') + QString(order).replace(QLatin1Char(','), QStringLiteral(",+")) : order;
    };
    nav.first = selectSql(where, ends(false), one);
    nav.last = selectSql(where, ends(true), one);
    nav.next = selectSql(after, orderBy(false), one);
    nav.walk = selectSql(after, orderBy(false), QString());
    nav.prior = selectSql(before, orderBy(true), one);
    nav.firstAt = selectSql(where, orderBy(false), skip);
    nav.lastAt = selectSql(where, orderBy(true), skip);
    nav.nextAt = selectSql(after, orderBy(false), skip);
    nav.priorAt = selectSql(before, orderBy(true), skip);
    // Counts the records matching the filter; without a filter it counts all records.
    nav.count = (QStringLiteral("SELECT count(*) FROM records") +
                 (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
                    .toUtf8();
    // Selects a row only when the given rowid also meets the filter.
    nav.matches = (QStringLiteral("SELECT 1 FROM records WHERE ") + andJoin(QStringLiteral("rowid = ?"), where)).toUtf8();
    nav.valid = true;
    m_nav = std::move(nav);
    return m_nav;
}

// ---------------------------------------------------------------- reading rows

bool Table::fetchOne(const QByteArray& sql, const QVariantList& params)
{
    // A move elsewhere ends a walk; its read need not stay open until the next step.
    releaseWalk();
    // The scope resets the cached statement on every exit, thrown or not. With no row the buffer
    // stays as it was and false is returned; any other result throws with the SQL as context.
    sqlite3_stmt* stmt = m_file->statement(sql);
    StatementScope scope(stmt);
    bindAll(stmt, params);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        loadRow(stmt);
        return true;
    }
    if (rc != SQLITE_DONE)
        m_file->fail(rc, QString::fromUtf8(sql));
    return false;
}

QVariant Table::columnValue(sqlite3_stmt* stmt, int column, int field) const
{
    return table_file::readColumn(stmt, column, m_layout.fields[field].type);
}

void Table::loadRow(sqlite3_stmt* stmt)
{
    readRow(stmt, m_buffer, m_pos);
    m_hasRecord = true;
    // Remembers the generation the buffer was read at, so resyncIfStale() knows when another write
    // came since.
    m_seenGeneration = m_file->generation();
}

void Table::readRow(sqlite3_stmt* stmt, QVariantList& values, Position& pos) const
{
    const int n = int(m_layout.fields.size());
    values.resize(n);
    for (int i = 0; i < n; ++i)
        values[i] = columnValue(stmt, i + 1, i);
    // The position uses stored key encoding, so it can be bound straight back into the row-value
    // comparisons.
    pos = positionOf(values);
    pos.rowid = sqlite3_column_int64(stmt, 0);
}

Table::Position Table::positionOfBuffer() const
{
    // Keys come from the buffer, edited values included, while the rowid stays that of the record
    // read.
    Position pos = positionOf(m_buffer);
    pos.rowid = m_pos.rowid;
    return pos;
}

Table::Position Table::positionOf(const QVariantList& values) const
{
    Position pos;
    pos.keys.reserve(m_order.size());
    for (const OrderColumn& c : m_order) {
        QVariant v = encodeForColumn(c.field, values.value(c.field));
        // Folded keys are folded here too, to compare like the folded shadow column in SQL.
        if (c.folded)
            v = foldText(v.toString());
        pos.keys.append(v);
    }
    return pos;
}

QVariantList Table::encodedKeys(const Position& pos) const
{
    QVariantList values = pos.keys;
    values.append(QVariant::fromValue(pos.rowid));
    return values;
}

void Table::setEmpty()
{
    m_hasRecord = false;
    m_buffer.clear();
    // Text fields start as empty strings, all others as invalid values.
    for (const auto& f : m_fields)
        m_buffer.append(isTextType(f->type()) ? QVariant(QString()) : QVariant());
    m_pos = Position();
    m_bof = m_eof = true;
    m_cachedRecNo = -1;
}

void Table::resyncIfStale()
{
    // Only a browsed record read before the last write to the file is read again.
    if (m_state != State::Browse || !m_hasRecord || m_seenGeneration == m_file->generation())
        return;
    const Position old = place();
    // Reading by rowid keeps the same record when it still exists, whatever changed in it.
    if (fetchOne(selectSql(QStringLiteral("rowid = ?"), QString(), QString()), {QVariant::fromValue(old.rowid)}))
        return;
    // Deleted through another table object: the next record in order takes its place.
    QVariantList params;
    const QString where = andJoin(filterSql(params), rowValue(true) + QStringLiteral(" > (") +
                                                         QString(QStringLiteral("?,")).repeated(old.keys.size()) +
                                                         QStringLiteral("?)"));
    params += encodedKeys(old);
    if (!fetchOne(selectSql(where, orderBy(false), QStringLiteral(" LIMIT 1")), params)) {
        QVariantList back;
        // With nothing after it, the last matching record is taken; with no match at all the table
        // becomes empty.
        if (!fetchOne(selectSql(filterSql(back), orderBy(true), QStringLiteral(" LIMIT 1")), back))
            setEmpty();
    }
    m_cachedRecNo = -1;
}

void Table::reloadAfterRollback()
{
    if (!isOpen())
        return;
    // The saved buffer and position come back; an insert also gets back whether a record was shown
    // before it.
    if (isEditing()) {
        // What was typed belongs to the writes that were taken back.
        m_buffer = m_saved;
        m_pos = m_savedPos;
        if (m_state == State::Insert)
            m_hasRecord = m_savedHasRecord;
        m_state = State::Browse;
        m_modified = false;
    }
    // The maximum generation never equals the file's real one, so resyncIfStale() is sure to
    // reread.
    m_seenGeneration = ~quint64(0);
    invalidateCaches();
    try {
        if (m_hasRecord)
            resyncIfStale();
    } catch (const DatabaseError&) {
        setEmpty();
    }
    m_eof = m_bof = !m_hasRecord;
    notifyDataChange(nullptr);
}

void Table::refresh()
{
    requireBrowseable();
    // Forces a reread even when no write came through this file's counter.
    m_seenGeneration = ~quint64(0);
    if (m_hasRecord)
        resyncIfStale();
    invalidateCaches();
    notifyDataChange(nullptr);
}

// ---------------------------------------------------------------- caches

void Table::invalidateCaches()
{
    // -1 marks the count and record number as unknown until computed again.
    m_cachedCount = -1;
    m_cachedRecNo = -1;
    m_places.clear();
    m_placeOrder.clear();
    releaseWalk();
    // Caches count as valid only while the file's generation equals this one.
    m_cacheGeneration = m_file ? m_file->generation() : 0;
}

bool Table::cachesValid() const
{
    return m_file && m_cacheGeneration == m_file->generation();
}

// ---------------------------------------------------------------- fields and buffer

Field& Table::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(QStringLiteral("Field index out of range (%1)").arg(m_objectName));
    return *m_fields[index];
}

Field* Table::findField(const QString& name)
{
    // Names are looked up case-folded, as makeFields() stored them.
    const auto it = m_fieldsByName.constFind(name.toCaseFolded());
    return it == m_fieldsByName.cend() ? nullptr : m_fields[*it].get();
}

Field* Table::findField(FieldName name)
{
    // Each constant has an address of its own: after the first look-up by its text the
    // field is found by that address.
    const auto it = m_fieldsByConstant.constFind(name.text);
    if (it != m_fieldsByConstant.cend())
        return m_fields[*it].get();
    Field* found = findField(name.toString());
    if (found)
        m_fieldsByConstant.insert(name.text, found->index());
    return found;
}

Field& Table::field(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found.").arg(m_objectName, name));
}

Field& Table::field(FieldName name)
{
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found.").arg(m_objectName, name.toString()));
}

const QVariant& Table::bufferValue(int index)
{
    // A closed table or an out-of-range index gives a shared invalid value, never a throw.
    static const QVariant none;
    if (!isOpen())
        return none;
    // The stored value is brought up to date first, so it shows writes made through other table
    // objects.
    resyncIfStale();
    if (index < 0 || index >= m_buffer.size())
        return none;
    return m_buffer[index];
}

void Table::setBufferValue(Field& f, const QVariant& value)
{
    requireOpen();
    if (!isEditing())
        throw DatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_objectName));
    // The new value is in the buffer while onValidate runs, so the rule sees it; a throw restores
    // the old value and passes the error on.
    QVariant& slot = m_buffer[f.index()];
    const QVariant old = slot;
    slot = value;
    if (f.onValidate) {
        try {
            f.onValidate(f);
        } catch (...) {
            m_buffer[f.index()] = old;
            throw;
        }
    }
    // Only a value that passed validation marks the record modified and notifies the sources.
    m_modified = true;
    notifyDataChange(&f);
}

// ---------------------------------------------------------------- display and data sources

void Table::disableControls()
{
    // Disables nest: each call needs a matching enableControls() before notices resume.
    ++m_disableCount;
}

void Table::enableControls()
{
    // An enable without a disable does nothing; the last enable sends one data change so sources
    // catch up. State changes during the disabled time are not replayed.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        notifyDataChange(nullptr);
}

void Table::notifyDataChange(Field* changed)
{
    if (m_disableCount > 0)
        return;
    // Iterates over a copy so a source that attaches or detaches during its notice does not
    // disturb the loop.
    const std::vector<DataSource*> sources = m_sources;
    for (DataSource* source : sources)
        source->dataChanged(changed);
}

void Table::notifyStateChange()
{
    if (m_disableCount > 0)
        return;
    const std::vector<DataSource*> sources = m_sources;
    for (DataSource* source : sources)
        source->stateChanged();
}

void Table::updateRecord()
{
    // Asks each source to write its pending input into the buffer, but only while editing and with
    // controls enabled.
    if (!isEditing() || m_disableCount > 0)
        return;
    const std::vector<DataSource*> sources = m_sources;
    for (DataSource* source : sources)
        source->updateRecord();
}

quint64 Table::fileGeneration() const
{
    requireOpen();
    return m_file->generation();
}

// The primary key as stored, with empty values turned into their type's empty key value and no
// folding.
QVariantList Table::storedKey() const
{
    QVariantList key;
    for (const QString& name : m_layout.primaryKey) {
        const int index = m_layout.fieldIndex(name);
        key.append(encodeForColumn(index, m_buffer.value(index)));
    }
    return key;
}

void Table::attach(DataSource* source)
{
    // A source attached twice is kept once; detach() removes every occurrence.
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void Table::detach(DataSource* source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

} // namespace zaf::store
