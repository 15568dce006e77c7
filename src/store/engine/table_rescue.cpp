#include "store/engine/table_rescue.h"

#include "store/engine/errors.h"
#include "store/engine/table_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <limits>
#include <set>
#include <sqlite3.h>

namespace zaf::store::table_rescue {
namespace {

/// A plain connection to one file, closed when the scope ends.
class Connection {
public:
    explicit Connection(const QString& fileName, bool create = false)
    {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        m_rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &m_db, flags, nullptr);
        if (m_db)
            sqlite3_extended_result_codes(m_db, 1);
    }
    ~Connection() { sqlite3_close(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return m_rc == SQLITE_OK; }
    sqlite3* db() const { return m_db; }
    QString error() const { return QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(m_rc)); }
    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
};

/// A prepared statement, finalized when the scope ends.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        m_rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_rc == SQLITE_OK; }
    sqlite3_stmt* get() const { return m_stmt; }
    int step() { return sqlite3_step(m_stmt); }
    void reset() { sqlite3_reset(m_stmt); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

void removeWithCompanions(const QString& fileName)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(fileName + QLatin1String(suffix));
}

/// Moves a finished file over `target`, taking any log of the old target away first: a log
/// left beside it would be played into the new file at its next opening.
void putInPlace(const QString& finished, const QString& target)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(target + QLatin1String(suffix));
    QFile::remove(target);
    if (!QFile::rename(finished, target))
        throw DatabaseError(QStringLiteral("Cannot put %1 in place of %2").arg(finished, target));
}

void putBigEndian(QByteArray& bytes, int at, quint32 value, int size)
{
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = char(value & 0xff);
}

/// The 100 bytes that open a sound database file of that page size and page count.
QByteArray freshHeader(int pageSize, quint32 pages)
{
    QByteArray header(100, '\0');
    header.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    putBigEndian(header, 16, pageSize == 65536 ? 1 : quint32(pageSize), 2);
    header[18] = 1; // a rollback journal: the mended copy is only read
    header[19] = 1;
    header[21] = 64;
    header[22] = 32;
    header[23] = 32;
    putBigEndian(header, 24, 1, 4);   // change counter
    putBigEndian(header, 28, pages, 4);
    putBigEndian(header, 40, 1, 4);   // schema cookie
    putBigEndian(header, 44, 4, 4);   // schema format
    putBigEndian(header, 56, 1, 4);   // UTF-8
    putBigEndian(header, 92, 1, 4);   // the page count above is valid for change 1
    putBigEndian(header, 96, SQLITE_VERSION_NUMBER, 4);
    return header;
}

bool holdsRecords(const QString& fileName)
{
    Connection c(fileName);
    if (!c.ok())
        return false;
    Statement s(c.db(), QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'records'"));
    return s.ok() && s.step() == SQLITE_ROW && sqlite3_column_int(s.get(), 0) == 1;
}

/// A copy of a file whose first 100 bytes are damaged, with a sound header in their place;
/// empty when no page size makes the copy readable.
QString mendedCopy(const QString& damagedFile)
{
    QFile in(damagedFile);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    const QString copy = damagedFile + QStringLiteral(".mended");
    for (int pageSize : {4096, 1024, 2048, 8192, 16384, 32768, 65536}) {
        if (bytes.size() < pageSize || bytes.size() % pageSize != 0)
            continue;
        QByteArray mended = bytes;
        mended.replace(0, 100, freshHeader(pageSize, quint32(bytes.size() / pageSize)));
        removeWithCompanions(copy);
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(mended) != mended.size())
            break;
        out.close();
        if (holdsRecords(copy))
            return copy;
    }
    removeWithCompanions(copy);
    return {};
}

/// The row ids of the damaged file's records that can be reached: along the table itself,
/// seeking past each damaged stretch, and along every index, which may still point at
/// records whose stretch of the table could not be walked.
std::set<qint64> reachableRows(sqlite3* damaged)
{
    std::set<qint64> rows;
    {
        Statement walk(damaged, QStringLiteral("SELECT rowid FROM records NOT INDEXED WHERE rowid > ? ORDER BY rowid"));
        qint64 from = std::numeric_limits<qint64>::min();
        qint64 jump = 1;
        for (int tries = 0; walk.ok() && tries < 100000; ++tries) {
            walk.reset();
            sqlite3_bind_int64(walk.get(), 1, from);
            int rc;
            while ((rc = walk.step()) == SQLITE_ROW) {
                from = sqlite3_column_int64(walk.get(), 0);
                rows.insert(from);
                jump = 1;
            }
            if (rc == SQLITE_DONE || jump > (qint64(1) << 40))
                break;
            from = std::max<qint64>(from, 0) + jump;
            jump *= 2;
        }
    }
    QStringList indexes;
    {
        Statement names(damaged, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'records'"));
        while (names.ok() && names.step() == SQLITE_ROW)
            indexes.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 0))));
    }
    for (const QString& index : indexes) {
        Statement along(damaged, QStringLiteral("SELECT rowid FROM records INDEXED BY %1").arg(table_file::quoted(index)));
        while (along.ok() && along.step() == SQLITE_ROW)
            rows.insert(sqlite3_column_int64(along.get(), 0));
    }
    return rows;
}

