/*
 * Shows the Certifications memo of the current diver record as a grid whose first row and first
 * column are fixed cells, and writes edits back. fill builds the cells with
 * store::certificationRows. store reads them back into a memo through store::certificationMemo;
 * when it differs, writeMemo edits and posts the record and fills again. Leaving a row or moving
 * focus out of the grid triggers storing, which happens only for the user's own open record on the
 * Divers page. Adding and deleting go through writeMemo too.
 */
#include "ui/pages/certification_grid.h"

#include "core/ui.h"
#include "core/view_state.h"
#include "store/rules/certifications.h"
#include "store/rules/record_owner.h"
#include "store/engine/table.h"
#include "ui/application/slot_errors.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

namespace zaf::gui {

namespace {

const QString kMemo = QStringLiteral("Certifications");
// One width per column; the narrow first one is the marker column.
constexpr int kColumnWidths[store::kCertificationColumns] = {10, 140, 60, 60, 80, 60, 80};
constexpr int kRowHeight = 20;

/// One question of "Add": window title, prompt and the text it starts with.
struct Question {
    const char* caption;
    const char* prompt;
    const char* initial;
};

// Asked in this order, and the answers reach certificationLine in the same order.
constexpr Question kQuestions[] = {
    {"Enter Certification Level", "Certification", "PADI : Open Water"},
    {"Enter Date Certified", "Certification Date", "1/15/00"},
    {"Enter Diver ID # (if applicable)", "Diver ID # (if applicable)", ""},
    {"Enter Instructor Name", "Instructor Name", ""},
    {"Enter Instructor #", "Instructor #", ""},
    {"Enter Dive Shop", "Dive Shop", ""},
};

} // namespace

CertificationGrid::CertificationGrid(store::Table& divers, QWidget* parent)
    : QTableWidget(0, store::kCertificationColumns, parent), m_divers(divers)
{
    setObjectName(QStringLiteral("CertificationGrid"));
    // The heading row and the marker column are cells of the grid, as in the memo's rows.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setMinimumSectionSize(0); // the marker column is narrower than a header's least width
    for (int c = 0; c < store::kCertificationColumns; ++c)
        setColumnWidth(c, kColumnWidths[c]);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Always room for every column and the vertical scroll bar: the grid never scrolls sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int columnWidth : kColumnWidths)
        width += columnWidth;
    setMinimumWidth(width);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Leaving a row stores the grid; a previous row of -1 means no cell was current yet, so
    // nothing is stored.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow, int) {
        if (previousRow >= 0)
            store();
    });
    // Every focus change in the application reaches focusMoved.
    connect(qApp, &QApplication::focusChanged, this, &CertificationGrid::focusMoved);
}

bool CertificationGrid::contains(const QWidget* widget) const
{
    // True for the grid and any widget inside it; a null widget gives false.
    return widget && (widget == this || isAncestorOf(widget));
}

bool CertificationGrid::hasFocusInside() const
{
    return contains(QApplication::focusWidget());
}

void CertificationGrid::focusMoved(QWidget* from, QWidget* to)
{
    // The cell editor is a child of the grid: moving into it is not leaving.
    if (contains(from) && !contains(to))
        store();
}

void CertificationGrid::setOwnRecord(bool own)
{
    m_own = own;
    // Only the user's own record can be edited: by double click, an edit key, any key, or a click
    // on a selected cell.
    setEditTriggers(own ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                        : QAbstractItemView::NoEditTriggers);
    Q_EMIT ownRecordShown(own);
}

void CertificationGrid::fill()
{
    const bool open = m_divers.isOpen();
    // A record being typed into has a memo that is not yet the stored one: only its size shows.
    const bool unsaved = open && m_divers.isEditing() && m_divers.modified();
    const store::CertificationRows rows =
        store::certificationRows(open ? m_divers.field(kMemo).asString() : QString(), open && !unsaved);

    // The current cell is kept across the rebuild and restored if it still exists; m_filling stops
    // store from running on the cell changes the rebuild causes.
    const int row = currentRow();
    const int column = currentColumn();
    m_filling = true;
    clearContents();
    setRowCount(int(rows.size()));
    const QBrush fixed = palette().button();
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < store::kCertificationColumns; ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Row 0 and column 0 only show text: they can't be selected or edited, and take the
            // button colour.
            if (r == 0 || c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixed);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            }
            setItem(r, c, item);
        }
    }
    if (row >= 0 && row < rowCount() && column >= 0)
        setCurrentCell(row, column);
    m_filling = false;
    setOwnRecord(open && store::isOwnRecord(m_divers));
}

void CertificationGrid::store()
{
    // Nothing is stored while filling, for someone else's record, with the table closed, or on any
    // page but Divers.
    if (m_filling || !m_own || !m_divers.isOpen() || viewState().currentPage() != Page::Divers)
        return;
    store::CertificationRows rows(rowCount(), store::CertificationRow(store::kCertificationColumns));
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < store::kCertificationColumns; ++c)
            if (const QTableWidgetItem* cell = item(r, c))
                rows[r][c] = cell->text();
    // Rows the store rules refuse leave the record unchanged.
    if (!store::certificationRowsStorable(rows))
        return;
    const QString memo = store::certificationMemo(rows);
    // Choosing cells without typing changes nothing, and must not mark the record as changed.
    if (memo == m_divers.field(kMemo).asString())
        return;
    writeMemo(memo);
}

void CertificationGrid::storeIfFocused()
{
    if (hasFocusInside())
        store();
}

void CertificationGrid::writeMemo(const QString& memo)
{
    try {
        // An edit starts only when none is open, so an edit already in progress is posted together
        // with the memo.
        if (!m_divers.isEditing())
            m_divers.edit();
        m_divers.field(kMemo).setAsString(memo);
        m_divers.post();
    } catch (...) {
        // A failed edit or post is reported; the grid is filled again either way, so it matches
        // the stored memo.
        reportCurrentException();
    }
    fill();
}

void CertificationGrid::addCertification()
{
    if (!m_own || !m_divers.isOpen())
        return;
    QStringList answers;
    for (const Question& question : kQuestions) {
        QString value = QString::fromLatin1(question.initial);
        // Cancelling any question adds nothing.
        if (!ui().inputBox(QString::fromLatin1(question.caption), QString::fromLatin1(question.prompt), value))
            return;
        answers.append(value);
    }
    writeMemo(store::withCertificationAdded(m_divers.field(kMemo).asString(), store::certificationLine(answers)));
}

void CertificationGrid::deleteCertification()
{
    if (!m_own || !m_divers.isOpen())
        return;
    if (ui().askYesNo(QStringLiteral("Delete Certification.  Are you sure?")) == Answer::Yes) {
        const QString memo = m_divers.field(kMemo).asString();
        // Row 0 is the heading, so the memo entry index is currentRow() - 1: grid row 3 removes
        // entry 2.
        const QString shorter = store::withCertificationRemoved(memo, currentRow() - 1);
        // An unchanged memo means nothing was removed; then, as after a No, the grid is just
        // filled again.
        if (shorter != memo) {
            writeMemo(shorter);
            return;
        }
    }
    fill();
}

} // namespace zaf::gui
