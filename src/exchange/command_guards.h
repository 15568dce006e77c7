#pragma once

#include "core/ui.h"
#include "store/engine/filter.h"
#include "store/engine/table.h"

namespace zaf::exchange {

/// Shows a table in its primary order without filter while a command writes through it, and
/// puts its order and filter back at the end.
class TableViewGuard {
public:
    explicit TableViewGuard(store::Table& table)
        : m_table(table), m_index(table.indexName()), m_filter(table.filter())
    {
        m_table.setIndexName(QString());
        if (!m_filter.text().isEmpty())
            m_table.clearFilter();
    }
    ~TableViewGuard()
    {
        try {
            if (!m_filter.text().isEmpty())
                m_table.setFilter(m_filter);
            m_table.setIndexName(m_index);
        } catch (...) {
            // The table stays usable in its primary order; nothing to tell.
        }
    }
    TableViewGuard(const TableViewGuard&) = delete;
    TableViewGuard& operator=(const TableViewGuard&) = delete;

private:
    store::Table& m_table;
    QString m_index;
    store::Filter m_filter;
};

/// The hourglass while a command runs.
class BusyCursor {
public:
    BusyCursor() { ui().setBusyCursor(true); }
    ~BusyCursor() { ui().setBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace zaf::exchange