QStringList recordColumns(sqlite3* db)
{
    QStringList columns{QStringLiteral("rowid")};
    Statement info(db, QStringLiteral("SELECT name FROM pragma_table_info('records')"));
    while (info.ok() && info.step() == SQLITE_ROW)
        columns.append(table_file::quoted(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0)))));
    return columns;
}

/// Copies the records that can be read, one by one. Reading and writing go through
/// connections of their own, so an error met reading a damaged page never touches the
/// transaction that writes.
int copyReadableRows(sqlite3* damaged, sqlite3* fresh)
{
    const QStringList columns = recordColumns(fresh);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    Statement read(damaged, QStringLiteral("SELECT %1 FROM records WHERE rowid = ?").arg(columns.join(QLatin1Char(','))));
    Statement write(fresh, QStringLiteral("INSERT OR IGNORE INTO records(%1) VALUES(%2)")
                               .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    if (!read.ok() || !write.ok())
        return 0;
    const std::set<qint64> rows = reachableRows(damaged);
    int kept = 0;
    sqlite3_exec(fresh, "BEGIN", nullptr, nullptr, nullptr);
    for (qint64 row : rows) {
        read.reset();
        sqlite3_bind_int64(read.get(), 1, row);
        if (read.step() != SQLITE_ROW)
            continue;
        write.reset();
        for (int i = 0; i < columns.size(); ++i)
            sqlite3_bind_value(write.get(), i + 1, sqlite3_column_value(read.get(), i));
        if (write.step() == SQLITE_DONE && sqlite3_changes(fresh) > 0)
            ++kept;
    }
    if (sqlite3_exec(fresh, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("The records read could not be written: %1")
                                .arg(QString::fromUtf8(sqlite3_errmsg(fresh))));
    return kept;
}

} // namespace

QString integrityProblem(const QString& fileName)
{
    Connection c(fileName);
    if (!c.ok())
        return c.error();
    Statement check(c.db(), QStringLiteral("PRAGMA integrity_check(1)"));
    if (!check.ok() || check.step() != SQLITE_ROW)
        return c.error();
    const QString verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
    return verdict == QLatin1String("ok") ? QString() : verdict;
}

void copyTableFile(const QString& source, const QString& target)
{
    const QString partial = target + QStringLiteral(".copying");
    removeWithCompanions(partial);
    {
        Connection from(source);
        Connection to(partial, true);
        if (!from.ok() || !to.ok())
            throw DatabaseError(QStringLiteral("Cannot copy %1: %2").arg(source, from.ok() ? to.error() : from.error()));
        sqlite3_backup* copy = sqlite3_backup_init(to.db(), "main", from.db(), "main");
        const int rc = copy ? sqlite3_backup_step(copy, -1) : SQLITE_ERROR;
        sqlite3_backup_finish(copy);
        if (rc != SQLITE_DONE) {
            const QString why = to.error();
            removeWithCompanions(partial);
            throw DatabaseError(QStringLiteral("Cannot copy %1: %2").arg(source, why));
        }
        // Closed, the copy is one file with everything in it.
        to.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    putInPlace(partial, target);
}

int salvageRecords(const QString& damagedFile, const QString& tablePath, const TableDef& def)
{
    // Written beside the table under a name of its own, and put in place only when whole.
    const QString freshPath = tablePath + QStringLiteral(".salvage");
    const QString freshFile = table_file::fileNameFor(freshPath);
    table_file::create(freshPath, def);
    const QString mended = holdsRecords(damagedFile) ? QString() : mendedCopy(damagedFile);
    int kept = 0;
    try {
        Connection fresh(freshFile);
        if (!fresh.ok())
            throw DatabaseError(fresh.error());
        const QString readFrom = mended.isEmpty() ? damagedFile : mended;
        if (holdsRecords(readFrom)) {
            Connection damaged(readFrom);
            kept = copyReadableRows(damaged.db(), fresh.db());
        }
        fresh.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (...) {
        removeWithCompanions(freshFile);
        if (!mended.isEmpty())
            removeWithCompanions(mended);
        throw;
    }
    if (!mended.isEmpty())
        removeWithCompanions(mended);
    putInPlace(freshFile, table_file::fileNameFor(tablePath));
    return kept;
}

} // namespace zaf::store::table_rescue
