/*
 * Shows the trace table of the store's data form in a read-only, one-row-selection grid that fills
 * the window. A row of navigation buttons moves the current row, a Refresh button reloads, and
 * Purge Debug Data replaces the trace table with an empty one. Every show reloads the model, so
 * the grid reflects lines written since the last look. All moves go through moveTo, which clamps
 * to the rows present.
 */
#include "ui/dialogs/debug_viewer.h"

#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/engine/schema.h"
#include "store/engine/table_file.h"
#include "ui/dialogs/help_keys.h"
#include "ui/dialogs/help_topics.h"
#include "ui/widgets/table_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zaf::gui {

TZAF_Debug_Form::TZAF_Debug_Form(store::TData_Form& dataForm, QWidget* parent)
    : QWidget(parent, Qt::Window), m_data(dataForm)
{
    setObjectName(QStringLiteral("ZAF_Debug_Form"));
    setWindowTitle(QStringLiteral("ZAF Debugger"));
    setHelpContext(this, help_topic::DebugMenu);
    resize(760, 420);

    // The model reads the data form's trace table directly; the form keeps a reference to that
    // data form for purging.
    m_model = new TableModel(m_data.ZAF_Debug_Table, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);

    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(0, 0, 0, 0);
    struct Move {
        const char* name;
        const char* text;
        std::function<int()> target;
    };
    // Each button works out its target row only when clicked. Prior on row 0 asks for -1, and Last
    // on an empty table asks for -1; moveTo clamps the first case to row 0 and ignores the second.
    const Move moves[] = {
        {"First", "|<", [] { return 0; }},
        {"Prior", "<", [this] { return currentRow() - 1; }},
        {"Next", ">", [this] { return currentRow() + 1; }},
        {"Last", ">|", [this] { return m_model->rowCount() - 1; }},
    };
    for (const Move& m : moves) {
        auto* button = new QPushButton(QString::fromLatin1(m.text), navigator);
        button->setObjectName(QString::fromLatin1(m.name));
        button->setToolTip(QString::fromLatin1(m.name));
        button->setFixedWidth(40);
        // The target function is copied into the connection, because the moves array ends with the
        // constructor.
        connect(button, &QPushButton::clicked, this, [this, target = m.target] { moveTo(target()); });
        navLayout->addWidget(button);
    }
    auto* refreshButton = new QPushButton(QStringLiteral("Refresh"), navigator);
    refreshButton->setObjectName(QStringLiteral("Refresh"));
    connect(refreshButton, &QPushButton::clicked, this, &TZAF_Debug_Form::refresh);
    navLayout->addWidget(refreshButton);

    auto* purgeButton = new QPushButton(QStringLiteral("Purge Debug Data"), this);
    purgeButton->setObjectName(QStringLiteral("Button1"));
    connect(purgeButton, &QPushButton::clicked, this, &TZAF_Debug_Form::purge);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(navigator);
    bottom->addStretch(1);
    bottom->addWidget(purgeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
}

void TZAF_Debug_Form::showEvent(QShowEvent* event)
{
    // Reloaded before the base show, so the window appears with current lines and column widths.
    refresh();
    QWidget::showEvent(event);
}

void TZAF_Debug_Form::refresh()
{
    m_model->reload();
    // Time, line number and procedure get room for their usual length; the message takes
    // the rest of the width.
    const int widths[] = {150, 60, 260};
    // Widths are set only for columns the model actually has, at most the three listed.
    for (int column = 0; column < 3 && column < m_model->columnCount(); ++column)
        m_grid->setColumnWidth(column, widths[column]);
}

void TZAF_Debug_Form::purge()
{
    store::Table& trace = m_data.ZAF_Debug_Table;
    try {
        // The table is closed before its file is removed.
        trace.close();
        store::table_file::remove(trace.path());
    } catch (const store::DatabaseError&) {
    }
    // A separate try, so a failed removal still leads to an attempt to create and reopen the
    // table.
    try {
        store::table_file::create(trace.path(), store::schema::zafDebug());
        trace.open();
    } catch (const store::DatabaseError&) {
    }
    refresh();
}

int TZAF_Debug_Form::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    // Without a current row the navigation counts from row 0, so Next then goes to row 1.
    return current.isValid() ? current.row() : 0;
}

void TZAF_Debug_Form::moveTo(int row)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    // Clamped to the rows present, e.g. with 5 rows a request for row 7 goes to row 4.
    row = std::clamp(row, 0, rows - 1);
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->scrollTo(m_model->index(row, 0));
}

} // namespace zaf::gui
