#include "store/engine/table.h"

#include "store/engine/sqlite_file.h"

#include <algorithm>
#include <sqlite3.h>

namespace zaf::store {
namespace {

// A walk reads ever more records per statement, up to this many: one step alone reads two,
// so a page that moves one record on pays for one record more, and a long walk steps SQLite's
// cursor instead of seeking once per record.
constexpr int kFirstRead = 2;
constexpr int kLongestRead = 128;

} // namespace

void Table::forgetReadAhead()
{
    m_ahead.rows.clear();
    m_ahead.length = kFirstRead;
}

bool Table::readAheadFits() const
{
    return !m_ahead.rows.empty() && m_ahead.generation == m_file->generation() && m_ahead.after == m_pos.rowid;
}

bool Table::stepForward(const Navigation& nav)
{
    if (!readAheadFits()) {
        // Read on only where the last read left off; anywhere else the walk starts again small.
        const bool goingOn = m_ahead.generation == m_file->generation() && m_ahead.after == m_pos.rowid;
        m_ahead.length = goingOn ? std::min(m_ahead.length * 2, kLongestRead) : kFirstRead;
        m_ahead.rows.clear();
        QVariantList params = nav.filterParams;
        params += encodedKeys(m_pos);
        params.append(QVariant::fromValue(qint64(m_ahead.length)));
        sqlite3_stmt* stmt = m_file->statement(nav.nextMany);
        StatementScope scope(stmt);
        bindAll(stmt, params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            AheadRow row;
            readRow(stmt, row.values, row.pos);
            m_ahead.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            m_file->fail(rc, QString::fromUtf8(nav.nextMany));
        m_ahead.generation = m_file->generation();
        m_ahead.after = m_pos.rowid;
        if (m_ahead.rows.empty())
            return false;
    }
    AheadRow& row = m_ahead.rows.front();
    m_buffer.swap(row.values);
    m_pos = std::move(row.pos);
    m_ahead.rows.pop_front();
    m_ahead.after = m_pos.rowid;
    m_hasRecord = true;
    m_seenGeneration = m_ahead.generation;
    return true;
}

} // namespace zaf::store
