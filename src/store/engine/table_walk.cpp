#include "store/engine/table.h"

#include "store/engine/sqlite_file.h"
#include "store/engine/table_file.h"

#include <sqlite3.h>

namespace zaf::store {

bool Table::walkGoesOn() const
{
    return m_walk.held && m_walk.at == m_pos.rowid && m_walk.generation == m_file->generation();
}

void Table::startWalk(const Navigation& nav)
{
    releaseWalk();
    if (!m_walk.stmt) {
        // Prepared for this table object alone: a statement from the file's shared cache could
        // be reset under the walk by another table object asking for the same statement.
        const int rc = sqlite3_prepare_v3(m_file->handle(), nav.walk.constData(), int(nav.walk.size()),
                                          SQLITE_PREPARE_PERSISTENT, &m_walk.stmt, nullptr);
        if (rc != SQLITE_OK)
            m_file->fail(rc, QString::fromUtf8(nav.walk));
    }
    QVariantList params = nav.filterParams;
    params += encodedKeys(place());
    bindAll(m_walk.stmt, params);
    m_walk.held = true;
    m_walk.generation = m_file->generation();
    releaseWalkWhenIdle();
}

bool Table::stepForward(const Navigation& nav)
{
    if (!walkGoesOn())
        startWalk(nav);
    const int rc = sqlite3_step(m_walk.stmt);
    if (rc != SQLITE_ROW) {
        // The end of the walk ends its read; an error is read off the connection first.
        if (rc != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(m_file->handle());
            releaseWalk();
            m_file->fail(code, QString::fromUtf8(nav.walk));
        }
        releaseWalk();
        return false;
    }
    loadRowInPlace(m_walk.stmt);
    m_walk.at = m_pos.rowid;
    return true;
}

void Table::releaseWalk()
{
    if (!m_walk.held)
        return;
    m_walk.held = false;
    sqlite3_reset(m_walk.stmt);
    sqlite3_clear_bindings(m_walk.stmt);
}

void Table::dropWalk()
{
    releaseWalk();
    sqlite3_finalize(m_walk.stmt);
    m_walk.stmt = nullptr;
}

void Table::releaseWalkWhenIdle()
{
    if (m_walk.releasePosted)
        return;
    if (!m_walk.idle)
        m_walk.idle = std::make_unique<QObject>();
    m_walk.releasePosted = true;
    // Delivered once control is back in the event loop; dropped with the object when the
    // table object goes first.
    QMetaObject::invokeMethod(
        m_walk.idle.get(),
        [this] {
            m_walk.releasePosted = false;
            releaseWalk();
        },
        Qt::QueuedConnection);
}

const Table::Position& Table::place()
{
    if (m_pos.keysInBuffer) {
        m_pos.keys = positionOf(m_buffer).keys;
        m_pos.keysInBuffer = false;
    }
    return m_pos;
}

void Table::loadRowInPlace(sqlite3_stmt* stmt)
{
    const int n = int(m_layout.fields.size());
    if (m_buffer.size() != n)
        m_buffer.resize(n);
    for (int i = 0; i < n; ++i)
        table_file::readColumnInto(stmt, i + 1, m_layout.fields[i].type, m_buffer[i]);
    m_pos.rowid = sqlite3_column_int64(stmt, 0);
    m_pos.keysInBuffer = true;
    m_hasRecord = true;
    m_seenGeneration = m_file->generation();
}

} // namespace zaf::store
