#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace zaf::server {

/// The rows of the last query as the Search page's grid (`strGrid`) shows them: row 0 holds
/// the column names, rows 1 to n the values as text. Other commands read rows and cells by
/// position, so the window only mirrors this model.
class ResultGrid {
public:
    static constexpr int DefaultColumnWidth = 100;
    /// Columns whose width reset_grid puts back: 0 to 100.
    static constexpr int WidthColumns = 101;

    ResultGrid();

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; }
    void setRowCount(int rows);
    void setColumnCount(int columns);
    /// The cell at column `col`, row `row`; empty outside the grid.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    /// Row `row` as text, one entry per column.
    QStringList row(int row) const { return m_rows.value(row); }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    int columnWidth(int col) const { return m_widths.value(col, DefaultColumnWidth); }
    void setColumnWidth(int col, int width);

    /// `reset_grid`: every cell emptied, hidden, widths back to the default.
    void reset_grid();
    /// `reset_grid_colwidth`: only the widths of columns 0 to 100 back to the default.
    void reset_grid_colwidth();

    /// Called after every change, so a window showing the grid can follow it.
    std::function<void()> changed;

private:
    void notify();

    QVector<QStringList> m_rows;
    int m_columns = 1;
    bool m_visible = false;
    QVector<int> m_widths;
};

} // namespace zaf::server
