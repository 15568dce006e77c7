#include "store/engine/sqlite_file.h"

#include "store/engine/errors.h"
#include "store/engine/sound_files.h"
#include "store/engine/table.h"
#include "store/engine/table_file.h"
#include "store/engine/text_fold.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sqlite3.h>
#include <unordered_set>

namespace zaf::store {
namespace {

// Statements are built from the table's order and filter, so a table object needs only a
// handful; the bound keeps a long session's many look-ups from piling up prepared statements.
constexpr int kStatementLimit = 64;

/// The bulk write running now: how deep the calls are nested and the files written so far,
/// in the order their share of the transaction began.
struct Batch {
    int depth = 0;
    std::vector<std::shared_ptr<SqliteFile>> files;
};

Batch& batch()
{
    static Batch b;
    return b;
}

// The open files that were found sound at their opening: closed, they are noted as such.
std::unordered_set<const SqliteFile*>& openedSound()
{
    static std::unordered_set<const SqliteFile*> files;
    return files;
}

QHash<QString, std::weak_ptr<SqliteFile>>& registry()
{
    static QHash<QString, std::weak_ptr<SqliteFile>> files;
    return files;
}

QString canonical(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// zaf_fold(text): the case-folded text, so case-insensitive look-ups fold exactly like the
// case-insensitive index columns do.
void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray folded = foldText(QString::fromUtf8(text ? text : "")).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// The engine's companions that a failed opening on a full disk left behind, while they hold
// nothing yet: a write-ahead log with frames in it is never removed.
void removeEmptyCompanions(const QString& fileName)
{
    for (const char* suffix : {"-wal", "-shm"}) {
        const QFileInfo info(fileName + QLatin1String(suffix));
        if (info.exists() && (info.size() == 0 || suffix[1] == 's'))
            QFile::remove(info.filePath());
    }
}

} // namespace

DatabaseError::Cause causeOf(sqlite3* db, int rc)
{
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DatabaseError::Cause::Damaged;
    case SQLITE_FULL:
        return DatabaseError::Cause::DiskFull;
    case SQLITE_IOERR: {
        const int error = db ? sqlite3_system_errno(db) : 0;
        return error == ENOSPC || error == EDQUOT ? DatabaseError::Cause::DiskFull : DatabaseError::Cause::Other;
    }
    default:
        return DatabaseError::Cause::Other;
    }
}

std::shared_ptr<SqliteFile> SqliteFile::open(const QString& path, bool create)
{
    const QString key = canonical(path);
    if (auto existing = registry().value(key).lock())
        return existing;
    if (!create && !QFileInfo::exists(key))
        throw DatabaseError(QStringLiteral("Table does not exist. File: %1").arg(path));

    std::shared_ptr<SqliteFile> file;
    try {
        file = connect(key, create, false);
    } catch (const DatabaseError& e) {
        if (e.cause() != DatabaseError::Cause::DiskFull)
            throw;
        // With no room for the shared-memory index beside the file, the file is held by this
        // program alone and the index kept in memory: the tables stay open and readable, and
        // writes are refused as a full disk until there is room again.
        removeEmptyCompanions(key);
        file = connect(key, create, true);
    }
    if (!create) {
        if (!sound_files::unchanged(key))
            file->checkQuickly();
        openedSound().insert(file.get());
    }
    registry().insert(key, file);
    return file;
}

std::shared_ptr<SqliteFile> SqliteFile::connect(const QString& key, bool create, bool alone)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(key.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        const DatabaseError::Cause cause = causeOf(db, rc);
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Cannot open table %1: %2").arg(key, message), cause);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_create_function(db, "zaf_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunction,
                            nullptr, nullptr);
    std::shared_ptr<SqliteFile> file(new SqliteFile(key, db));
    file->m_heldAlone = alone;
    if (alone)
        file->exec("PRAGMA locking_mode=EXCLUSIVE");
    // WAL with normal syncing: each post is its own transaction and survives a killed process.
    file->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    return file;
}

void SqliteFile::checkQuickly()
{
    // A damaged page shows here, at the opening, and not first in the middle of some
    // command that happens to read it. The check reads every page but compares no index
    // with its records, which keeps it quick enough for every opening.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    const QString verdict = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                                             : QString();
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW)
        fail(sqlite3_errcode(m_db), QStringLiteral("checking the file"));
    if (verdict != QLatin1String("ok"))
        throw DatabaseError(QStringLiteral("The table file %1 is damaged (%2)").arg(m_path, verdict),
                            DatabaseError::Cause::Damaged);
}

