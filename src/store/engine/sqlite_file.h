#pragma once

#include "store/engine/commit_record.h"
#include "store/engine/errors.h"
#include "store/engine/field_def.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zaf::store {

class Table;

/// One open SQLite database file, shared by every table object on that file so that they
/// see each other's posts at once. Keeps its prepared statements and a change counter that
/// cursors compare to know when their current record may be stale.
class SqliteFile : public std::enable_shared_from_this<SqliteFile> {
public:
    /// The shared handle for a file; opens it when no table has it open yet.
    /// Throws DatabaseError when the file is missing (unless create) or not a database.
    static std::shared_ptr<SqliteFile> open(const QString& path, bool create = false);
    /// True when some table object still has this file open.
    static bool isOpen(const QString& path);
    /// Closes every table object that still has this file open (cursors of their own
    /// included), so that nothing of this program holds it any more.
    static void closeEveryReader(const QString& path);

    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }
    /// True when the file was opened on a full disk and is held by this program alone.
    bool heldAlone() const { return m_heldAlone; }

    /// A cached prepared statement, reset and unbound, ready for new bindings. The cache
    /// keeps the most recently used statements up to a fixed number; a statement stays valid
    /// until the next call asks for a statement not in the cache.
    sqlite3_stmt* statement(const QByteArray& sql);
    /// How many prepared statements the cache holds now.
    int cachedStatements() const { return int(m_statements.size()); }
    /// Runs statements that return no rows.
    void exec(const QByteArray& sql);
    /// Throws the error of the last call (key violation for unique constraint failures).
    [[noreturn]] void fail(int rc, const QString& context) const;

    /// Bumped by every write through any table object on this file.
    quint64 generation() const { return m_generation; }
    void bumpGeneration() { ++m_generation; }

    /// The layout the file describes, read once while the file is open.
    const TableDef& layout();
    /// True the first time it is asked about `what` while the file is open: for checks of
    /// the file's own helpers (indexes) that need doing once, not at every cursor's opening.
    bool firstTime(const char* what);
    /// A text kept with the open file under a name, empty until someone fills it: for
    /// statements every table object on the file would otherwise build for itself.
    QByteArray& memo(const char* what) { return m_memos[QByteArray(what)]; }

    // --- bulk writes
    /// Runs `work` as one transaction over every file it writes to: all of it is stored, or,
    /// when `work` throws (or the process dies before the end), none of it. Nested calls
    /// join the outer one. After a rollback every open table object on a rolled-back file
    /// reads its record again. Rethrows what `work` threw.
    static void transaction(const std::function<void()>& work);
    /// True while a transaction of `transaction()` is running.
    static bool inTransaction();
    /// Called before every write: inside a bulk write the first one opens this file's share
    /// of the transaction.
    void beforeWrite();

    /// Table objects reading this file, told when a rollback took back what they may show.
    void addReader(Table* table);
    void removeReader(Table* table);

private:
    SqliteFile(QString path, sqlite3* db);
    /// Opens the connection; `alone` holds the file exclusively with its index in memory.
    static std::shared_ptr<SqliteFile> connect(const QString& key, bool create, bool alone);
    /// Throws a damaged-file error unless SQLite's quick check finds the file sound.
    void checkQuickly();
    /// Ends the reads the walks of its table objects hold open between their steps.
    void releaseWalks();
    void rolledBack();
    void reloadReaders();
    /// Commits every file's share of a bulk write as one: see commit_record.h.
    static void commitTogether(const std::vector<std::shared_ptr<SqliteFile>>& files);

    struct CachedStatement {
        sqlite3_stmt* stmt;
        std::list<QByteArray>::iterator use; ///< place in m_uses, most recent first
    };

    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QByteArray, CachedStatement> m_statements;
    std::list<QByteArray> m_uses;
    quint64 m_generation = 0;
    std::optional<TableDef> m_layout;
    QList<QByteArray> m_done;
    QHash<QByteArray, QByteArray> m_memos;
    std::vector<Table*> m_readers;
    bool m_inBatch = false;
    std::optional<commit_record::LogEnd> m_logEnd; ///< where the log ended before the batch
    bool m_heldAlone = false;
};

/// What lies behind an SQLite result code on a connection (null when there is none).
DatabaseError::Cause causeOf(sqlite3* db, int rc);

/// Resets a statement when the scope ends, so a cached statement never stays busy.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~StatementScope();
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* m_stmt;
};

} // namespace zaf::store
