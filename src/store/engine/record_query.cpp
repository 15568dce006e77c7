/*
 * Runs reads against a table's SQLite file apart from its cursor. These include a streaming row
 * reader, lists of row ids for sorting and text matching, rows fetched by id, aggregates, a search
 * that moves the cursor, and per-group running totals kept up to date by triggers. Each query
 * builds SQL with ? placeholders and appends the matching values to a parameter list in the order
 * they stand in the statement. Field names are resolved against the table's layout first, and an
 * unknown name throws DatabaseError. Statements either come from the file's statement cache
 * through step, or are prepared and finalized by their caller.
 */
#include "store/engine/record_query.h"

#include "store/engine/errors.h"
#include "store/engine/sqlite_file.h"
#include "store/engine/table.h"
#include "store/engine/table_file.h"
#include "store/engine/table_sql.h"
#include "store/engine/text_fold.h"

#include <sqlite3.h>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

namespace zaf::store {

using table_file::quoted;

RecordQuery::RecordQuery(Table& table, Filter filter) : m_table(table), m_filter(std::move(filter)) {}

// Holds the file through a shared pointer, so the file outlives the statement that steps over it.
RecordQuery::RowReader::RowReader(std::shared_ptr<SqliteFile> file, sqlite3_stmt* stmt, QVector<int> types)
    : m_file(std::move(file)), m_stmt(stmt), m_types(std::move(types))
{
    m_values.resize(m_types.size());
}

// The moved-from reader gets a null statement, so its destructor has nothing to finalize.
RecordQuery::RowReader::RowReader(RowReader&& other) noexcept
    : m_file(std::move(other.m_file)), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_types(std::move(other.m_types)), m_values(std::move(other.m_values))
{
}

RecordQuery::RowReader::~RowReader()
{
    sqlite3_finalize(m_stmt);
}

// Each call overwrites the same value vector. When the rows run out the statement is finalized at
// once and later calls return false. Any other result code goes to the file's fail with a
// description.
bool RecordQuery::RowReader::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return false;
    }
    if (rc != SQLITE_ROW)
        m_file->fail(rc, QStringLiteral("reading records"));
    for (int i = 0; i < m_types.size(); ++i)
        table_file::readColumnInto(m_stmt, i, FieldType(m_types[i]), m_values[i]);
    return true;
}

// With no names given, every field is read in table order. The rows come in the table's own
// ascending order and pass its filter.
RecordQuery::RowReader RecordQuery::rows(const QStringList& fieldNames)
{
    m_table.requireOpen();
    checkFields(m_filter);
    const TableDef& layout = m_table.m_layout;
    QVector<int> types;
    QStringList columns;
    auto add = [&](int index) {
        types.append(int(layout.fields[index].type));
        columns.append(quoted(layout.fields[index].name));
    };
    if (fieldNames.isEmpty())
        for (int i = 0; i < layout.fields.size(); ++i)
            add(i);
    for (const QString& name : fieldNames)
        add(fieldIndex(name));
    QVariantList params;
    const QByteArray sql = orderedSelect(columns, params, false, QString());
    SqliteFile& file = *m_table.m_file;
    // A statement of the reader's own: the cache may drop its statements while this one steps.
    sqlite3_stmt* stmt = nullptr;
    // Prepared outside the file's statement cache and handed to the reader, which finalizes it.
    const int rc = sqlite3_prepare_v3(file.handle(), sql.constData(), int(sql.size()), 0, &stmt, nullptr);
    if (rc != SQLITE_OK)
        file.fail(rc, QString::fromUtf8(sql));
    m_table.bindAll(stmt, params);
    return RowReader(m_table.m_file, stmt, types);
}

