#pragma once

#include <functional>

namespace zaf::store {

class Table;

/// Watches the records a table object stores and deletes, after the table's own rules have
/// run: what synchronization or search needs to hear of, without a hand in the rules. Any
/// number of watches may watch one table object; they are told in the order they were made,
/// and a watch stops watching when it is destroyed (or its table is).
class TableWatch {
public:
    explicit TableWatch(Table& table);
    ~TableWatch();
    TableWatch(const TableWatch&) = delete;
    TableWatch& operator=(const TableWatch&) = delete;

    /// A record was stored (appended or changed); the table shows it.
    std::function<void(Table&)> posted;
    /// A record was deleted; the table shows the record after it.
    std::function<void(Table&)> deleted;

    /// The table watched; null once it is gone.
    Table* table() const { return m_table; }

private:
    friend class Table;
    Table* m_table;
};

} // namespace zaf::store
