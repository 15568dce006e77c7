/*
 * Builds the Search page's widgets in code and keeps them consistent: a table choice refills the
 * three criteria, typing a value enables "Find", and the row limit box writes into a string the
 * caller shares. The result grid is a read-only copy of a server::ResultGrid in which row 0 holds
 * the column headers and data rows start at 1. showGrid redraws that copy, and a row selection
 * fills the owner fields from the model. The buttons are only built here; the actions behind them
 * are connected by whoever takes them from the accessors.
 */
#include "ui/search/search_page.h"

#include "server/result_grid.h"
#include "server/server_session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zaf::gui {
namespace {

// Object names are set so other code can find the controls with findChild.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

SearchPage::SearchPage(server::ResultGrid& grid, QString& rowLimit, QWidget* parent)
    : QWidget(parent), m_model(grid), m_rowLimit(rowLimit)
{
    setObjectName(QStringLiteral("SearchPage"));
    auto* column = new QVBoxLayout(this);

    auto* advanced = new QGroupBox(QStringLiteral("Advanced Search"), this);
    auto* box = new QGridLayout(advanced);
    box->addWidget(new QLabel(QStringLiteral("Data Type"), advanced), 0, 0);
    // Entry 0 is empty, so "no table chosen" is a valid state and the fallback for setTable.
    m_table = new QComboBox(advanced);
    m_table->setObjectName(QStringLiteral("ComboBox1"));
    m_table->addItem(QString());
    m_table->addItems(server::searchTableNames());
    box->addWidget(m_table, 1, 0);
    buildCriteria(box);
    m_find = button(QStringLiteral("Find"), "Button4", advanced);
    // Disabled until a value is typed; valueChanged enables it.
    m_find->setEnabled(false);
    box->addWidget(m_find, 1, 4);
    box->addWidget(new QLabel(QStringLiteral("Number of records to return"), advanced), 4, 0);
    m_limit = new QComboBox(advanced);
    m_limit->setObjectName(QStringLiteral("ComboBox5"));
    m_limit->setEditable(true);
    m_limit->addItems({"10", "20", "50", "100", "500", "1000"});
    // Set before the currentTextChanged connection below, so loading the shared limit does not
    // write it back.
    m_limit->setCurrentText(m_rowLimit);
    box->addWidget(m_limit, 5, 0);
    column->addWidget(advanced);

    auto* simple = new QGroupBox(QStringLiteral("Simple Search"), this);
    auto* line = new QHBoxLayout(simple);
    m_simple = lineEdit("Edit15", simple);
    m_searchLogs = button(QStringLiteral("Search Logs"), "Button17", simple);
    m_searchTravel = button(QStringLiteral("Search Travel"), "Button46", simple);
    line->addWidget(m_simple, 1);
    line->addWidget(m_searchLogs);
    line->addWidget(m_searchTravel);
    column->addWidget(simple);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("strGrid"));
    m_grid->setToolTip(QStringLiteral("Double Click to copy and view locally"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setVisible(false);
    column->addWidget(m_grid, 1);

    auto* owner = new QHBoxLayout;
    owner->addWidget(new QLabel(QStringLiteral("Owner Name"), this));
    m_owner = lineEdit("Edit3", this);
    m_owner->setReadOnly(true);
    owner->addWidget(m_owner, 1);
    owner->addWidget(new QLabel(QStringLiteral("Owner Email"), this));
    m_ownerEmail = lineEdit("Edit4", this);
    m_ownerEmail->setReadOnly(true);
    owner->addWidget(m_ownerEmail, 1);
    m_downloadAll = button(QStringLiteral("Download all listed"), "Button33", this);
    owner->addWidget(m_downloadAll);
    column->addLayout(owner);

    connect(m_table, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    // m_rowLimit refers to the caller's string, so every edit or pick is stored there at once.
    connect(m_limit, &QComboBox::currentTextChanged, this, [this](const QString& text) { m_rowLimit = text; });
    // The typed limit is checked only when editing ends; clampedRowLimit replaces it and the
    // currentTextChanged connection then stores the replacement.
    connect(m_limit->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        m_limit->setCurrentText(server::ServerSession::clampedRowLimit(m_limit->currentText()));
    });
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] { rowSelected(); });
    // Typing a simple search makes Enter start it, as a table choice makes it start "Find".
    connect(m_simple, &QLineEdit::textEdited, this, [this] {
        m_searchLogs->setDefault(true);
        m_find->setDefault(false);
    });
}

SearchPage::~SearchPage() = default;

