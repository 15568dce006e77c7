/*
 * Builds the list view of a log: a filter box, a count and Export and Delete buttons above a table
 * view backed by DiveListModel, kept in step with the log's store::Table through a DataLink.
 * Choosing a row moves the table to that dive, and table changes choose the dive's row again; the
 * m_moving flag stops each side from echoing the other's move. Column order, widths and sort are
 * read from and written to the settings file through DiveListLayout, with writes batched by a
 * single-shot timer. installDiveList puts such a list on a RecordPage and sends its Export
 * requests to exportDives.
 */
#include "ui/pages/dive_list.h"

#include "store/engine/errors.h"
#include "store/engine/table.h"
#include "core/ini_settings.h"
#include "core/program_dir.h"
#include "core/ui.h"
#include "exchange/spreadsheet_export.h"
#include "store/rules/dive_log_rules.h"
#include "ui/application/slot_errors.h"
#include "ui/pages/dive_list_model.h"
#include "ui/pages/record_page.h"
#include "ui/widgets/spaced_cell_delegate.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zaf::gui {

DiveList::DiveList(store::DataSource& source, const QString& name, const QString& settingsSection, QWidget* parent)
    : QWidget(parent), m_table(*source.table()), m_settingsSection(settingsSection),
      m_model(new DiveListModel(m_table, this)), m_filter(new QLineEdit(this)), m_view(new QTableView(this)),
      m_count(new QLabel(this)), m_delete(new QPushButton(tr("Delete"), this)),
      m_export(new QPushButton(tr("Export"), this)), m_saveTimer(new QTimer(this))
{
    // Every child's object name below is this name plus a suffix.
    setObjectName(name);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 4);
    outer->setSpacing(4);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    m_filter->setObjectName(name + QStringLiteral("_Filter"));
    m_filter->setPlaceholderText(tr("Filter dives (Ctrl+F)"));
    m_filter->setToolTip(tr("Shows the dives whose site, location, buddies or comments hold this text"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setAccessibleName(tr("Filter dives"));
    m_filter->setAccessibleDescription(tr("Shows only the dives whose site, location, buddies or comments hold this text"));
    m_filter->setMaximumWidth(360);
    // findChildren only finds the clear button once setClearButtonEnabled(true) has made it, so
    // this loop must come after that call.
    for (QToolButton* clear : m_filter->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear the filter"));
    bar->addWidget(m_filter, 1);
    m_count->setObjectName(name + QStringLiteral("_Count"));
    bar->addWidget(m_count);
    bar->addStretch(1);
    m_export->setObjectName(name + QStringLiteral("_Export"));
    m_export->setToolTip(tr("Write the chosen dives to a spreadsheet file"));
    m_export->setAccessibleName(tr("Export the chosen dives"));
    bar->addWidget(m_export);
    m_delete->setObjectName(name + QStringLiteral("_Delete"));
    m_delete->setToolTip(tr("Delete the chosen dives (Delete)"));
    m_delete->setAccessibleName(tr("Delete the chosen dives"));
    bar->addWidget(m_delete);
    outer->addLayout(bar);

    m_view->setObjectName(name + QStringLiteral("_Table"));
    m_view->setAccessibleName(tr("Dives"));
    m_view->setModel(m_model);
    // Rows are never edited here. Whole-row selection gives selectedRows one index per chosen row,
    // which selectedRowIds relies on.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setCornerButtonEnabled(false);
    // Tab leaves the table instead of stepping through cells.
    m_view->setTabKeyNavigation(false);
    m_view->setIconSize(QSize(16, 16));
    m_view->setItemDelegate(new SpacedCellDelegate(4, m_view));
    // The corner button (all rows) is a button like any other to a screen reader.
    for (QAbstractButton* corner : m_view->findChildren<QAbstractButton*>())
        corner->setAccessibleName(tr("Choose all dives"));
    // Fixed row heights: measuring rows by their contents would read every dive.
    QHeaderView* rows = m_view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 10);
    rows->hide();
    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionsMovable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(32);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->setToolTip(tr("Click a title to sort; drag to reorder; right-click to choose the columns"));
    outer->addWidget(m_view, 1);

    // Resizes and moves arrive in bursts while the diver drags; each one restarts this 400 ms
    // single-shot timer, so the layout is written once, 400 ms after the last change.
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(400);
    connect(m_saveTimer, &QTimer::timeout, this, [this] { layout().save(m_settingsSection); });
    connect(header, &QHeaderView::sectionClicked, this, &DiveList::headerClicked);
    connect(header, &QHeaderView::sectionResized, this, &DiveList::saveLayoutSoon);
    connect(header, &QHeaderView::sectionMoved, this, &DiveList::saveLayoutSoon);
    connect(header, &QHeaderView::customContextMenuRequested, this, &DiveList::headerMenu);
    // After narrowing, the shown dive's row is chosen again, or the selection is cleared when the
    // filter hides it, and the count is refreshed.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->setFilterText(text);
        selectCurrentRecord();
        showCount();
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { Q_EMIT openRequested(); });
    // Any change of current row, by mouse or keys, moves the table unless m_moving marks the
    // change as the list's own.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChosen(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset model leaves a new selection model's signals; the current row stays followed.
        showCount();
    });
    // With nothing chosen no signal is sent.
    connect(m_export, &QPushButton::clicked, this, [this] {
        const QVector<qint64> ids = selectedRowIds();
        if (!ids.isEmpty())
            Q_EMIT exportRequested(ids);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const QVector<qint64> ids = selectedRowIds();
        if (!ids.isEmpty())
            Q_EMIT deleteRequested(ids);
    });
    // Keys in both the filter box and the table pass through eventFilter, which handles Ctrl+F,
    // Down, Enter and Delete.
    m_filter->installEventFilter(this);
    m_view->installEventFilter(this);

    // The saved layout, or the standard columns where nothing valid is stored, is applied before
    // the data link is attached.
    applyLayout(DiveListLayout::load(m_settingsSection));

    m_link.onDataChange = [this](store::Field* changed) {
        // A field being typed changes no row until the dive is stored.
        if (!changed)
            followTable();
    };
    // Only a closed table is acted on here.
    m_link.onStateChange = [this] {
        if (!m_table.isOpen())
            m_model->refresh(true); // empties the list, so the store may close
    };
    // Attached last, once both handlers are in place.
    m_link.attach(&source);
}

