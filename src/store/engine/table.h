#pragma once

#include "store/engine/field.h"
#include "store/engine/field_def.h"
#include "store/field_names.h"
#include "store/engine/filter.h"

#include <QHash>
#include <QObject>

#include <QVariant>
#include <QVector>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace zaf::store {

class Database;
class DataSource;
class SqliteFile;
class TableWatch;

/// A table object: a cursor over one logbook table on disk, in the order of its primary key
/// or of a named secondary index, optionally filtered. Several table objects on one file see
/// each other's posts at once. Each post is its own transaction.
class Table {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Event = std::function<void(Table&)>;

    /// `path` is the table's path without extension ("…/data/DiveLog"); the file is path + ".DB".
    explicit Table(QString objectName = {});
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // --- where the table lives and what it must look like
    const QString& objectName() const { return m_objectName; }
    void setPath(const QString& path);
    const QString& path() const { return m_path; }
    QString fileName() const; ///< path + ".DB"
    /// The layout the program expects (its field objects): the file must match it, and the
    /// required flags and display formats come from here. Without one, the file's own layout is used.
    void setDefinition(const TableDef& def);
    /// Opens and closes through a connection object, whose close closes this table too.
    void setDatabase(Database* database);
    Database* database() const { return m_database; }

    // --- open and close
    void open();   ///< throws DatabaseError when the file is missing, unreadable or of another layout
    void close();  ///< a pending edit or insert is discarded
    bool isOpen() const { return m_state != State::Inactive; }
    /// True when the table was opened on a full disk: it reads, and refuses writes until
    /// there is room again (see SqliteFile::heldAlone).
    bool openedOnFullDisk() const;
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    // --- order and filter
    /// The secondary index to order by; empty for the primary key. Keeps the current record.
    void setIndexName(const QString& name);
    const QString& indexName() const { return m_indexName; }
    void setFilter(const QString& text);
    void setFilter(const Filter& filter);
    void clearFilter();
    QString filterText() const { return m_filter.text(); }
    const Filter& filter() const { return m_filter; }

    // --- navigation (every move fires after scroll)
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    int recordCount();
    /// 1-based position of the current record in the filtered order; -1 when there is none.
    int recNo();
    /// Moves to the n-th record of the filtered order (clamped to the first and last). The
    /// jump starts from the nearest known place (either end, the current record or a record
    /// visited by an earlier jump), so it costs the distance from there, not from the start.
    void setRecNo(int n);