namespace {

/// Upper case of the letters a to z only, as the search compares them (SQLite's upper()
/// folds the same letters and leaves every other character as it is).
QString upperAscii(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

/// A text for LIKE: its wildcards and the escape character taken literally.
QString likePattern(const QString& text)
{
    QString escaped;
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

// Searches from the current record onward in the table's order and moves to the first passing
// record that contains the text in any of the named fields. The text is compared in upper case,
// and only ASCII letters ignore case.
bool RecordQuery::moveToFirstContaining(const QStringList& fieldNames, const QString& text)
{
    m_table.requireBrowseable();
    checkFields(m_filter);
    QVariantList params;
    QString where = m_table.filterSql(m_filter, params);
    if (m_table.m_hasRecord) {
        where = andJoin(where, m_table.rowValue(true) + QStringLiteral(" >= (") +
                                   QString(QStringLiteral("?,")).repeated(m_table.m_order.size()) + QStringLiteral("?)"));
        params += m_table.encodedKeys(m_table.place());
    }
    const QString needle = upperAscii(text);
    QStringList anyField;
    for (const QString& name : fieldNames) {
        const int index = fieldIndex(name);
        const FieldDef& def = m_table.m_layout.fields[index];
        const QString column = quoted(def.name);
        // Casting to text lets numbers and dates match by their stored digits as well.
        const QString contains = QStringLiteral("instr(upper(CAST(%1 AS TEXT)), ?) > 0").arg(column);
        if (isTextType(def.type)) {
            anyField.append(contains);
            params.append(needle);
        } else {
            // An empty number is stored as a value below every other; it shows no text.
            anyField.append(QStringLiteral("(%1 <> ? AND %2)").arg(column, contains));
            params.append(table_file::emptyKeyValue(def.type));
            params.append(needle);
        }
    }
    // With no fields named, only the filter and the position from the current record restrict the
    // move.
    if (!anyField.isEmpty())
        where = andJoin(where, QLatin1Char('(') + anyField.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    return m_table.moveToFirstWhere(where, params);
}

// Gives "" for a blank text or no fields, so that andJoin leaves the filter alone. Otherwise it
// gives one OR group that passes a record whose named fields contain the text.
QString RecordQuery::matchSql(const TextMatch& match, QVariantList& params) const
{
    const QString text = match.text.trimmed();
    if (text.isEmpty() || match.fields.isEmpty())
        return {};
    // LIKE ignores the case of ASCII letters natively, which keeps a keystroke quick over a
    // long log; other letters are compared in their folded form, as the case-insensitive
    // indexes compare them.
    const bool ascii = isAscii(text);
    QStringList parts;
    for (const QString& name : match.fields) {
        const QString column = quoted(m_table.m_layout.fields[fieldIndex(name)].name);
        if (ascii) {
            parts.append(column + QStringLiteral(" LIKE ? ESCAPE '\\'"));
            params.append(likePattern(text));
        } else {
            parts.append(QStringLiteral("instr(zaf_fold(%1), ?) > 0").arg(column));
            params.append(foldText(text));
        }
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Gives the ids of the records passing the filter and match, sorted by the keys. The filter's and
// match's parameters come first because the WHERE clause precedes ORDER BY.
QVector<qint64> RecordQuery::rowIds(const QVector<SortKey>& sort, const TextMatch& match)
{
    m_table.requireOpen();
    const TableDef& layout = m_table.m_layout;
    QVariantList params;
    const QString where = passingSql(match, params);
    QStringList order;
    for (const SortKey& key : sort) {
        const FieldDef& def = layout.fields[fieldIndex(key.field)];
        const QString column = quoted(def.name);
        // An empty field holds the smallest value of its type; it goes last either way, so
        // the first rows are the ones that say something.
        order.append(column + QStringLiteral(" = ?"));
        params.append(table_file::emptyKeyValue(def.type));
        const bool text = def.type == FieldType::Text || def.type == FieldType::Memo || def.type == FieldType::FMemo;
        QString value = column + (text ? QStringLiteral(" COLLATE NOCASE") : QString());
        // A key with a unit field compares values in one unit. Rows whose unit equals unitValue
        // sort by the value itself; the others sort by the value times factor. With a factor of 2,
        // a value of 10 in the other unit sorts as 20.
        if (!key.unitField.isEmpty()) {
            const int unit = fieldIndex(key.unitField);
            value = QStringLiteral("(CASE WHEN %1 = ? THEN %2 ELSE %2 * ? END)")
                        .arg(quoted(layout.fields[unit].name), column);
            params.append(m_table.encodeForColumn(unit, m_table.m_fields[unit]->normalized(key.unitValue)));
            params.append(key.factor);
        }
        order.append(value + (key.descending ? QStringLiteral(" DESC") : QString()));
    }
    // The row id settles the rest: a sorter row carries every key, and the table's own order
    // (up to eight columns, texts among them) would make a sort of the whole log twice as dear.
    order.append(QStringLiteral("rowid"));
    const QByteArray sql = QStringLiteral("SELECT rowid FROM records%1 ORDER BY %2")
                               .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                    order.join(QLatin1Char(',')))
                               .toUtf8();
    QVector<qint64> ids;
    step(sql, params, [&ids](sqlite3_stmt* stmt) { ids.append(sqlite3_column_int64(stmt, 0)); });
    return ids;
}

// Gives one row per given id, in the order given. A repeated id fills each of its places, and an
// id with no record leaves an empty list. Column 0 is the rowid, so the fields read from column 1.
QVector<QVariantList> RecordQuery::rowsById(const QStringList& fieldNames, const QVector<qint64>& ids)
{
    m_table.requireOpen();
    QVector<int> fields;
    QStringList columns{QStringLiteral("rowid")};
    for (const QString& name : fieldNames) {
        fields.append(fieldIndex(name));
        columns.append(quoted(m_table.m_layout.fields[fields.back()].name));
    }
    QVector<QVariantList> rows(ids.size());
    QMultiHash<qint64, int> at; // row id -> its places in `ids`
    for (int i = 0; i < ids.size(); ++i)
        at.insert(ids[i], i);
    const QString select = QStringLiteral("SELECT %1 FROM records WHERE ").arg(columns.join(QLatin1Char(',')));
    QVariantList row;
    stepByIds(select, {}, ids, [&](sqlite3_stmt* stmt) {
        row.clear();
        for (int i = 0; i < fields.size(); ++i)
            row.append(m_table.columnValue(stmt, i + 1, fields[i]));
        const qint64 id = sqlite3_column_int64(stmt, 0);
        for (auto it = at.constFind(id); it != at.cend() && it.key() == id; ++it)
            rows[it.value()] = row;
    });
    return rows;
}

// Keeps the given ids that pass the filter and match, in their given order and with their repeats.
QVector<qint64> RecordQuery::rowIdsAmong(const QVector<qint64>& ids, const TextMatch& match)
{
    m_table.requireOpen();
    QVariantList params;
    const QString where = passingSql(match, params);
    QSet<qint64> passed;
    // The WHERE part ends in " AND " so stepByIds can append its "rowid IN" list.
    stepByIds(QStringLiteral("SELECT rowid FROM records WHERE ") + (where.isEmpty() ? QString() : where + QStringLiteral(" AND ")),
              params, ids, [&passed](sqlite3_stmt* stmt) { passed.insert(sqlite3_column_int64(stmt, 0)); });
    QVector<qint64> kept;
    for (qint64 id : ids)
        if (passed.contains(id))
            kept.append(id);
    return kept;
}

// The filter's parameters are appended before the match's, as the filter stands first in the
// joined condition.
QString RecordQuery::passingSql(const TextMatch& match, QVariantList& params) const
{
    checkFields(m_filter);
    // The parameters go in the order the pieces stand in the statement.
    const QString filter = m_table.filterSql(m_filter, params);
    return andJoin(filter, matchSql(match, params));
}

// Runs the select once per chunk of ids. For example, 1234 ids are run as 500, 500 and 234. Each
// run binds the shared parameters followed by that chunk's ids.
void RecordQuery::stepByIds(const QString& selectWhere, const QVariantList& params, const QVector<qint64>& ids,
                            const std::function<void(sqlite3_stmt*)>& row)
{
    // Well below the number of values one statement may bind, however many ids there are.
    constexpr qsizetype kChunk = 500;
    SqliteFile& file = *m_table.m_file;
    for (qsizetype first = 0; first < ids.size(); first += kChunk) {
        const qsizetype count = std::min(kChunk, ids.size() - first);
        QVariantList values = params;
        for (qsizetype i = first; i < first + count; ++i)
            values.append(QVariant::fromValue(ids[i]));
        const QByteArray sql =
            (selectWhere + QStringLiteral("rowid IN (") + QString(QStringLiteral("?,")).repeated(int(count) - 1) +
             QStringLiteral("?)"))
                .toUtf8();
        // Not kept in the file's statement cache: the number of ids varies from call to call.
        sqlite3_stmt* stmt = nullptr;
        const int prepared = sqlite3_prepare_v3(file.handle(), sql.constData(), int(sql.size()), 0, &stmt, nullptr);
        if (prepared != SQLITE_OK)
            file.fail(prepared, QString::fromUtf8(sql));
        // Finalized when the chunk ends, also when stepping throws.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(stmt, sqlite3_finalize);
        stepThrough(stmt, sql, values, row);
    }
}

// Resolves each filter field only to throw for an unknown name before any SQL is built.
void RecordQuery::checkFields(const Filter& filter) const
{
    for (const QString& name : filter.fields())
        fieldIndex(name);
}

int RecordQuery::fieldIndex(const QString& name) const
{
    const int index = m_table.m_layout.fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found (query of %2)").arg(name, m_table.objectName()));
    return index;
}

// Creates the index only when none of that name exists. The columns are spelled as the layout
// names them, whatever case the caller used.
void RecordQuery::ensureIndex(Table& table, const QString& name, const QStringList& fields)
{
    table.requireOpen();
    RecordQuery query(table, {});
    QStringList columns;
    for (const QString& f : fields)
        columns.append(quoted(table.m_layout.fields[query.fieldIndex(f)].name));
    table.m_file->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON records(%2)")
                           .arg(quoted(name), columns.join(QLatin1Char(',')))
                           .toUtf8());
}

namespace {

/// `prefix` + each group column, joined by commas ("new.\"DiverName\",new.\"Format\"").
QString groupColumns(const QStringList& fields, const QString& prefix = {})
{
    QStringList columns;
    for (const QString& f : fields)
        columns.append(prefix + quoted(f));
    return columns.join(QLatin1Char(','));
}

/// "g1 = <row>.g1 AND g2 = <row>.g2": the group of the old or new record.
QString sameGroup(const QStringList& fields, const QString& row)
{
    QStringList parts;
    for (const QString& f : fields)
        parts.append(quoted(f) + QStringLiteral(" = ") + row + QLatin1Char('.') + quoted(f));
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

// Keeps a table named totals.name with one row per group, holding its record count and the sum of
// the sum field. Triggers on records keep it current. An existing table of that name is kept as it
// is, so only the first call builds it.
void RecordQuery::ensureRunningTotals(Table& table, const RunningTotals& totals)
{
    table.requireOpen();
    RecordQuery query(table, {});
    QStringList groups;
    for (const QString& f : totals.groupFields)
        groups.append(table.m_layout.fields[query.fieldIndex(f)].name);
    const QString sumColumn = quoted(table.m_layout.fields[query.fieldIndex(totals.sumField)].name);
    SqliteFile& file = *table.m_file;
    sqlite3_stmt* exists = file.statement("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    {
        StatementScope scope(exists);
        const QByteArray name = totals.name.toUtf8();
        sqlite3_bind_text(exists, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(exists) == SQLITE_ROW)
            return;
    }
    // The empty value of an integer field is the smallest integer; it adds nothing.
    const QString empty = QStringLiteral("(-9223372036854775807 - 1)");
    // Counts an empty field as 0 in the sum, so an empty value adds nothing.
    auto value = [&](const QString& row) {
        return QStringLiteral("iif(%1.%2 = %3, 0, %1.%2)").arg(row, sumColumn, empty);
    };
    const QString totalsTable = quoted(totals.name);
    // The first record of a group inserts a row with count 1. Later records raise the count and
    // the sum through the conflict on the group key.
    const QString add = QStringLiteral("INSERT INTO %1(%2, zaf_count, zaf_sum) VALUES(%3, 1, %4) "
                                       "ON CONFLICT(%2) DO UPDATE SET zaf_count = zaf_count + 1, "
                                       "zaf_sum = zaf_sum + excluded.zaf_sum;")
                            .arg(totalsTable, groupColumns(groups), groupColumns(groups, QStringLiteral("new.")),
                                 value(QStringLiteral("new")));
    // Removing the last record of a group deletes the group's row rather than leaving a zero
    // count.
    const QString take = QStringLiteral("UPDATE %1 SET zaf_count = zaf_count - 1, zaf_sum = zaf_sum - %2 WHERE %3; "
                                        "DELETE FROM %1 WHERE %3 AND zaf_count <= 0;")
                             .arg(totalsTable, value(QStringLiteral("old")), sameGroup(groups, QStringLiteral("old")));
    // IS NOT also treats NULL against a value as a change. The update trigger fires only when a
    // group field or the summed field changes.
    QStringList changed;
    for (const QString& column : groups + QStringList{table.m_layout.fields[query.fieldIndex(totals.sumField)].name})
        changed.append(QStringLiteral("old.%1 IS NOT new.%1").arg(quoted(column)));
    // A savepoint, so the totals are made whole or not at all, inside a bulk write too.
    QString sql = QStringLiteral("SAVEPOINT zaf_running_totals;"
                                 "CREATE TABLE %1(%2, zaf_count INTEGER NOT NULL, zaf_sum INTEGER NOT NULL, "
                                 "PRIMARY KEY(%3));")
                      .arg(totalsTable, groupColumns(groups), groupColumns(groups));
    // Fills the totals from the records already in the table before the triggers take over.
    sql += QStringLiteral("INSERT INTO %1 SELECT %2, count(*), sum(%3) FROM records GROUP BY %2;")
               .arg(totalsTable, groupColumns(groups), value(QStringLiteral("records")));
    sql += QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON records BEGIN %2 END;")
               .arg(quoted(totals.name + QStringLiteral("_insert")), add);
    sql += QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON records BEGIN %2 END;")
               .arg(quoted(totals.name + QStringLiteral("_delete")), take);
    // An update takes the old record out of its group and then adds the new one, so a record that
    // moves between groups is counted once.
    sql += QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON records WHEN %2 BEGIN %3 %4 END;")
               .arg(quoted(totals.name + QStringLiteral("_update")), changed.join(QStringLiteral(" OR ")), take, add);
    sql += QStringLiteral("RELEASE zaf_running_totals;");
    try {
        file.exec(sql.toUtf8());
    } catch (...) {
        // If a transaction is still open, it undoes everything since the savepoint and releases it
        // before rethrowing, so no half-made table or trigger stays.
        if (!sqlite3_get_autocommit(file.handle()))
            file.exec("ROLLBACK TO zaf_running_totals; RELEASE zaf_running_totals;");
        throw;
    }
}

// Reads the totals rows in group order. Leading values fix the first group fields in turn: with
// groups [A, B] and one leading value x, only rows where A equals x are read. The count and the
// sum come back as integers.
QVector<QVariantList> RecordQuery::readRunningTotals(Table& table, const RunningTotals& totals,
                                                     const QVariantList& leading)
{
    ensureRunningTotals(table, totals);
    RecordQuery query(table, {});
    QVector<int> fields;
    QStringList names, where;
    QVariantList params;
    for (int i = 0; i < totals.groupFields.size(); ++i) {
        const int index = query.fieldIndex(totals.groupFields[i]);
        fields.append(index);
        names.append(table.m_layout.fields[index].name);
        if (i < leading.size()) {
            where.append(quoted(table.m_layout.fields[index].name) + QStringLiteral(" = ?"));
            // The leading value is normalized and encoded like a stored value, so it compares
            // equal to what the records hold.
            params.append(table.encodeForColumn(index, table.m_fields[index]->normalized(leading[i])));
        }
    }
    fields += QVector<int>{-1, -1};
    const QByteArray sql = QStringLiteral("SELECT %1, zaf_count, zaf_sum FROM %2%3 ORDER BY %1")
                               .arg(groupColumns(names), quoted(totals.name),
                                    where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
                               .toUtf8();
    return query.run(sql, params, fields);
}

// Gives one row, or one per group when groupBy is named, with the group value first. Counts and
// sums read back as 64-bit integers or as the field's stored kind. Each empty-value parameter is
// appended before the filter's parameters because the SELECT list precedes WHERE.
QVector<QVariantList> RecordQuery::aggregate(const QVector<Column>& columns, const QString& groupBy)
{
    m_table.requireOpen();
    checkFields(m_filter);
    const TableDef& layout = m_table.m_layout;
    QVariantList params;
    QStringList parts;
    QVector<int> fields; // the field each result column reads back as; -1 for a count
    const int group = groupBy.isEmpty() ? -1 : fieldIndex(groupBy);
    if (group >= 0) {
        parts.append(quoted(layout.fields[group].name));
        fields.append(group);
    }
    for (const Column& c : columns) {
        if (c.kind == Column::Kind::Count) {
            parts.append(QStringLiteral("count(*)"));
            fields.append(-1);
            continue;
        }
        const int index = fieldIndex(c.field);
        fields.append(index);
        const QString column = quoted(layout.fields[index].name);
        if (c.kind == Column::Kind::Max) {
            // An empty field is stored as a value below all others of its type, so it wins a
            // maximum only when no value is there, and then reads back as empty.
            parts.append(QStringLiteral("max(%1)").arg(column));
        } else {
            params.append(table_file::emptyKeyValue(layout.fields[index].type));
            // The CASE yields NULL for an empty field, which sum skips. A group with only empty
            // values sums to NULL and reads back as empty.
            parts.append(QStringLiteral("sum(CASE WHEN %1 <> ? THEN %1 END)").arg(column));
        }
    }
    const QString where = m_table.filterSql(m_filter, params);
    QString sql = QStringLiteral("SELECT ") + parts.join(QLatin1Char(',')) + QStringLiteral(" FROM records");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (group >= 0)
        sql += QStringLiteral(" GROUP BY ") + quoted(layout.fields[group].name);
    const QByteArray text = sql.toUtf8();
    return run(text, params, fields);
}

// Gives up to limit records from the end of the table's order, last first. The limit is bound
// after the filter's parameters because LIMIT ends the statement.
QVector<QVariantList> RecordQuery::lastRecords(const QStringList& fieldNames, int limit)
{
    m_table.requireOpen();
    QVector<int> fields;
    QStringList columns;
    for (const QString& name : fieldNames) {
        fields.append(fieldIndex(name));
        columns.append(quoted(m_table.m_layout.fields[fields.back()].name));
    }
    checkFields(m_filter);
    QVariantList params;
    const QByteArray sql = orderedSelect(columns, params, true, QStringLiteral(" LIMIT ?"));
    params.append(QVariant::fromValue(qint64(limit)));
    return run(sql, params, fields);
}

QByteArray RecordQuery::orderedSelect(const QStringList& columns, QVariantList& params, bool descending,
                                      const QString& tail) const
{
    const QString where = m_table.filterSql(m_filter, params);
    return QStringLiteral("SELECT %1 FROM records%2 ORDER BY %3%4")
        .arg(columns.join(QLatin1Char(',')), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
             m_table.orderBy(descending), tail)
        .toUtf8();
}

// Uses the file's cached statement for this SQL; the scope object is held for the whole stepping.
void RecordQuery::step(const QByteArray& sql, const QVariantList& params, const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* stmt = m_table.m_file->statement(sql);
    StatementScope scope(stmt);
    stepThrough(stmt, sql, params, row);
}

void RecordQuery::stepThrough(sqlite3_stmt* stmt, const QByteArray& sql, const QVariantList& params,
                              const std::function<void(sqlite3_stmt*)>& row)
{
    m_table.bindAll(stmt, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    // Any result other than the end of rows goes to the file's fail with the statement text.
    if (rc != SQLITE_DONE)
        m_table.m_file->fail(rc, QString::fromUtf8(sql));
}

// Each entry of fields tells how its column reads back. An index reads through the table's column
// decoding, and -1 reads as a 64-bit count.
QVector<QVariantList> RecordQuery::run(const QByteArray& sql, const QVariantList& params, const QVector<int>& fields)
{
    QVector<QVariantList> rows;
    step(sql, params, [&](sqlite3_stmt* stmt) {
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i) {
            // Aggregates of no rows are NULL; a negative field index is a count.
            if (sqlite3_column_type(stmt, i) == SQLITE_NULL)
                row.append(QVariant());
            else if (fields[i] < 0)
                row.append(QVariant::fromValue(sqlite3_column_int64(stmt, i)));
            else
                row.append(m_table.columnValue(stmt, i, fields[i]));
        }
        rows.append(row);
    });
    return rows;
}

} // namespace zaf::store