void SearchPage::buildCriteria(QGridLayout* box)
{
    QWidget* parent = box->parentWidget();
    box->addWidget(new QLabel(QStringLiteral("Fields"), parent), 0, 1);
    box->addWidget(new QLabel(QStringLiteral("= < >"), parent), 0, 2);
    box->addWidget(new QLabel(QStringLiteral("Search String"), parent), 0, 3);
    // Three criteria rows, placed at grid rows 1 to 3 and named ComboBox2-4, Button35-37 and
    // Edit5-7.
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = new QComboBox(parent);
        m_fields[i]->setObjectName(QStringLiteral("ComboBox%1").arg(2 + i));
        // No name is given here because the numbered name is set on the next line.
        m_compare[i] = button(QStringLiteral("="), nullptr, parent);
        m_compare[i]->setObjectName(QStringLiteral("Button%1").arg(35 + i));
        m_compare[i]->setFixedWidth(32);
        m_values[i] = new QLineEdit(parent);
        m_values[i]->setObjectName(QStringLiteral("Edit%1").arg(5 + i));
        box->addWidget(m_fields[i], 1 + i, 1);
        box->addWidget(m_compare[i], 1 + i, 2);
        box->addWidget(m_values[i], 1 + i, 3);
        QPushButton* compare = m_compare[i];
        connect(compare, &QPushButton::clicked, this,
                [compare] { compare->setText(server::nextComparison(compare->text())); });
        QLineEdit* value = m_values[i];
        // Choosing another field empties that row's value, which also runs valueChanged.
        connect(m_fields[i], &QComboBox::activated, this, [value] { value->clear(); });
        connect(value, &QLineEdit::textChanged, this, [this] { valueChanged(); });
    }
}

void SearchPage::ComboBox1Change()
{
    // A table choice makes "Find" the default button instead of "Search Logs".
    m_find->setDefault(true);
    m_searchLogs->setDefault(false);
    // The old results are dropped, so showGrid at the end shows the grid emptied.
    m_model.reset_grid();
    const QStringList fields = server::searchableFields(m_table->currentText());
    for (int i = 0; i < 3; ++i) {
        m_compare[i]->setText(QStringLiteral("="));
        m_fields[i]->clear();
        // Each field box gets an empty first entry, the fallback for setCriterion.
        m_fields[i]->addItem(QString());
        m_fields[i]->addItems(fields);
        m_values[i]->clear();
    }
    // Clearing the values already runs valueChanged; this disables "Find" explicitly as well.
    m_find->setEnabled(false);
    showGrid();
}

QString SearchPage::table() const
{
    return m_table->currentText();
}

void SearchPage::setTable(const QString& table)
{
    // findText gives -1 for an unknown name; qMax turns that into 0, the empty entry.
    m_table->setCurrentIndex(qMax(0, m_table->findText(table)));
    ComboBox1Change();
}

void SearchPage::setCriterion(int index, const QString& field, const QString& value)
{
    // As in setTable, an unknown field falls back to the empty entry 0.
    m_fields[index]->setCurrentIndex(qMax(0, m_fields[index]->findText(field)));
    m_values[index]->setText(value);
}

QVector<server::Criterion> SearchPage::criteria() const
{
    QVector<server::Criterion> out;
    // All three rows are returned, empty ones included.
    for (int i = 0; i < 3; ++i)
        out.append({m_fields[i]->currentText(), m_compare[i]->text(), m_values[i]->text()});
    return out;
}

void SearchPage::setRowLimit(const QString& limit)
{
    m_limit->setCurrentText(server::ServerSession::clampedRowLimit(limit));
}

QString SearchPage::simpleText() const
{
    return m_simple->text();
}

void SearchPage::valueChanged()
{
    bool any = false;
    // "Find" is enabled while at least one of the three value boxes has text.
    for (QLineEdit* value : m_values)
        any = any || !value->text().isEmpty();
    m_find->setEnabled(any);
}

int SearchPage::selectedRow() const
{
    const QList<QTableWidgetItem*> items = m_grid->selectedItems();
    // Grid row r shows model row r + 1, so the result is the model's row number; 0 when the model
    // is hidden or nothing is selected.
    return m_model.isVisible() && !items.isEmpty() ? items.first()->row() + 1 : 0;
}

void SearchPage::selectRow(int row)
{
    // Takes the 1-based row that selectedRow returns.
    m_grid->selectRow(row - 1);
}

void SearchPage::showGrid()
{
    // Model row 0 is the headers, so a model of 4 rows gives 3 grid rows; qMax keeps an empty
    // model at 0.
    const int rows = qMax(0, m_model.rowCount() - 1);
    m_grid->clearSelection();
    m_grid->setColumnCount(m_model.columnCount());
    m_grid->setRowCount(rows);
    m_grid->setHorizontalHeaderLabels(m_model.row(0));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < m_model.columnCount(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(m_model.cell(c, r + 1)));
    // The grid's visibility follows the model's.
    m_grid->setVisible(m_model.isVisible());
    m_grid->resizeColumnsToContents();
    // Any earlier selection is gone, so the owner fields are emptied.
    m_owner->clear();
    m_ownerEmail->clear();
}

void SearchPage::rowSelected()
{
    // The owner's columns are found by name: the diver search lists them elsewhere than
    // the other tables do.
    const int row = selectedRow();
    // Row 0 of the model holds the header names that indexOf searches.
    const QStringList headers = m_model.row(0);
    m_owner->setText(row ? m_model.cell(int(headers.indexOf(QStringLiteral("OwnerName"))), row) : QString());
    m_ownerEmail->setText(row ? m_model.cell(int(headers.indexOf(QStringLiteral("OwnerEmail"))), row) : QString());
}

} // namespace zaf::gui