    /// Exact look-up on the leading fields of the current order (a partial key when fewer
    /// values than key fields are given). Stays put and returns false when nothing matches.
    bool findKey(const QVariantList& values);
    /// Moves to the first record whose leading key fields are at or after the values;
    /// to the last record (at end) when every key is before them.
    void findNearest(const QVariantList& values);
    struct LocateOptions {
        bool caseInsensitive = false;
        bool partialKey = false; ///< text fields match when they begin with the value
    };
    /// Moves to the first record, in the current order, whose fields equal the values.
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options);
    bool locate(const QStringList& fields, const QVariantList& values) { return locate(fields, values, {}); }
    /// Re-reads the current record (it may have been changed through another table object).
    void refresh();
    /// Moves to the record stored under this row id when it passes the filter; stays put and
    /// returns false otherwise. Row ids come from `currentRowId` and `RecordQuery::rowIds`.
    bool findRowId(qint64 rowId);
    /// The row id of the current record; 0 when there is none (or it is not stored yet).
    qint64 currentRowId() const { return m_hasRecord && m_state != State::Insert ? m_pos.rowid : 0; }

    // --- changes
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    /// Append with values in field order, then post. A null value clears its field; fields
    /// past the end of the list keep what the new record rule gave them. Returns false when
    /// the new record rule refused the record (the insert was cancelled). When the rule
    /// stored the record itself and left it in edit, the values go into that record.
    bool appendRecord(const QVariantList& values);
    bool modified() const { return m_modified; }
    /// Has the data links write what they hold and have not stored yet (typed text) into the
    /// record being edited; done before every post and before a move decides to post or cancel.
    void updateRecord();
    /// Counts every write to the file through any table object on it: equal counts mean
    /// nothing was written in between. Throws when closed.
    quint64 fileGeneration() const;
    /// The primary key of the current record in the form the file stores and orders it by;
    /// `table_file::compareStored` orders two of them as the file does.
    QVariantList storedKey() const;

    // --- fields
    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index);
    /// By a name known only when the program runs (a file's header, a layout); throws
    /// DatabaseError for an unknown name.
    Field& field(const QString& name);
    Field* findField(const QString& name);
    /// By a field name constant (`fld::DiveNumber`); throws DatabaseError when this table lacks it.
    Field& field(FieldName name);
    Field* findField(FieldName name);
    Field& operator[](FieldName name) { return field(name); }
    const TableDef& layout() const { return m_layout; }
    /// The layout the program expects when one was set, else the file's own.
    const TableDef& definition() const { return m_expected ? *m_expected : m_layout; }

    // --- display off and on
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- events
    Event onNewRecord, onAfterEdit, onBeforePost, onAfterPost, onBeforeDelete, onAfterDelete, onAfterScroll,
        onAfterOpen, onAfterCancel;

    /// The statements the table object steps through its order and filter with, and counts
    /// with, as it runs them (the filter's values are bound, in `filterParams`; the key or
    /// offset parameters follow them). For checking how SQLite answers them.
    struct Navigation {
        QByteArray first, last, next, prior, count;
        QByteArray firstAt, lastAt, nextAt, priorAt; ///< the same moves skipping `?` records more
        QByteArray walk; ///< every record after the one given, in order: stepped through by a walk forward
        QByteArray matches; ///< one row when the record of rowid `?` passes the filter
        QVariantList filterParams;
        bool valid = false;
    };
    /// The navigation statements of the current order and filter. Throws when closed.
    const Navigation& navigation();

    /// Called by the file after a bulk write was rolled back: a pending edit is dropped and
    /// the current record read again (the next one in order when it was taken back).
    void reloadAfterRollback();

    /// Ends the read a walk forward holds open between its steps, so that it holds back no
    /// checkpoint of the file's log; the walk's next step starts it again where it stood.
    /// Called by the file before it writes.
    void releaseWalk();

    // used by Field and DataSource
    const QVariant& bufferValue(int index);
    void setBufferValue(Field& field, const QVariant& value);
    void attach(DataSource* source);
    void detach(DataSource* source);

