#pragma once

#include <functional>
#include <vector>

namespace zaf::store {

class DataSource;
class Field;
class Table;

/// One watcher of a table: a form's binder, a navigator, a grid, a page's own logic. It is
/// attached to the table's data source and told of what happens to the shown record. Any
/// number of links may watch one source; they are told in the order they were attached, and
/// a link detaches itself when it is destroyed, so nobody needs to undo anything.
///
/// The link is owned by the watcher (a member, usually) and its handlers may capture the
/// watcher freely: they cannot outlive it.
class DataLink {
public:
    DataLink() = default;
    explicit DataLink(DataSource& source) { attach(&source); }
    ~DataLink() { attach(nullptr); }
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    /// Attaches to `source` (at the end of its links), leaving the one before; null detaches.
    void attach(DataSource* source);
    DataSource* source() const { return m_source; }
    /// The table of the source; null when detached or the source shows no table.
    Table* table() const;

    /// The record moved or was read again (`changed` is null), or one of its fields changed.
    std::function<void(Field* changed)> onDataChange;
    /// The table was opened or closed, or went into or out of edit or insert.
    std::function<void()> onStateChange;
    /// The record is about to be posted, or the table is about to leave edit: whatever was
    /// typed and is not in the record yet goes in now. Throwing stops the post.
    std::function<void()> onUpdateRecord;

private:
    friend class DataSource;
    DataSource* m_source = nullptr;
};

/// What a window binds its fields to: one per table. The record rules own its `onDataChange`
/// (the data module's handler, told first); every other watcher attaches a DataLink. Nothing
/// is told while the table's display is off or the source is not enabled.
class DataSource {
public:
    explicit DataSource(Table* table = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    void setTable(Table* table);
    Table* table() const { return m_table; }

    bool autoEdit = true; ///< typing into a bound field puts the record into edit state
    bool enabled = true;
    /// The record rules' handler of moves and field changes (null field for a move); it runs
    /// before the links, so they see what it decided (the automatic edit switch).
    std::function<void(Field* changed)> onDataChange;

    /// How many links are attached.
    int linkCount() const { return int(m_links.size()); }

    // --- told by the table
    void dataChanged(Field* changed);
    /// Tells the links when the table's state differs from what they were last told.
    void stateChanged();
    /// Asks every link to write what it holds into the record; the first that throws stops it.
    void updateRecord();

private:
    friend class DataLink;
    bool quiet() const;
    /// Calls `handler` of every link attached now that is still attached when its turn comes
    /// (a handler may destroy other watchers).
    template <class Handler>
    void tellLinks(Handler handler);

    Table* m_table = nullptr;
    std::vector<DataLink*> m_links;
    int m_toldState = 0; ///< the table state the links were last told, as an int
};

} // namespace zaf::store
