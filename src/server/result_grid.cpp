/*
 * A model of the result grid: rows are string lists that are always padded or cut to the current
 * column count, and column widths are kept apart in their own list. Every change of shape, of
 * visibility or a full reset calls `changed`, so an attached window can redraw.
 */
#include "server/result_grid.h"

#include "core/trace.h"

namespace zaf::server {

// The grid starts as two rows of one column, and all 101 tracked widths start at the default of
// 100.
ResultGrid::ResultGrid() : m_rows(2, QStringList(1)), m_widths(WidthColumns, DefaultColumnWidth) {}

void ResultGrid::setRowCount(int rows)
{
    // A negative count gives an empty grid; rows that are added get as many cells as there are
    // columns.
    m_rows.resize(qMax(rows, 0));
    for (QStringList& r : m_rows)
        r.resize(m_columns);
    notify();
}

void ResultGrid::setColumnCount(int columns)
{
    // A grid always keeps at least one column, so a count of 0 or less leaves one.
    m_columns = qMax(columns, 1);
    for (QStringList& r : m_rows)
        r.resize(m_columns);
    notify();
}

QString ResultGrid::cell(int col, int row) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns)
        return {};
    return m_rows[row][col];
}

// Writes outside the grid are ignored, and no write calls `changed`: a window only follows the new
// text at the next shape or visibility change.
void ResultGrid::setCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns)
        return;
    m_rows[row][col] = text;
}

void ResultGrid::setVisible(bool visible)
{
    m_visible = visible;
    notify();
}

void ResultGrid::setColumnWidth(int col, int width)
{
    if (col >= 0 && col < m_widths.size())
        m_widths[col] = width;
}

void ResultGrid::reset_grid()
{
    write_debug_message(QStringLiteral("Tmain.reset_grid"), QStringLiteral("enter"));
    // Only the text goes; the row and column counts stay as they were.
    for (QStringList& r : m_rows)
        r.fill(QString());
    m_visible = false;
    reset_grid_colwidth();
    notify();
    write_debug_message(QStringLiteral("Tmain.reset_grid"), QStringLiteral("exit"));
}

void ResultGrid::reset_grid_colwidth()
{
    write_debug_message(QStringLiteral("Tmain.reset_grid_colwidth"), QStringLiteral("enter"));
    // A column the grid does not have is skipped.
    for (int c = 0; c < WidthColumns && c < m_columns; ++c)
        m_widths[c] = DefaultColumnWidth;
    write_debug_message(QStringLiteral("Tmain.reset_grid_colwidth"), QStringLiteral("exit"));
}

void ResultGrid::notify()
{
    if (changed)
        changed();
}

} // namespace zaf::server
