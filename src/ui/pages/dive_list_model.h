#pragma once

#include "store/engine/record_query.h"
#include "ui/pages/dive_list_columns.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>
#include <deque>
#include <functional>

namespace zaf::store {
class Table;
}

namespace zaf::gui {

/// The dive list's rows: the records a log's table object shows (its owner filter), narrowed
/// by the diver's filter text and ordered by the sort column, both by the store in one query
/// that returns the row ids only. The rows' values are read a page at a time as the view
/// asks for them, and only a few pages are kept, so the memory a list takes does not grow
/// with scrolling, however long the log.
class DiveListModel : public QAbstractTableModel {
public:
    explicit DiveListModel(store::Table& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// The columns shown, in this order (every column until set).
    void setColumns(const QVector<DiveColumn>& columns);
    const QVector<DiveColumn>& columns() const { return m_columns; }
    DiveColumn columnAt(int section) const { return m_columns[section]; }

    /// The fields the filter text is looked for in.
    static const QStringList& filterFields();

    void setSort(DiveColumn column, bool descending);
    DiveColumn sortColumn() const { return m_sortColumn; }
    bool descending() const { return m_descending; }
    void setFilterText(const QString& text);
    const QString& filterText() const { return m_filterText; }

    /// Asks the store again (same sort and filter): after the log was written or its table
    /// reopened or filtered. An unchanged file is not asked again unless `force`.
    void refresh(bool force = false);
    /// Row of the record with this row id; -1 when the list does not hold it.
    int rowOf(qint64 rowId) const;
    qint64 rowId(int row) const { return row >= 0 && row < m_ids.size() ? m_ids[row] : 0; }
    /// The dive shown in a row (read from the store when its page is not held).
    const DiveRow& row(int row) const;

    /// Pages of rows held now (for the memory check of a long scroll).
    int pagesHeld() const { return int(m_pages.size()); }
    static constexpr int kPageRows = 64;
    static constexpr int kPagesKept = 12;
    /// While the rows held are at most this share of the log (one in so many), a filter
    /// text typed on is looked for among them rather than in the whole log.
    static constexpr int kNarrowShare = 16;

private:
    void requery();
    /// Keeps those of the rows held that hold the filter text too.
    void narrow();
    /// Drops the rows' pages and has `read` set the row ids, in one model reset; a failed
    /// read leaves no rows.
    void resetRows(const std::function<void()>& read);
    /// Whether the filter text, changed from `before`, can only have taken rows away from
    /// the ones held, and nothing was written since they were read.
    bool narrows(const QString& before) const;
    bool unchangedSinceRead() const;
    QVector<store::RecordQuery::SortKey> sortKeys() const;

    store::Table& m_table;
    QVector<DiveColumn> m_columns;
    DiveColumn m_sortColumn = DiveColumn::Date;
    bool m_descending = false;
    QString m_filterText;
    QVector<qint64> m_ids;
    bool m_read = false;      ///< the ids were read from the open table (not emptied as it closed)
    quint64 m_generation = 0; ///< of the table's file when the ids were read
    QString m_filterSeen;     ///< the table's own filter when the ids were read
    QString m_pathSeen;
    mutable QHash<int, QVector<DiveRow>> m_pages; ///< page number -> its rows
    mutable std::deque<int> m_pageOrder;          ///< oldest first
};

} // namespace zaf::gui
