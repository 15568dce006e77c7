/*
 * Moves a Table's cursor through its filtered, ordered records and finds records by key, row id or
 * field values. Moves read one record at a time with fetchOne over statements from navigation(),
 * keyed on the encoded key values of the current place, and end with afterMove so listeners hear
 * of the change. The record count and the current record number are cached in m_cachedCount and
 * m_cachedRecNo and dropped by invalidateCaches whenever cachesValid says they are stale. Places
 * reached by jumps are kept in m_places so that later jumps can skip from the nearest one, while
 * single forward steps go through stepForward's read-ahead.
 */
#include "store/engine/table.h"

#include "store/engine/errors.h"
#include "store/engine/sqlite_file.h"
#include "store/engine/table_file.h"
#include "store/engine/table_sql.h"
#include "store/engine/text_fold.h"

#include <algorithm>
#include <sqlite3.h>

namespace zaf::store {

using table_file::quoted;

// ---------------------------------------------------------------- navigation

void Table::afterMove()
{
    // The scroll handler runs before the general data-change notification.
    if (onAfterScroll)
        onAfterScroll(*this);
    notifyDataChange(nullptr);
}

void Table::first()
{
    requireBrowseable();
    // Stale caches are dropped before navigation() is used, so a count or record number from an
    // older state is never reused.
    if (!cachesValid())
        invalidateCaches();
    const Navigation& nav = navigation();
    if (fetchOne(nav.first, nav.filterParams)) {
        m_cachedRecNo = 1;
        m_bof = true;
        m_eof = false;
    } else {
        setEmpty();
    }
    afterMove();
}

void Table::last()
{
    requireBrowseable();
    if (!cachesValid())
        invalidateCaches();
    const Navigation& nav = navigation();
    if (fetchOne(nav.last, nav.filterParams)) {
        // m_cachedCount may still be unknown (negative) here; recNo only trusts a positive number
        // and counts the records itself otherwise.
        m_cachedRecNo = m_cachedCount;
        m_bof = false;
        m_eof = true;
    } else {
        setEmpty();
    }
    afterMove();
}

void Table::next()
{
    moveBy(1);
}

void Table::prior()
{
    moveBy(-1);
}

void Table::moveBy(int distance)
{
    requireBrowseable();
    if (!cachesValid()) {
        invalidateCaches();
        // A relative move starts from m_pos, so when the caches are stale it is resynced before it
        // is used.
        resyncIfStale();
    }
    if (distance == 0 || !m_hasRecord) {
        afterMove();
        return;
    }
    const bool forward = distance > 0;
    const int steps = std::abs(distance);
    const Navigation& nav = navigation();
    const qint64 from = m_pos.rowid;
    bool moved;
    // Only a single forward step uses the read-ahead; every other move seeks from the current key,
    // binding the filter values first and then the key values.
    if (steps == 1 && forward) {
        moved = stepForward(nav);
    } else {
        QVariantList params = nav.filterParams;
        params += encodedKeys(place());
        if (steps == 1) {
            moved = fetchOne(nav.prior, params);
        } else {
            // One statement skips the records in between; the offset is bound, never pasted.
            params.append(QVariant::fromValue(qint64(steps - 1)));
            // Example: moveBy(5) binds the offset 4, which skips four records past the current one
            // and reads the fifth.
            moved = fetchOne(forward ? nav.nextAt : nav.priorAt, params);
        }
    }
    if (moved) {
        (forward ? m_bof : m_eof) = false;
        // The record number is only adjusted while it is known: from 10, moveBy(-3) gives 7.
        if (m_cachedRecNo > 0)
            m_cachedRecNo += forward ? steps : -steps;
        // Only jumps are remembered as places; single steps are not.
        if (steps > 1)
            rememberPlace();
    } else {
        // Fewer records than asked for: the move ends on the last (first) one, at the end.
        if (steps > 1 && fetchOne(forward ? nav.last : nav.first, nav.filterParams)) {
            m_cachedRecNo = forward ? (m_cachedCount >= 0 ? m_cachedCount : -1) : 1;
            if (m_pos.rowid != from)
                (forward ? m_bof : m_eof) = false;
        }
        (forward ? m_eof : m_bof) = true;
    }
    afterMove();
}

bool Table::isEmpty()
{
    requireOpen();
    if (cachesValid() && m_cachedCount >= 0)
        return m_cachedCount == 0;
    // One record found is enough; counting them all would read the whole filtered table.
    QVariantList params;
    const QString where = filterSql(params);
    const QByteArray sql =
        (QStringLiteral("SELECT 1 FROM records") + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
         QStringLiteral(" LIMIT 1"))
            .toUtf8();
    sqlite3_stmt* stmt = m_file->statement(sql);
    StatementScope scope(stmt);
    bindAll(stmt, params);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        m_file->fail(rc, QString::fromUtf8(sql));
    // SQLITE_DONE means no row matched the filter, so the table is empty; any other result besides
    // a row goes to fail.
    return rc == SQLITE_DONE;
}

int Table::recordCount()
{
    requireOpen();
    if (cachesValid() && m_cachedCount >= 0)
        return m_cachedCount;
    if (!cachesValid())
        invalidateCaches();
    const Navigation& nav = navigation();
    sqlite3_stmt* stmt = m_file->statement(nav.count);
    StatementScope scope(stmt);
    bindAll(stmt, nav.filterParams);
    if (sqlite3_step(stmt) != SQLITE_ROW)
        m_file->fail(sqlite3_errcode(m_file->handle()), QString::fromUtf8(nav.count));
    // The count stays cached until cachesValid reports the caches stale.
    m_cachedCount = sqlite3_column_int(stmt, 0);
    return m_cachedCount;
}

int Table::recNo()
{
    requireOpen();
    if (m_state == State::Insert || !m_hasRecord)
        return -1;
    // Resyncing can lose the record, so m_hasRecord is checked again afterwards.
    resyncIfStale();
    if (!m_hasRecord)
        return -1;
    if (cachesValid() && m_cachedRecNo > 0)
        return m_cachedRecNo;
    if (!cachesValid())
        invalidateCaches();
    QVariantList params;
    // Counts the records whose row value sorts before the current one; the record number is that
    // count plus one. The m_order.size() + 1 placeholders must match the number of values that
    // encodedKeys gives.
    const QString where = andJoin(filterSql(params), rowValue(true) + QStringLiteral(" < (") +
                                                         QString(QStringLiteral("?,")).repeated(m_order.size()) +
                                                         QStringLiteral("?)"));
    params += encodedKeys(place());
    const QByteArray sql = QStringLiteral("SELECT count(*) FROM records WHERE %1").arg(where).toUtf8();
    sqlite3_stmt* stmt = m_file->statement(sql);
    StatementScope scope(stmt);
    bindAll(stmt, params);
    if (sqlite3_step(stmt) != SQLITE_ROW)
        m_file->fail(sqlite3_errcode(m_file->handle()), QString::fromUtf8(sql));
    m_cachedRecNo = sqlite3_column_int(stmt, 0) + 1;
    return m_cachedRecNo;
}

void Table::setRecNo(int n)
{
    requireBrowseable();
    if (!cachesValid())
        invalidateCaches();
    // recordCount also fills m_cachedCount, which fetchNear relies on.
    const int count = recordCount();
    if (count == 0) {
        setEmpty();
        afterMove();
        return;
    }
    // setRecNo(0) goes to record 1, and a number past the count goes to the last record.
    n = std::clamp(n, 1, count);
    if (fetchNear(n)) {
        m_cachedRecNo = n;
        m_bof = false;
        m_eof = false;
        rememberPlace();
    }
    afterMove();
}

// Reads the n-th record starting from the nearest known place: the first or the last record,
// the current one, or a place an earlier jump visited. The records in between are skipped
// inside SQLite, in index order, without being read out.
bool Table::fetchNear(int n)
{
    const Navigation& nav = navigation();
    const int count = m_cachedCount;
    // Starting from the first record costs n - 1 skips; any other start has to be strictly closer
    // to win.
    int bestDistance = n - 1;
    const Position* from = nullptr;
    int fromNo = 0;
    auto consider = [&](int recNo, const Position& pos) {
        if (std::abs(n - recNo) < bestDistance) {
            bestDistance = std::abs(n - recNo);
            from = &pos;
            fromNo = recNo;
        }
    };
    if (m_hasRecord && m_cachedRecNo > 0)
        consider(m_cachedRecNo, place());
    // lower_bound gives the first remembered place at or after n, and its predecessor the nearest
    // one below, so these two are the only entries worth checking.
    auto above = m_places.lower_bound(n);
    if (above != m_places.end())
        consider(above->first, above->second);
    if (above != m_places.begin())
        consider(std::prev(above)->first, std::prev(above)->second);
    QVariantList params = nav.filterParams;
    // Example: with 1000 records and n = 990, the first record is 989 skips away and the last is
    // 10, so lastAt is used with offset 10.
    if (count > 0 && count - n < bestDistance) {
        params.append(QVariant::fromValue(qint64(count - n)));
        return fetchOne(nav.lastAt, params);
    }
    if (!from) {
        params.append(QVariant::fromValue(qint64(n - 1)));
        return fetchOne(nav.firstAt, params);
    }
    // The place is exactly record n: no skip is needed, just a re-read by row id unless it is
    // already the current record.
    if (fromNo == n) {
        if (from == &m_pos)
            return true;
        const Position place = *from;
        return fetchOne(selectSql(QStringLiteral("rowid = ?"), QString(), QString()),
                        {QVariant::fromValue(place.rowid)});
    }
    params += encodedKeys(*from);
    // Example: going from remembered place 100 to n = 103 uses nextAt with offset 2, which skips
    // records 101 and 102.
    params.append(QVariant::fromValue(qint64(std::abs(n - fromNo) - 1)));
    return fetchOne(n > fromNo ? nav.nextAt : nav.priorAt, params);
}

void Table::rememberPlace()
{
    // At most 256 places are kept, and the oldest are evicted first. Assigning to a number that is
    // already stored keeps its original position in m_placeOrder.
    constexpr size_t kPlaces = 256;
    if (!m_hasRecord || m_cachedRecNo <= 0 || !cachesValid())
        return;
    if (m_places.insert_or_assign(m_cachedRecNo, place()).second)
        m_placeOrder.push_back(m_cachedRecNo);
    while (m_placeOrder.size() > kPlaces) {
        m_places.erase(m_placeOrder.front());
        m_placeOrder.pop_front();
    }
}

// ---------------------------------------------------------------- look-ups

QStringList Table::keyColumns(const QVariantList& values, QVariantList& params) const
{
    // Takes between one value and m_order.size() values, matching a prefix of the order's columns.
    if (values.isEmpty() || values.size() > m_order.size())
        throw DatabaseError(QStringLiteral("Wrong number of key values for %1").arg(m_objectName));
    QStringList columns;
    for (int i = 0; i < values.size(); ++i) {
        const OrderColumn& c = m_order[i];
        const QString& name = m_layout.fields[c.field].name;
        // Values are normalized and encoded as the column stores them; a folded column also gets
        // folded text, so it compares with the case-folded shadow column.
        QVariant v = encodeForColumn(c.field, m_fields[c.field]->normalized(values[i]));
        if (c.folded)
            v = foldText(v.toString());
        columns.append(quoted(c.folded ? table_file::foldedColumn(name) : name));
        params.append(v);
    }
    return columns;
}

// Moves to the first record of the order that meets the condition; stays put when none does.
bool Table::moveToFirstWhere(const QString& condition, const QVariantList& params)
{
    if (!fetchOne(selectSql(condition, orderBy(false), QStringLiteral(" LIMIT 1")), params))
        return false;
    // After a look-up the record number is unknown until recNo counts it.
    m_cachedRecNo = -1;
    m_bof = m_eof = false;
    afterMove();
    return true;
}

bool Table::findKey(const QVariantList& values)
{
    requireBrowseable();
    QVariantList params;
    QString where = filterSql(params);
    for (const QString& column : keyColumns(values, params))
        where = andJoin(where, column + QStringLiteral(" = ?"));
    return moveToFirstWhere(where, params);
}

bool Table::findRowId(qint64 rowId)
{
    requireBrowseable();
    QVariantList params;
    const QString where = andJoin(filterSql(params), QStringLiteral("rowid = ?"));
    params.append(QVariant::fromValue(rowId));
    return moveToFirstWhere(where, params);
}

void Table::findNearest(const QVariantList& values)
{
    requireBrowseable();
    QVariantList params;
    const QString filterWhere = filterSql(params);
    const QStringList columns = keyColumns(values, params);
    // For two key values this builds "(a,b) >= (?,?)", the first record at or past the given key
    // in order.
    const QString seek = QLatin1Char('(') + columns.join(QLatin1Char(',')) + QStringLiteral(") >= (") +
                         QString(QStringLiteral("?,")).repeated(columns.size() - 1) + QStringLiteral("?)");
    // When no record reaches the key, the table moves to the last record.
    if (!moveToFirstWhere(andJoin(filterWhere, seek), params))
        last();
}

bool Table::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    requireBrowseable();
    if (fields.size() != values.size())
        throw DatabaseError(QStringLiteral("Locate needs one value per field (%1)").arg(m_objectName));
    QVariantList params;
    QString where = filterSql(params);
    for (int i = 0; i < fields.size(); ++i) {
        Field& f = field(fields[i]);
        const QVariant v = encodeForColumn(f.index(), f.normalized(values[i]));
        QString column = quoted(f.name());
        // For a case-insensitive search, text fields are folded on both sides; for a partial key,
        // only the column's leading part is compared, e.g. "Sm" matches "Smith" through
        // substr(col,1,2). Other fields compare their encoded values.
        if (isTextType(f.type())) {
            QString text = v.toString();
            if (options.caseInsensitive) {
                column = QStringLiteral("zaf_fold(%1)").arg(column);
                text = foldText(text);
            }
            if (options.partialKey)
                column = QStringLiteral("substr(%1,1,%2)").arg(column).arg(text.size());
            params.append(text);
        } else {
            params.append(v);
        }
        where = andJoin(where, column + QStringLiteral(" = ?"));
    }
    return moveToFirstWhere(where, params);
}

} // namespace zaf::store
