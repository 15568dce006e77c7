/*
 * Presents a table's records as grid rows, reading them through a second cursor so painting never
 * moves the table itself, and caching each read row until the next change or reload. Edits go
 * straight into the table: setData moves the table to the row, puts it into edit and sets the
 * field, while the edited or inserted row is read from the table's live fields instead of the
 * cache. Leaving a row posts its record through commitPending; a refused post cancels the edit and
 * either reaches onError, for the grid's own moves, or is rethrown. The insert row exists only if
 * the table was inserting at the last reload.
 */
#include "ui/widgets/editable_table_model.h"

#include "store/engine/errors.h"
#include "store/engine/table.h"

namespace zaf::gui {

EditableTableModel::EditableTableModel(store::Table& table, QStringList fields, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_fields(std::move(fields)),
      m_cursor(std::make_unique<store::Table>(QStringLiteral("t_grid")))
{
    reload();
}

EditableTableModel::~EditableTableModel() = default;

void EditableTableModel::reload()
{
    beginResetModel();
    m_cache.clear();
    m_rows = 0;
    m_insertRow = false;
    m_editRow = -1;
    if (m_table.isOpen()) {
        try {
            // The cursor takes the table's index and filter so both walk the same records in the
            // same order.
            if (!m_cursor->isOpen() || m_cursor->path() != m_table.path())
                store::openSecondCursor(*m_cursor, m_table);
            m_cursor->setIndexName(m_table.indexName());
            m_cursor->setFilter(m_table.filter());
            m_rows = m_cursor->recordCount();
            // The edit state is captured at reload: an insert adds a last row, and an edit records
            // the row; recNo counts from 1, so record 3 is row 2.
            m_insertRow = m_table.state() == store::Table::State::Insert;
            if (m_table.state() == store::Table::State::Edit)
                m_editRow = m_table.recNo() - 1;
        } catch (const store::DatabaseError&) {
            m_rows = 0; // an unreadable table shows as an empty grid
        }
    }
    endResetModel();
}

void EditableTableModel::release()
{
    beginResetModel();
    m_cache.clear();
    m_rows = 0;
    m_insertRow = false;
    m_editRow = -1;
    // Closing the cursor lets go of the file; a later reload opens it again.
    m_cursor->close();
    endResetModel();
}

int EditableTableModel::rowCount(const QModelIndex& parent) const
{
    // With 10 stored records and a new one being inserted this gives 11 rows, the last being the
    // insert row.
    return parent.isValid() ? 0 : m_rows + (m_insertRow ? 1 : 0);
}

int EditableTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

bool EditableTableModel::isInsertRow(int row) const
{
    return m_insertRow && row == m_rows;
}

const QStringList& EditableTableModel::stored(int row) const
{
    // Reads a row through the second cursor, moving it to record row+1 only when needed; if the
    // cursor does not land there, the row stays empty. Every result, even an empty one, is cached
    // so later paints of that row read no record.
    if (auto it = m_cache.constFind(row); it != m_cache.constEnd())
        return *it;
    QStringList values;
    try {
        if (m_cursor->isOpen()) {
            if (m_cursor->recNo() != row + 1)
                m_cursor->setRecNo(row + 1);
            if (m_cursor->recNo() == row + 1)
                for (const QString& name : m_fields)
                    values.append(m_cursor->field(name).asString());
        }
    } catch (const store::DatabaseError&) {
        // Left empty: the grid shows a blank row rather than failing the paint.
    }
    return *m_cache.insert(row, values);
}

QVariant EditableTableModel::data(const QModelIndex& index, int role) const
{
    // Only the display and edit roles carry values; a closed table shows blank cells.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || !m_table.isOpen())
        return {};
    const int row = index.row();
    const QString& name = m_fields[index.column()];
    // The record being edited shows what was typed, not what is stored yet.
    if (isInsertRow(row))
        return m_table.state() == store::Table::State::Insert ? QVariant(m_table.field(name).asString()) : QVariant();
    if (row == m_editRow && m_table.state() == store::Table::State::Edit)
        return m_table.field(name).asString();
    if (row >= m_rows)
        return {};
    const QStringList& values = stored(row);
    return index.column() < values.size() ? QVariant(values[index.column()]) : QVariant();
}

Qt::ItemFlags EditableTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant EditableTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_fields.size() ? QVariant(m_fields[section]) : QVariant();
    // Vertical headers number the rows from 1.
    return section + 1;
}

bool EditableTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || !m_table.isOpen())
        return false;
    const int row = index.row();
    const QString& name = m_fields[index.column()];
    const QString text = value.toString();
    // Moving first posts any other row still in edit; when that post is refused, the typed value
    // is dropped.
    if (!moveTableTo(row))
        return false;
    try {
        if (isInsertRow(row)) {
            // The new record was dropped elsewhere meanwhile: there is nothing to write into.
            if (m_table.state() != store::Table::State::Insert)
                return false;
        } else if (!m_table.isEditing()) {
            // An unchanged value reports success without putting the table into edit, so merely
            // leaving a cell starts no edit of the record.
            if (m_table.field(name).asString() == text)
                return true;
            m_table.edit();
            // Remembering the row makes data read this record's live fields until it is posted.
            m_editRow = row;
        }
        m_table.field(name).setAsString(text);
    } catch (const store::DatabaseError& e) {
        // A value the field cannot hold: the cell keeps what it showed.
        if (onError)
            onError(e.message());
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

int EditableTableModel::currentRow()
{
    if (!m_table.isOpen())
        return -1;
    // During an insert the current row is the insert row, or none when the grid has no such row.
    if (m_table.state() == store::Table::State::Insert)
        return m_insertRow ? m_rows : -1;
    const int recNo = m_table.recNo();
    return recNo > 0 ? recNo - 1 : -1;
}

bool EditableTableModel::moveTableTo(int row)
{
    if (!m_table.isOpen())
        return false;
    // The target row is the one already being edited, either the inserted record or the stored row
    // put into edit.
    const bool onEditedRow = isInsertRow(row) || (row == m_editRow && m_table.state() == store::Table::State::Edit);
    // Leaving a record stores it, as every grid of the program does; an untouched new
    // record is dropped, and with it the grid's last row.
    if (m_table.isEditing() && !onEditedRow && !postPending())
        return false;
    // The table can still be editing here only when the target is the edited record, since any
    // other edit was just posted.
    if (isInsertRow(row) || m_table.isEditing())
        return true;
    try {
        if (m_table.recNo() != row + 1)
            m_table.setRecNo(row + 1);
    } catch (const store::DatabaseError& e) {
        if (onError)
            onError(e.message());
        return false;
    }
    return true;
}

void EditableTableModel::commitPending()
{
    if (!m_table.isOpen() || !m_table.isEditing())
        return;
    const bool inserting = m_table.state() == store::Table::State::Insert;
    // An insert with nothing typed is dropped rather than stored as an empty record.
    if (inserting && !m_table.modified()) {
        dropInsertRow();
        return;
    }
    try {
        // An edit that changed nothing is cancelled rather than posted.
        if (m_table.modified())
            m_table.post();
        else
            m_table.cancel();
    } catch (const store::DatabaseError&) {
        // After a refused post, a new record is dropped with its row or an edit is cancelled, then
        // the cache is cleared and the grid repainted before the error is rethrown.
        try {
            if (inserting && m_table.isEditing())
                dropInsertRow();
            else if (m_table.isEditing())
                m_table.cancel();
        } catch (const store::DatabaseError&) {
            // The first error is the one the diver needs to see.
        }
        m_editRow = -1;
        m_cache.clear();
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        throw;
    }
    // With 10 stored rows plus the insert row, this leaves 11 stored rows and no insert row, so
    // rowCount stays 11.
    if (inserting && m_insertRow) {
        // The new record is stored now: the same number of rows, one more of them stored.
        m_insertRow = false;
        ++m_rows;
    }
    m_editRow = -1;
    // The record may have moved in the key order, so any row can read differently now.
    m_cache.clear();
    // The row count is unchanged, so a dataChanged over the whole grid is enough instead of a
    // reset.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool EditableTableModel::postPending()
{
    try {
        // Turns the thrown error into a call to onError and a false result for callers that move
        // the grid.
        commitPending();
    } catch (const store::DatabaseError& e) {
        if (onError)
            onError(e.message());
        return false;
    }
    return true;
}

void EditableTableModel::dropInsertRow()
{
    // Without an insert row in the grid there is nothing to remove, only the table's insert to
    // cancel.
    if (!m_insertRow) {
        m_table.cancel();
        return;
    }
    // The removal begins before the cancel, and endRemoveRows runs even when cancel throws, so the
    // view's begin and end calls always pair up.
    beginRemoveRows({}, m_rows, m_rows);
    m_insertRow = false;
    try {
        m_table.cancel();
    } catch (...) {
        endRemoveRows();
        throw;
    }
    endRemoveRows();
}

} // namespace zaf::gui