bool SqliteFile::isOpen(const QString& path)
{
    return !registry().value(canonical(path)).expired();
}

void SqliteFile::closeEveryReader(const QString& path)
{
    const std::shared_ptr<SqliteFile> file = registry().value(canonical(path)).lock();
    if (!file)
        return;
    const std::vector<Table*> readers = file->m_readers;
    for (Table* table : readers)
        table->close();
}

SqliteFile::SqliteFile(QString path, sqlite3* db) : m_path(std::move(path)), m_db(db) {}

SqliteFile::~SqliteFile()
{
    for (const CachedStatement& cached : std::as_const(m_statements))
        sqlite3_finalize(cached.stmt);
    // The last connection to close folds the write-ahead log into the file and removes it.
    const bool sound = openedSound().erase(this) > 0 && !m_heldAlone;
    if (sqlite3_close(m_db) == SQLITE_OK && sound)
        sound_files::remember(m_path);
    auto& files = registry();
    auto it = files.find(m_path);
    if (it != files.end() && it->expired())
        files.erase(it);
}

sqlite3_stmt* SqliteFile::statement(const QByteArray& sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        m_uses.splice(m_uses.begin(), m_uses, it->use);
        return it->stmt;
    }
    if (int(m_statements.size()) >= kStatementLimit) {
        // The least recently used statement that is not stepping right now makes room.
        for (auto victim = std::prev(m_uses.end());; --victim) {
            const auto cached = m_statements.find(*victim);
            if (!sqlite3_stmt_busy(cached->stmt)) {
                sqlite3_finalize(cached->stmt);
                m_statements.erase(cached);
                m_uses.erase(victim);
                break;
            }
            if (victim == m_uses.begin())
                break;
        }
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                      nullptr);
    if (rc != SQLITE_OK)
        fail(rc, QString::fromUtf8(sql));
    m_uses.push_front(sql);
    m_statements.insert(sql, CachedStatement{stmt, m_uses.begin()});
    return stmt;
}

const TableDef& SqliteFile::layout()
{
    if (!m_layout)
        m_layout = table_file::readLayout(*this);
    return *m_layout;
}

bool SqliteFile::firstTime(const char* what)
{
    if (m_done.contains(what))
        return false;
    m_done.append(what);
    return true;
}

// ---------------------------------------------------------------- bulk writes

bool SqliteFile::inTransaction()
{
    return batch().depth > 0;
}

void SqliteFile::beforeWrite()
{
    // A walk's read held open on this connection would keep the write's checkpoint from
    // folding the log in past where the walk began.
    releaseWalks();
    Batch& b = batch();
    if (b.depth == 0)
        return;
    if (m_inBatch) {
        // SQLite ends a transaction by itself on a few errors (a full disk, an I/O error);
        // writing on would store the rest of the batch without its beginning.
        if (sqlite3_get_autocommit(m_db))
            throw DatabaseError(QStringLiteral("The bulk write was interrupted (%1)").arg(m_path));
        return;
    }
    // A bulk write keeps its pages in memory until the end: with SQLite's small default cache
    // a download of thousands of dives would write its pages out and read them back again.
    // The log is written out at the commit and not checkpointed until every file of the batch
    // is committed, as the commit record needs. IMMEDIATE takes the write lock now, so the
    // batch never meets a busy file halfway, and nothing can add to the log behind its back.
    b.files.push_back(shared_from_this());
    exec("PRAGMA cache_size=-16384; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0; BEGIN IMMEDIATE");
    m_inBatch = true;
    m_logEnd = commit_record::logEndOf(m_path);
}

void SqliteFile::transaction(const std::function<void()>& work)
{
    Batch& b = batch();
    if (b.depth > 0) {
        work();
        return;
    }
    ++b.depth;
    std::vector<std::shared_ptr<SqliteFile>> files;
    auto finish = [&] {
        files.swap(b.files);
        b.depth = 0;
        for (const auto& file : files)
            file->m_inBatch = false;
    };
    // Outside a bulk write each file goes back to its everyday settings (and the cache gives
    // its memory back); the checkpoint held back is made at the file's next commit.
    auto everyday = [&] {
        for (const auto& file : files) {
            sqlite3_exec(file->m_db, "PRAGMA cache_size=-2000; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=1000",
                         nullptr, nullptr, nullptr);
            file->m_logEnd.reset();
        }
    };
    try {
        work();
    } catch (...) {
        finish();
        for (const auto& file : files)
            file->rolledBack();
        everyday();
        for (const auto& file : files)
            file->reloadReaders();
        throw;
    }
    finish();
    std::exception_ptr failure;
    try {
        commitTogether(files);
    } catch (...) {
        failure = std::current_exception();
    }
    // What was not committed is taken back (all of it, unless the disk failed in the middle).
    std::vector<SqliteFile*> takenBack;
    for (const auto& file : files)
        if (!sqlite3_get_autocommit(file->m_db) || failure) {
            file->rolledBack();
            takenBack.push_back(file.get());
        }
    everyday();
    for (SqliteFile* file : takenBack)
        file->reloadReaders();
    if (failure)
        std::rethrow_exception(failure);
}

