#pragma once

#include "server/server_search.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zaf::server {
class ResultGrid;
}

namespace zaf::gui {

/// The Search page: the table to search ("Data Type"), three criteria of field, comparison
/// and value, the row limit, the simple search, the result grid (a mirror of the session's
/// result grid) with the owner of the selected row, and "Download all listed". The commands
/// behind the buttons belong to the search feature; the page keeps its own controls
/// consistent (a table choice fills the field boxes, "Find" is enabled only while a value
/// is typed).
class SearchPage : public QWidget {
public:
    SearchPage(server::ResultGrid& grid, QString& rowLimit, QWidget* parent = nullptr);
    ~SearchPage() override;

    /// `ComboBox1Change`: a table was chosen; the criteria start over.
    void ComboBox1Change();
    /// The table box ("Data Type"); empty when none is chosen.
    QString table() const;
    /// Chooses a table, as the diver would ("" empties the box); the criteria start over.
    void setTable(const QString& table);
    /// Field box and value box of criterion `index` (0 to 2).
    void setCriterion(int index, const QString& field, const QString& value);
    /// The three criteria as they read now.
    QVector<server::Criterion> criteria() const;
    /// Sets the row limit ("Number of records to return") as if typed.
    void setRowLimit(const QString& limit);
    /// The simple search text (`Edit15`), untrimmed.
    QString simpleText() const;

    /// The selected data row (1 on) of the grid; 0 when none.
    int selectedRow() const;
    void selectRow(int row);
    /// Redraws the grid from the session's result grid and fits the columns.
    void showGrid();

    QPushButton* findButton() const { return m_find; }
    QPushButton* logSearchButton() const { return m_searchLogs; }
    QPushButton* travelSearchButton() const { return m_searchTravel; }
    QPushButton* downloadAllButton() const { return m_downloadAll; }
    QTableWidget* resultGrid() const { return m_grid; }

private:
    void buildCriteria(class QGridLayout* box);
    void valueChanged();
    void rowSelected();

    server::ResultGrid& m_model;
    QString& m_rowLimit;
    QComboBox* m_table;
    QComboBox* m_fields[3];
    QPushButton* m_compare[3];
    QLineEdit* m_values[3];
    QPushButton* m_find;
    QComboBox* m_limit;
    QLineEdit* m_simple;
    QPushButton* m_searchLogs;
    QPushButton* m_searchTravel;
    QTableWidget* m_grid;
    QLineEdit* m_owner;
    QLineEdit* m_ownerEmail;
    QPushButton* m_downloadAll;
};

} // namespace zaf::gui