private:
    friend class RecordQuery; // answers aggregate questions with this table's SQL pieces
    friend class TableWatch;  // adds and removes itself
    /// Tells the watches of a post or, `deleted`, of a delete.
    void tellWatches(bool deleted);
    std::vector<TableWatch*> m_watches;

    struct OrderColumn {
        int field;
        bool folded;
    };
    struct Position {
        qint64 rowid = 0;
        QVariantList keys; ///< the stored order values of the current record
        /// The keys are not worked out yet: they are those of the record buffer. A walk leaves
        /// them so, since most of its records are never asked for their place.
        bool keysInBuffer = false;
    };
    /// Where the current record sits, its keys worked out when the walk left them to the buffer.
    const Position& place();

    void makeFields(const TableDef& def);
    QStringList keyColumns(const QVariantList& values, QVariantList& params) const;
    bool moveToFirstWhere(const QString& condition, const QVariantList& params);
    void requireOpen() const;
    void requireBrowseable();
    void checkLayout(const TableDef& fileLayout) const;
    void buildOrder();
    void buildStatements();
    QByteArray selectSql(const QString& where, const QString& order, const QString& tail) const;
    void buildWriteSql();
    QString orderBy(bool descending) const;
    QString rowValue(bool withRowid) const;
    QString filterSql(QVariantList& params) const;
    QString filterSql(const Filter& filter, QVariantList& params) const;
    void bindAll(::sqlite3_stmt* stmt, const QVariantList& params) const;
    bool fetchOne(const QByteArray& sql, const QVariantList& params);
    void loadRow(::sqlite3_stmt* stmt);
    /// A result row's field values and its place in the order.
    void readRow(::sqlite3_stmt* stmt, QVariantList& values, Position& pos) const;
    /// Moves one record on by stepping the walk's statement, which is started again from the
    /// current record when it does not follow on from it.
    bool stepForward(const Navigation& nav);
    /// True when the walk's statement stands on the current record and nothing was written since.
    bool walkGoesOn() const;
    void startWalk(const Navigation& nav);
    /// Forgets the walk's statement: the order or filter it was made for changed.
    void dropWalk();
    /// Has the walk released once the program is idle again (back in its event loop).
    void releaseWalkWhenIdle();
    /// Reads the current row of a statement into the record buffer, reusing the buffer's values.
    void loadRowInPlace(::sqlite3_stmt* stmt);
    /// A result column read back as the value of the field (empty for the empty-key value).
    QVariant columnValue(::sqlite3_stmt* stmt, int column, int field) const;
    void setEmpty();
    Position positionOfBuffer() const;
    Position positionOf(const QVariantList& values) const;
    QVariantList encodedKeys(const Position& pos) const;
    void releaseFile();
    void resyncIfStale();
    void invalidateCaches();
    bool cachesValid() const;
    void afterMove();
    void notifyDataChange(Field* changed);
    void notifyStateChange();
    void startNewRecord();
    void checkRequired() const;
    void writeInsert();
    void writeUpdate();
    QVariantList storedValues() const;
    QVariant encodeForColumn(int field, const QVariant& value) const;

    bool fetchNear(int n);
    void rememberPlace();
    bool matchesFilter(qint64 rowid);
    void countAfterWrite(int knownCount, int change);

    Navigation m_nav;
    QByteArray m_insertSql;
    QByteArray m_updateSql;
    QString m_objectName;
    QString m_path;
    std::optional<TableDef> m_expected;
    TableDef m_layout;
    Database* m_database = nullptr;
    std::shared_ptr<SqliteFile> m_file;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldsByName;           ///< case-folded name → field index
    QHash<const char*, int> m_fieldsByConstant;   ///< a name constant's text → field index
    std::vector<DataSource*> m_sources;

    State m_state = State::Inactive;
    QString m_indexName;
    QVector<OrderColumn> m_order;
    QStringList m_orderColumns; ///< the order's columns, quoted
    QString m_orderAsc, m_orderDesc, m_rowValue;
    QVector<int> m_foldedFields;   ///< text fields that have a case-folded shadow column
    int m_autoIncField = -1;
    Filter m_filter;

    QVariantList m_buffer;         ///< the current record's field values
    QVariantList m_saved;          ///< the buffer before an edit or insert began
    Position m_pos;                ///< where the current record sits in the order
    Position m_savedPos;
    bool m_hasRecord = false;
    bool m_savedHasRecord = false;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    int m_disableCount = 0;

    quint64 m_seenGeneration = 0;  ///< file generation the buffer was read at
    quint64 m_cacheGeneration = 0; ///< file generation the count and position caches belong to
    int m_cachedCount = -1;
    int m_cachedRecNo = -1;
    /// Records visited by jumps, by record number, for the cache generation: places later
    /// jumps can start from. Bounded; the oldest are forgotten first.
    std::map<int, Position> m_places;
    std::deque<int> m_placeOrder;

    /// A walk forward: one statement of this table object's own, held between steps, so that
    /// each step is one step of SQLite's cursor. It is started again from the current record
    /// after any write to the file (which a held statement would not see in order) and any
    /// move elsewhere, and released at the end of the walk, before a write through the file
    /// and when the program is idle: while it is held it keeps a read open on the file.
    struct Walk {
        ::sqlite3_stmt* stmt = nullptr;
        bool held = false;       ///< stepping: the statement stands on record `at`
        qint64 at = 0;           ///< rowid of the record it stepped to last
        quint64 generation = 0;  ///< file generation it was started at
        std::unique_ptr<QObject> idle; ///< receives the release posted for when the program is idle
        bool releasePosted = false;
    } m_walk;
};

/// Opens `cursor` as a table object of its own on the file of `of`, with its fields: a look-up
/// through it moves neither `of` nor whatever shows `of`. Throws DatabaseError as open() does.
void openSecondCursor(Table& cursor, const Table& of);

} // namespace zaf::store