void SqliteFile::commitTogether(const std::vector<std::shared_ptr<SqliteFile>>& files)
{
    for (const auto& file : files) {
        if (sqlite3_get_autocommit(file->m_db))
            throw DatabaseError(QStringLiteral("The bulk write was interrupted (%1)").arg(file->m_path));
        // Every page goes to the log now, so a full disk shows before any file is committed;
        // each commit then only adds its last frame.
        const int rc = sqlite3_db_cacheflush(file->m_db);
        if (rc != SQLITE_OK)
            file->fail(rc, QStringLiteral("writing the bulk write out"));
    }
    QString recordDirectory;
    if (files.size() > 1) {
        std::vector<commit_record::LogEnd> ends;
        for (const auto& file : files) {
            if (!file->m_logEnd)
                throw DatabaseError(QStringLiteral("The bulk write cannot be stored as one (%1)").arg(file->m_path));
            ends.push_back(*file->m_logEnd);
        }
        recordDirectory = QFileInfo(files.front()->m_path).absolutePath();
        QString error;
        if (!commit_record::write(recordDirectory, ends, error))
            throw DatabaseError(QStringLiteral("Cannot write the commit record in %1: %2").arg(recordDirectory, error));
    }
    // The file written first (the one the command is about) is stored last: should the disk
    // fail between two commits, which the record cannot take back while the files are open,
    // there are at most companion records of it, never records without theirs.
    std::exception_ptr failure;
    for (auto it = files.rbegin(); it != files.rend() && !failure; ++it) {
        try {
            (*it)->releaseWalks();
            (*it)->exec("COMMIT");
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!recordDirectory.isEmpty())
        commit_record::remove(recordDirectory);
    if (failure)
        std::rethrow_exception(failure);
}

void SqliteFile::rolledBack()
{
    releaseWalks();
    if (!sqlite3_get_autocommit(m_db)) {
        char* error = nullptr;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, &error);
        sqlite3_free(error);
    }
    bumpGeneration();
}

void SqliteFile::reloadReaders()
{
    // A reader may be closed (and removed) by what another reader does in its turn. What a
    // reader's display does on the reload must not keep the others from reloading.
    const std::vector<Table*> readers = m_readers;
    for (Table* table : readers) {
        if (std::find(m_readers.begin(), m_readers.end(), table) == m_readers.end())
            continue;
        try {
            table->reloadAfterRollback();
        } catch (...) {
        }
    }
}

void SqliteFile::releaseWalks()
{
    for (Table* table : m_readers)
        table->releaseWalk();
}

void SqliteFile::addReader(Table* table)
{
    if (std::find(m_readers.begin(), m_readers.end(), table) == m_readers.end())
        m_readers.push_back(table);
}

void SqliteFile::removeReader(Table* table)
{
    m_readers.erase(std::remove(m_readers.begin(), m_readers.end(), table), m_readers.end());
}

void SqliteFile::exec(const QByteArray& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseError(QStringLiteral("%1 (%2)").arg(message, m_path), causeOf(m_db, sqlite3_extended_errcode(m_db)));
    }
}

void SqliteFile::fail(int rc, const QString& context) const
{
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw KeyViolation(QStringLiteral("File: %1").arg(m_path));
    const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
    const DatabaseError::Cause cause = causeOf(m_db, rc);
    // A damaged or full file is the diver's news, and a statement's text means nothing to them.
    if (cause == DatabaseError::Cause::Damaged)
        throw DatabaseError(QStringLiteral("The table file %1 is damaged (%2)").arg(m_path, reason), cause);
    if (cause == DatabaseError::Cause::DiskFull)
        throw DatabaseError(QStringLiteral("The disk holding %1 is full (%2)").arg(m_path, reason), cause);
    throw DatabaseError(QStringLiteral("%1 (%2; %3)").arg(reason, m_path, context.left(200)));
}

StatementScope::~StatementScope()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

} // namespace zaf::store
