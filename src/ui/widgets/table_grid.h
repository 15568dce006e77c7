#pragma once

#include "store/engine/data_source.h"

#include <QStringList>
#include <QTableView>
#include <QVector>
#include <memory>

namespace zaf::store {
class Table;
}

namespace zaf::gui {

class TableModel;

/// A read-only grid over a table, for the table view of a record page and the small lists
/// of the pages. It reads through a cursor of its own in the order and filter of the table
/// it shows, row by row as they are painted, so 10,000 records open at once. It watches the
/// table through its data source: while shown, it reads the table afresh whenever the table
/// moves, is posted or is filtered; when the table closes it lets go of the file too.
class TableGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption; ///< empty: the field name
        int width = 0;   ///< pixels; 0 leaves the default
    };

    /// `columns` empty shows every field under its name.
    TableGrid(store::DataSource& source, QVector<Column> columns, QWidget* parent = nullptr);
    ~TableGrid() override;

    /// Reads the table afresh in its current order and filter, and selects its current record.
    void reload();
    /// 1-based position (in the shown table's order) of the selected row; 0 when none.
    int selectedRecNo() const;
    /// Moves the shown table to the selected row's record.
    void moveTableToSelection();

Q_SIGNALS:
    void rowDoubleClicked(int recNo);
    void left();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void followTable();

    store::Table& m_table;
    std::unique_ptr<store::Table> m_cursor;
    QVector<Column> m_columns;
    TableModel* m_model = nullptr;
    bool m_moving = false; ///< the grid itself moves the table: the row shown is already right
    store::DataLink m_link; ///< last: detached before the grid's parts go
};

} // namespace zaf::gui