DiveList::~DiveList()
{
    // A layout change still waiting on the timer would be lost with the widget, so it is written
    // now.
    if (m_saveTimer->isActive())
        layout().save(m_settingsSection);
}

void DiveList::applyLayout(const DiveListLayout& layout)
{
    QVector<DiveColumn> columns;
    for (const DiveListLayout::Shown& s : layout.shown)
        columns.append(s.column);
    {
        // Header signals are blocked so these programmatic resizes don't start the save timer.
        const QSignalBlocker quiet(m_view->horizontalHeader());
        m_model->setColumns(columns);
        for (int i = 0; i < layout.shown.size(); ++i) {
            // A stored width of 0 means the column's default from diveColumns; a Site column
            // stored as 0 gets 140.
            const int width = layout.shown[i].width > 0 ? layout.shown[i].width : diveColumn(columns[i]).width;
            m_view->setColumnWidth(i, width);
        }
    }
    m_model->setSort(layout.sortColumn, layout.descending);
    // indexOf gives -1 when the sort column isn't shown; a sort indicator at -1 is shown on no
    // section.
    const int section = int(columns.indexOf(layout.sortColumn));
    m_view->horizontalHeader()->setSortIndicator(section, layout.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

DiveListLayout DiveList::layout() const
{
    DiveListLayout result;
    const QHeaderView* header = m_view->horizontalHeader();
    // Walks visual positions so the saved order is the one the diver sees after dragging; if Site
    // was dragged in front of Number, visual 0 maps to Site's logical column and Site is saved
    // first.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        result.shown.append({m_model->columnAt(logical), header->sectionSize(logical)});
    }
    result.sortColumn = m_model->sortColumn();
    result.descending = m_model->descending();
    return result;
}

bool DiveList::openOnList() const
{
    // Only a "View" value of "List", in any case, counts; a missing key means the form.
    IniFile ini(quorvaneIniPath());
    ini.load();
    return ini.value(m_settingsSection, QStringLiteral("View")).compare(QStringLiteral("List"), Qt::CaseInsensitive) == 0;
}

void DiveList::rememberOpenOnList(bool list)
{
    // Skips the write when the stored value already matches.
    if (openOnList() == list)
        return;
    IniFile ini(quorvaneIniPath());
    ini.load();
    ini.setValue(m_settingsSection, QStringLiteral("View"), list ? QStringLiteral("List") : QStringLiteral("Form"));
    ini.save();
}

void DiveList::saveLayoutSoon()
{
    m_saveTimer->start();
}

void DiveList::sortBy(DiveColumn column, bool descending)
{
    // The chosen dive is remembered by row id before the model reorders its rows.
    const qint64 current = m_model->rowId(m_view->currentIndex().row());
    m_model->setSort(column, descending);
    const int section = int(m_model->columns().indexOf(column));
    {
        const QSignalBlocker quiet(m_view->horizontalHeader());
        m_view->horizontalHeader()->setSortIndicator(section, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    // The dive that was chosen stays chosen, wherever the new order puts it.
    if (const int row = m_model->rowOf(current); row >= 0) {
        // Without the guard, setCurrentIndex would reach rowChosen and move the table to the dive
        // it already shows.
        QScopedValueRollback<bool> guard(m_moving, true);
        m_view->setCurrentIndex(m_model->index(row, 0));
        m_view->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
    } else {
        // When the old row's dive isn't in the list, the table's current dive is chosen instead.
        selectCurrentRecord();
    }
    saveLayoutSoon();
}

void DiveList::headerClicked(int section)
{
    const DiveColumn column = m_model->columnAt(section);
    // A second click on the same title turns the order round.
    sortBy(column, column == m_model->sortColumn() ? !m_model->descending() : false);
}

void DiveList::setColumnShown(DiveColumn column, bool shown)
{
    // Works on a copy of the current layout, so order and widths the diver set carry over; a newly
    // shown column is appended at the end with its default width.
    DiveListLayout current = layout();
    const auto it = std::find_if(current.shown.begin(), current.shown.end(),
                                 [&](const DiveListLayout::Shown& s) { return s.column == column; });
    // Nothing to do when the column is already in the wanted state.
    if ((it != current.shown.end()) == shown)
        return;
    if (shown) {
        current.shown.append({column, 0});
    } else {
        if (current.shown.size() == 1)
            return; // a list without columns shows nothing to choose from
        current.shown.erase(it);
    }
    applyLayout(current);
    selectCurrentRecord();
    saveLayoutSoon();
}

void DiveList::headerMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(objectName() + QStringLiteral("_Columns"));
    for (const DiveColumnInfo& info : diveColumns()) {
        QAction* action = menu.addAction(info.title);
        action->setCheckable(true);
        action->setChecked(m_model->columns().contains(info.column));
        const DiveColumn column = info.column;
        // Each action toggles its own column through setColumnShown; exec below blocks until the
        // menu closes.
        connect(action, &QAction::toggled, this, [this, column](bool on) { setColumnShown(column, on); });
    }
    menu.addSeparator();
    connect(menu.addAction(tr("Standard Columns")), &QAction::triggered, this, [this] {
        // Standard Columns resets columns and widths but keeps the current sort.
        DiveListLayout standard = DiveListLayout::standard();
        standard.sortColumn = m_model->sortColumn();
        standard.descending = m_model->descending();
        applyLayout(standard);
        selectCurrentRecord();
        saveLayoutSoon();
    });
    menu.exec(m_view->horizontalHeader()->mapToGlobal(at));
}

void DiveList::setDeleteEnabled(bool enabled)
{
    // The button is hidden, not disabled; eventFilter checks its visibility, so the Delete key
    // follows it.
    m_delete->setVisible(enabled);
}

QVector<qint64> DiveList::selectedRowIds() const
{
    QVector<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows comes in the order the rows were chosen; sorting gives list order, so choosing
    // rows 5 then 2 yields the ids of rows 2 and 5.
    std::sort(rows.begin(), rows.end());
    QVector<qint64> ids;
    for (int row : rows)
        ids.append(m_model->rowId(row));
    return ids;
}

void DiveList::showEvent(QShowEvent* event)
{
    // A hidden list skips table changes in followTable, so it is brought up to date each time it
    // is shown.
    QWidget::showEvent(event);
    reload();
}

void DiveList::reload()
{
    m_model->refresh();
    selectCurrentRecord();
    showCount();
}

void DiveList::followTable()
{
    // A hidden list is brought up to date by whoever shows it.
    if (m_moving || !isVisible())
        return;
    m_model->refresh();
    selectCurrentRecord();
    showCount();
}

void DiveList::selectCurrentRecord()
{
    qint64 current = 0;
    try {
        // A DatabaseError while reading the current row is treated as no current dive, id 0.
        current = m_table.isOpen() ? m_table.currentRowId() : 0;
    } catch (const store::DatabaseError&) {
        current = 0;
    }
    // The guard keeps currentRowChanged from reaching rowChosen and moving the table back.
    QScopedValueRollback<bool> guard(m_moving, true);
    const int row = m_model->rowOf(current);
    if (row < 0) {
        m_view->selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect with Rows drops any multiple choice and chooses the whole row of the current
    // dive.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void DiveList::rowChosen()
{
    if (m_moving)
        return;
    moveTableToSelection();
}

void DiveList::moveTableToSelection()
{
    const qint64 id = m_model->rowId(m_view->currentIndex().row());
    // An id of 0 or less means no valid row; a table already on this dive is left alone.
    if (id <= 0 || !m_table.isOpen() || m_table.currentRowId() == id)
        return;
    // The guard makes followTable ignore the change notices that findRowId sends; errors from the
    // move reach runReported.
    QScopedValueRollback<bool> guard(m_moving, true);
    runReported([this, id] { m_table.findRowId(id); });
}

void DiveList::showCount()
{
    const QLocale locale;
    int total = 0;
    try {
        // total counts the whole log from the table, while shown counts the model's rows after
        // filtering.
        total = m_table.isOpen() ? m_table.recordCount() : 0;
    } catch (const store::DatabaseError&) {
        total = 0;
    }
    const int shown = m_model->rowCount();
    // The noun follows the log's size: "1 dive", "0 of 1 dive", "3 of 40 dives".
    const QString dives = total == 1 ? tr("dive") : tr("dives");
    // Numbers follow the locale's grouping, so 1234 dives read "1,234 dives" in an English locale.
    m_count->setText(shown == total ? tr("%1 %2").arg(locale.toString(total), dives)
                                    : tr("%1 of %2 %3").arg(locale.toString(shown), locale.toString(total), dives));
}

bool DiveList::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key)
        return QWidget::eventFilter(watched, event);
    // ShortcutOverride arrives before any window shortcut fires; accepting it makes Qt deliver
    // Ctrl+F as a KeyPress to the watched widget instead.
    auto* press = static_cast<QKeyEvent*>(event);
    const bool find = press->matches(QKeySequence::Find);
    // Ctrl+F belongs to the list's filter box while the list has the keyboard, whatever the
    // window's menus use it for.
    if (event->type() == QEvent::ShortcutOverride) {
        if (find) {
            event->accept();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (find) {
        m_filter->setFocus(Qt::ShortcutFocusReason);
        m_filter->selectAll();
        return true;
    }
    // From the filter box, Down, Return or Enter moves into the table, choosing the first row when
    // none is current, so the diver can type and then walk the results.
    if (watched == m_filter && (press->key() == Qt::Key_Down || press->key() == Qt::Key_Return ||
                                press->key() == Qt::Key_Enter)) {
        m_view->setFocus(Qt::OtherFocusReason);
        if (!m_view->currentIndex().isValid() && m_model->rowCount() > 0)
            m_view->setCurrentIndex(m_model->index(0, 0));
        return true;
    }
    if (watched == m_view) {
        // Enter opens the form only when a row is current, but the key is consumed either way.
        if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
            if (m_view->currentIndex().isValid())
                Q_EMIT openRequested();
            return true;
        }
        if (press->key() == Qt::Key_Delete && m_delete->isVisible()) {
            // click() goes through the same handler as a mouse click, so the key and the button
            // ask alike.
            m_delete->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void exportDives(store::TData_Form& data, store::Table& log, const QVector<qint64>& rowIds)
{
    // mkpath creates the export directory when it is missing.
    QDir().mkpath(exportDirectory());
    // The file name is fixed, so every export goes to this same path.
    const QString file = exportDirectory() + QStringLiteral("zaf_chosen_dives.csv");
    // One unit system for every column, the diver's own, as the whole log's spreadsheet has.
    const auto units = store::loggedInDiverFormat(data) == 1 ? exchange::SpreadsheetUnits::Metric
                                                             : exchange::SpreadsheetUnits::Imperial;
    const int written = exchange::exportDiveLogSpreadsheet(log, file, units, {}, rowIds);
    // Only a non-negative count produces the message.
    if (written >= 0)
        ui().message(QStringLiteral("%1 dives were written to %2").arg(written).arg(QDir::toNativeSeparators(file)),
                     MessageKind::Information);
}

DiveList* installDiveList(RecordPage& page, store::TData_Form& data, store::DataSource& source, const QString& name,
                          const QString& settingsSection)
{
    // The page is the parent, so it owns the list.
    auto* list = new DiveList(source, name, settingsSection, &page);
    // The first callback reloads the list and gives it the keyboard when the list view is shown;
    // the second moves the log to the chosen row.
    page.useListView(
        list,
        [list] {
            list->reload();
            list->view()->setFocus(Qt::OtherFocusReason);
        },
        [list] { list->moveTableToSelection(); });
    // Opening a dive switches the page back to its form.
    QObject::connect(list, &DiveList::openRequested, &page, [&page] { page.setTableViewShown(false); });
    QObject::connect(&page, &RecordPage::tableViewToggled, list, &DiveList::rememberOpenOnList);
    store::Table& log = *source.table();
    // data and log are captured by reference and must outlive the list; any exception from the
    // export reaches runReported.
    QObject::connect(list, &DiveList::exportRequested, list, [&data, &log](const QVector<qint64>& ids) {
        runReported([&] { exportDives(data, log, ids); });
    });
    return list;
}

} // namespace zaf::gui
