#pragma once

#include "store/engine/filter.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

struct sqlite3_stmt;

namespace zaf::store {

class SqliteFile;
class Table;

/// Read-only questions over the records of an open table's file that a rule would otherwise
/// answer by walking a cursor over every record: totals in one pass of SQL, and the last few
/// records in the table's order. The records asked about are chosen by a filter of the
/// query's own (the table object's filter does not apply); values are bound, never pasted.
class RecordQuery {
public:
    RecordQuery(Table& table, Filter filter);

    /// Reads the records of a query one at a time, every value typed as its field is (text
    /// as QString, numbers, dates as day counts, logicals as bool, an empty field invalid).
    /// It reads through a statement of its own: no cursor moves, no record rule runs, and
    /// nothing is loaded at once. Do not write the table while a reader is open on it.
    class RowReader {
    public:
        ~RowReader();
        RowReader(RowReader&& other) noexcept;
        RowReader(const RowReader&) = delete;
        RowReader& operator=(const RowReader&) = delete;
        RowReader& operator=(RowReader&&) = delete;

        /// Moves to the next record; false after the last. Throws DatabaseError.
        bool next();
        /// The values of the current record, in the order the fields were asked for.
        const QVariantList& values() const { return m_values; }
        const QVariant& value(int column) const { return m_values[column]; }

    private:
        friend class RecordQuery;
        RowReader(std::shared_ptr<SqliteFile> file, sqlite3_stmt* stmt, QVector<int> types);

        std::shared_ptr<SqliteFile> m_file;
        sqlite3_stmt* m_stmt = nullptr;
        QVector<int> m_types; ///< the field type of each column
        QVariantList m_values;
    };

    /// A reader over the records that pass the query's filter, in the table's current order
    /// (index and then entry order, as the cursor walks them), with the given fields, or every
    /// field in table order when none are given. Pass `table.filter()` to the query to read
    /// exactly what the table object shows.
    RowReader rows(const QStringList& fields = {});

    /// One key of a list's order.
    struct SortKey {
        QString field;
        bool descending = false;
        /// A measure kept in either of two unit systems: records whose `unitField` holds
        /// `unitValue` sort by the value as it is, the others by the value times `factor`.
        /// Empty: the value as it is.
        QString unitField;
        QVariant unitValue;
        double factor = 1;
    };
    /// What a list is narrowed by as the diver types: the records holding `text` in any of
    /// `fields`, without regard to letter case. An empty text narrows nothing.
    struct TextMatch {
        QString text;
        QStringList fields;
    };
    /// The row ids of the records that pass the query's filter and `match`, in one query:
    /// ordered by `sort` with empty values last in either direction, then by row id (the
    /// order the records were stored in). Only the keys asked for are sorted on, so a list
    /// names its own tie-breakers: each key more is carried for every row the query sorts.
    /// A list keeps these (eight bytes a record) and reads what it shows by `rowsById`.
    QVector<qint64> rowIds(const QVector<SortKey>& sort, const TextMatch& match = {});
    /// The fields of the records stored under these row ids, in the order of `ids` (an id
    /// given twice gives its row twice); a record that is gone (deleted meanwhile) gives an
    /// empty row. Reads them a few hundred ids to a statement, however many are asked for.
    QVector<QVariantList> rowsById(const QStringList& fields, const QVector<qint64>& ids);
    /// Those of `ids` whose records pass the query's filter and `match`, in the order of
    /// `ids`: a list narrowed further without sorting the log again. It reads the records
    /// by their ids, so it pays when they are a small part of the log.
    QVector<qint64> rowIdsAmong(const QVector<qint64>& ids, const TextMatch& match);

    /// One column of a one-pass aggregate; sums and maxima skip empty fields.
    struct Column {
        enum class Kind { Count, Sum, Max } kind = Kind::Count;
        QString field;
    };
    /// The aggregates in one pass, one row per distinct value of `groupBy` (in its order,
    /// the value first in the row), or a single row without it. A count comes back as
    /// qint64; a sum or maximum in the field's kind, invalid when no value took part.
    QVector<QVariantList> aggregate(const QVector<Column>& columns, const QString& groupBy = {});

