#include "store/engine/table_watch.h"

#include "store/engine/table.h"

#include <algorithm>

namespace zaf::store {

TableWatch::TableWatch(Table& table)
    : m_table(&table)
{
    table.m_watches.push_back(this);
}

TableWatch::~TableWatch()
{
    if (m_table)
        std::erase(m_table->m_watches, this);
}

void Table::tellWatches(bool deleted)
{
    // A watch may end another (or itself) while it is told: each is looked up again.
    const std::vector<TableWatch*> watches = m_watches;
    for (TableWatch* watch : watches) {
        if (std::find(m_watches.begin(), m_watches.end(), watch) == m_watches.end())
            continue;
        const auto& event = deleted ? watch->deleted : watch->posted;
        if (event)
            event(*this);
    }
}

} // namespace zaf::store
