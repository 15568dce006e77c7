/*
 * A dialog that lists the dives from DiveLog_Table as text lines so several can be picked at once.
 * Its three buttons pass the picked lines, a clear request or a finish request to the trip-dive
 * store functions on Travel_Table, then emit tripChanged so the trip page can show the result. The
 * constructor leaves the list empty, so reload must run before the window is useful. Each store
 * call is wrapped so that an exception is reported instead of leaving the slot, and the signal is
 * still emitted after a failure.
 */
#include "ui/pages/dive_selection_window.h"

#include "store/rules/data_form.h"
#include "store/rules/trip_dives.h"
#include "ui/application/slot_errors.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zaf::gui {

DiveSelectionWindow::DiveSelectionWindow(store::TData_Form& dataForm, QWidget* parent)
    : QDialog(parent), m_data(dataForm), m_choices(new QListWidget(this))
{
    setObjectName(QStringLiteral("DiveSelectionWindow"));
    setWindowTitle(tr("Dive Selection"));
    m_choices->setObjectName(QStringLiteral("DiveSelectionList"));
    m_choices->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // A table of object name, caption and slot builds the three buttons in one loop; their order
    // here is their left-to-right order in the row.
    struct Button {
        const char* name;
        QString caption;
        void (DiveSelectionWindow::*action)();
    };
    const Button buttons[] = {
        {"AddSelectedDivesButton", tr("Add Dives"), &DiveSelectionWindow::addSelected},
        {"ClearAllDivesButton", tr("Clear All Dives"), &DiveSelectionWindow::clearAll},
        {"DoneButton", tr("Done"), &DiveSelectionWindow::finish},
    };
    auto* row = new QHBoxLayout;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(QLatin1String(b.name));
        // Push buttons in a QDialog are auto-default, so Enter would click whichever one had the
        // focus; turning this off keeps Enter in the list from adding, clearing or closing.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.action);
        row->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_choices);
    layout->addLayout(row);
    resize(320, 360);
}

void DiveSelectionWindow::reload()
{
    // The list is cleared before reading, so a failed read leaves it empty rather than showing the
    // previous dives.
    m_choices->clear();
    try {
        m_choices->addItems(store::tripDiveChoices(m_data.DiveLog_Table));
    } catch (...) {
        reportCurrentException();
    }
}

void DiveSelectionWindow::addSelected()
{
    QStringList chosen;
    // In list order, not in the order the lines were clicked.
    for (int i = 0; i < m_choices->count(); ++i)
        if (m_choices->item(i)->isSelected())
            chosen.append(m_choices->item(i)->text());
    // The texts of the chosen lines are handed on, not row numbers; with nothing selected an empty
    // list is passed.
    try {
        store::addTripDives(m_data.Travel_Table, m_data.DiveLog_Table, chosen);
    } catch (...) {
        reportCurrentException();
    }
    // Emitted even when adding threw, so the page rereads the trip in whatever state the store
    // left it.
    Q_EMIT tripChanged();
}

void DiveSelectionWindow::clearAll()
{
    try {
        store::clearTripDives(m_data.Travel_Table);
    } catch (...) {
        reportCurrentException();
    }
    Q_EMIT tripChanged();
}

void DiveSelectionWindow::finish()
{
    try {
        store::finishTripDives(m_data.Travel_Table);
    } catch (...) {
        reportCurrentException();
    }
    Q_EMIT tripChanged();
    // The window is hidden, not destroyed, so the same object can be shown again and refilled by
    // reload.
    hide();
}

} // namespace zaf::gui
