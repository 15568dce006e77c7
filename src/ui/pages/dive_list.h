#pragma once

#include "store/engine/data_source.h"
#include "ui/pages/dive_list_columns.h"

#include <QTableView>
#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zaf::store {
class TData_Form;
class Table;
} // namespace zaf::store

namespace zaf::gui {

class DiveListModel;

/// The list view of a log (the Dive Log's or the Others' Logs'): one row per dive with the
/// columns the diver chose, sorted by a click on a column's title and narrowed by the filter
/// box as the diver types. The list and the log's form follow each other: choosing a row
/// shows that dive, and moving in the form chooses its row. Enter or a double click opens
/// the form; Delete asks to delete the chosen dives. The columns, their order and widths
/// and the sort are kept in the settings file under `settingsSection`.
/// Children are named "<name>_Filter", "<name>_Table", "<name>_Count", "<name>_Export" and
/// "<name>_Delete".
class DiveList : public QWidget {
    Q_OBJECT
public:
    DiveList(store::DataSource& source, const QString& name, const QString& settingsSection,
             QWidget* parent = nullptr);
    ~DiveList() override;

    QTableView* view() const { return m_view; }
    QLineEdit* filterBox() const { return m_filter; }
    DiveListModel& model() const { return *m_model; }

    /// Reads the list afresh when the log was written since, and chooses the shown dive.
    void reload();
    /// Moves the log to the chosen row's dive.
    void moveTableToSelection();
    /// Row ids of the chosen rows, in list order.
    QVector<qint64> selectedRowIds() const;
    /// Whether Delete is offered (the diver's own log only).
    void setDeleteEnabled(bool enabled);
    /// Sorts by a column, as a click on its title does (a second click turns the order round).
    void sortBy(DiveColumn column, bool descending);
    /// Shows or hides a column; the layout is remembered.
    void setColumnShown(DiveColumn column, bool shown);
    /// The layout as it stands (columns in the order shown, widths, sort).
    DiveListLayout layout() const;
    /// Whether the diver left the log on its list rather than its form last time: the page
    /// opens on it again. Kept in the settings file with the layout.
    bool openOnList() const;
    void rememberOpenOnList(bool list);

Q_SIGNALS:
    /// Enter or a double click on a row: show the dive's form.
    void openRequested();
    /// Delete on the chosen rows.
    void deleteRequested(const QVector<qint64>& rowIds);
    /// Export on the chosen rows.
    void exportRequested(const QVector<qint64>& rowIds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLayout(const DiveListLayout& layout);
    void saveLayoutSoon();
    void headerClicked(int section);
    void headerMenu(const QPoint& at);
    void followTable();
    void selectCurrentRecord();
    void rowChosen();
    void showCount();

    store::Table& m_table;
    QString m_settingsSection;
    DiveListModel* m_model;
    QLineEdit* m_filter;
    QTableView* m_view;
    QLabel* m_count;
    QPushButton* m_delete;
    QPushButton* m_export;
    QTimer* m_saveTimer;
    QTimer* m_filterTimer;
    bool m_moving = false; ///< the list itself moves the table: the row shown is already right
    store::DataLink m_link; ///< last: detached before the list's parts go
};

class RecordPage;

/// Makes a dive list the table view of a log's page (the toolbar's table view button shows
/// it, Enter or a double click goes back to the form); its Export writes the chosen dives.
/// Returns the list, owned by the page.
DiveList* installDiveList(RecordPage& page, store::TData_Form& data, store::DataSource& source, const QString& name,
                          const QString& settingsSection);

/// Writes these dives of `log` (row ids, in this order) as a spreadsheet file in the export
/// directory, in the logged-in diver's units, and tells the diver where it is.
void exportDives(store::TData_Form& data, store::Table& log, const QVector<qint64>& rowIds);

} // namespace zaf::gui