    /// The fields of the last `limit` records in the table's order, the last record first.
    QVector<QVariantList> lastRecords(const QStringList& fields, int limit);

    /// The one question that moves the table: to the first record, at or after its current
    /// one (from the first when it has none) in its order, that passes the query's filter and
    /// holds `text` inside the shown text of one of `fields` (the letters a to z compared
    /// without regard to case, nothing else folded). One statement, started from the current
    /// record's place in the order; the table stays put and false comes back when nothing
    /// matches. A pending edit is posted first, as by any move.
    bool moveToFirstContaining(const QStringList& fields, const QString& text);

    /// Record counts and sums that the table's file keeps itself, per group of records equal
    /// in `groupFields`: triggers bring them up to date inside every insert, change and
    /// delete, whoever writes, and a rolled-back write takes them back with it. So a total
    /// over thousands of records is read, not added up, and is always exact.
    struct RunningTotals {
        QString name;            ///< of the table that holds them inside the file
        QStringList groupFields;
        QString sumField;        ///< an integer field; an empty value adds nothing
    };
    /// Creates the running totals (filled from the records already stored) when missing.
    static void ensureRunningTotals(Table& table, const RunningTotals& totals);
    /// The groups whose leading group fields equal `leading`, in group order: the group's
    /// field values, then its record count and its sum (qint64 both). Creates the totals
    /// when they are missing.
    static QVector<QVariantList> readRunningTotals(Table& table, const RunningTotals& totals,
                                                   const QVariantList& leading);

    /// Makes sure the table's file has an index on these fields, so that the questions above
    /// that read only them are answered from the index. Such an index is the engine's own
    /// help: it is not part of the table's layout and a copy of the table may lack it.
    static void ensureIndex(Table& table, const QString& name, const QStringList& fields);

private:
    int fieldIndex(const QString& name) const; ///< throws DatabaseError for an unknown field
    /// Runs a statement of the file's cache and hands each row to `row`. Throws DatabaseError.
    void step(const QByteArray& sql, const QVariantList& params, const std::function<void(sqlite3_stmt*)>& row);
    /// Binds `params` to the prepared `stmt` (of `sql`) and hands each row to `row`.
    void stepThrough(sqlite3_stmt* stmt, const QByteArray& sql, const QVariantList& params,
                     const std::function<void(sqlite3_stmt*)>& row);
    /// Runs the statement and reads its rows; `fields` maps columns to fields (-1: a count).
    QVector<QVariantList> run(const QByteArray& sql, const QVariantList& params, const QVector<int>& fields);
    void checkFields(const Filter& filter) const;
    /// Runs `selectWhere` + "rowid IN (…)" over `ids` a few hundred at a time (`params` bound
    /// before each part's ids) and hands each row to `row`. Throws DatabaseError.
    void stepByIds(const QString& selectWhere, const QVariantList& params, const QVector<qint64>& ids,
                   const std::function<void(sqlite3_stmt*)>& row);
    /// The WHERE clause (without the word) of the records that pass the query's filter and
    /// `match`, its values appended to `params`; empty for all records.
    QString passingSql(const TextMatch& match, QVariantList& params) const;
    /// "(a LIKE ? OR b LIKE ? …)" for `match`, its values appended to `params`; empty for none.
    QString matchSql(const TextMatch& match, QVariantList& params) const;
    /// "SELECT <columns> FROM records WHERE <the query's filter> ORDER BY <the table's order>"
    /// and the tail; the filter's values are appended to `params`.
    QByteArray orderedSelect(const QStringList& columns, QVariantList& params, bool descending,
                             const QString& tail) const;

    Table& m_table;
    Filter m_filter;
};

} // namespace zaf::store
