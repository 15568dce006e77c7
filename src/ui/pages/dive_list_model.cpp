#include "ui/pages/dive_list_model.h"

#include "store/engine/errors.h"
#include "store/engine/table.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPolygonF>
#include <QPixmap>
#include <algorithm>

namespace zaf::gui {

namespace {

/// A mark drawn at 32 pixels high (shown at 16), so that it stays sharp at any scale.
template <typename Draw>
QIcon drawnMark(int width, Draw draw)
{
    QPixmap pixmap(width, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pixmap);
}

/// A small depth profile: the mark of a dive with a dive computer record.
QIcon profileIcon()
{
    return drawnMark(32, [](QPainter& p) {
        p.setPen(QPen(QColor(0x1f, 0x6f, 0xb4), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{{3, 6}, {9, 24}, {19, 26}, {24, 16}, {29, 6}});
    });
}

/// A small framed picture: the mark of a dive with pictures.
QIcon picturesIcon()
{
    return drawnMark(32, [](QPainter& p) {
        p.setPen(QPen(QColor(0x4a, 0x4a, 0x4a), 2.5));
        p.setBrush(QColor(0xe8, 0xf1, 0xf8));
        p.drawRoundedRect(QRectF(3, 6, 26, 20), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x8b, 0x57));
        p.drawPolygon(QPolygonF{{5, 24}, {13, 14}, {19, 20}, {22, 17}, {27, 24}});
    });
}

/// Both marks side by side, so that the cell keeps one decoration.
QIcon bothIcon()
{
    return drawnMark(68, [](QPainter& p) {
        p.drawPixmap(0, 0, profileIcon().pixmap(32, 32));
        p.drawPixmap(36, 0, picturesIcon().pixmap(32, 32));
    });
}

} // namespace

DiveListModel::DiveListModel(store::Table& table, QObject* parent) : QAbstractTableModel(parent), m_table(table)
{
    for (const DiveColumnInfo& info : diveColumns())
        m_columns.append(info.column);
}

void DiveListModel::setColumns(const QVector<DiveColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

const QStringList& DiveListModel::filterFields()
{
    static const QStringList fields{QStringLiteral("DiveSite"),   QStringLiteral("Location"),
                                    QStringLiteral("DiveBuddy1"), QStringLiteral("DiveBuddy2"),
                                    QStringLiteral("DiveBuddy3"), QStringLiteral("Divebuddy4"),
                                    QStringLiteral("Comments")};
    return fields;
}

int DiveListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int DiveListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DiveListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const DiveColumnInfo& info = diveColumn(m_columns[section]);
    switch (role) {
    case Qt::DisplayRole:
        return info.title;
    case Qt::ToolTipRole:
        return tr("Click to sort by %1").arg(info.title);
    case Qt::TextAlignmentRole:
        return int((info.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DiveListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size() || index.column() >= m_columns.size())
        return {};
    const DiveColumnInfo& info = diveColumn(m_columns[index.column()]);
    switch (role) {
    case Qt::DisplayRole:
        return row(index.row()).text(info.column);
    case Qt::AccessibleTextRole:
        return row(index.row()).spoken(info.column);
    case Qt::TextAlignmentRole:
        return int((info.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::DecorationRole: {
        if (info.column != DiveColumn::Marks)
            return {};
        static const QIcon profile = profileIcon(), pictures = picturesIcon(), both = bothIcon();
        const DiveRow& r = row(index.row());
        if (r.hasProfile() && r.hasPictures())
            return both;
        if (r.hasProfile())
            return profile;
        return r.hasPictures() ? QVariant(pictures) : QVariant();
    }
    case Qt::ToolTipRole:
        return info.column == DiveColumn::Marks ? QVariant(row(index.row()).spoken(info.column)) : QVariant();
    default:
        return {};
    }
}

const DiveRow& DiveListModel::row(int n) const
{
    static const DiveRow none;
    if (n < 0 || n >= m_ids.size())
        return none;
    const int page = n / kPageRows;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        const int first = page * kPageRows;
        const QVector<qint64> ids = m_ids.mid(first, std::min<qsizetype>(kPageRows, m_ids.size() - first));
        QVector<DiveRow> rows;
        try {
            store::RecordQuery query(m_table, {});
            for (const QVariantList& values : query.rowsById(diveRowFields(), ids))
                rows.append(DiveRow(values));
        } catch (const store::DatabaseError&) {
            rows.fill(DiveRow(), ids.size()); // shown empty; the page reports what is wrong with the log
        }
        while (int(m_pageOrder.size()) >= kPagesKept) {
            m_pages.remove(m_pageOrder.front());
            m_pageOrder.pop_front();
        }
        it = m_pages.insert(page, rows);
        m_pageOrder.push_back(page);
    }
    const int at = n % kPageRows;
    return at < it->size() ? (*it)[at] : none;
}

int DiveListModel::rowOf(qint64 rowId) const
{
    if (rowId <= 0)
        return -1;
    const auto it = std::find(m_ids.begin(), m_ids.end(), rowId);
    return it == m_ids.end() ? -1 : int(it - m_ids.begin());
}

QVector<store::RecordQuery::SortKey> DiveListModel::sortKeys() const
{
    QVector<store::RecordQuery::SortKey> keys{{diveColumn(m_sortColumn).sortField, m_descending}};
    // Depths logged in feet and in metres sort as the depths they are.
    if (m_sortColumn == DiveColumn::MaxDepth) {
        keys.first().unitField = QStringLiteral("Format");
        keys.first().unitValue = 1;
        keys.first().factor = 0.3048;
    }
    // Dives of one day (or one site, one buddy) keep the order they were made in, and dives
    // logged by their date alone the order of their numbers; the store settles the rest by
    // the order the dives were stored in.
    if (m_sortColumn != DiveColumn::Date && m_sortColumn != DiveColumn::TimeIn)
        keys.append({QStringLiteral("StartTime"), m_descending});
    if (m_sortColumn != DiveColumn::Number)
        keys.append({QStringLiteral("DiveNumber"), m_descending});
    return keys;
}

void DiveListModel::setSort(DiveColumn column, bool descending)
{
    if (column == m_sortColumn && descending == m_descending)
        return;
    m_sortColumn = column;
    m_descending = descending;
    requery();
}

void DiveListModel::setFilterText(const QString& text)
{
    if (text == m_filterText)
        return;
    const QString before = m_filterText;
    m_filterText = text;
    // A space typed between two words changes nothing the store looks for.
    if (before.trimmed() == text.trimmed() && unchangedSinceRead())
        return;
    if (narrows(before))
        narrow();
    else
        requery();
}

namespace {

bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

bool DiveListModel::narrows(const QString& before) const
{
    // A dive holding the longer text holds the shorter one too, letter case aside, so typing
    // on keeps a subset of the rows in their order. Held for texts of the letters the store
    // compares without case (other letters are folded, which may change a text's length).
    const QString was = before.trimmed();
    const QString now = m_filterText.trimmed();
    if (was.isEmpty() || !isAscii(was) || !isAscii(now) || !now.contains(was, Qt::CaseInsensitive) ||
        !unchangedSinceRead())
        return false;
    // Reading a dive by its id costs about as much as passing over a dozen in the log's
    // order: only a small part of the log is worth narrowing down rather than asking afresh.
    try {
        return qint64(m_ids.size()) * kNarrowShare <= m_table.recordCount();
    } catch (const store::DatabaseError&) {
        return false;
    }
}

bool DiveListModel::unchangedSinceRead() const
{
    try {
        return m_read && m_table.isOpen() && m_table.fileGeneration() == m_generation &&
               m_table.filterText() == m_filterSeen && m_table.path() == m_pathSeen;
    } catch (const store::DatabaseError&) {
        return false;
    }
}

void DiveListModel::refresh(bool force)
{
    if (force || !unchangedSinceRead())
        requery();
}

void DiveListModel::narrow()
{
    resetRows([this] {
        store::RecordQuery query(m_table, m_table.filter());
        m_ids = query.rowIdsAmong(m_ids, {m_filterText, filterFields()});
    });
}

void DiveListModel::requery()
{
    resetRows([this] {
        m_ids.clear();
        m_generation = 0;
        m_read = false;
        if (!m_table.isOpen())
            return;
        store::RecordQuery query(m_table, m_table.filter());
        m_ids = query.rowIds(sortKeys(), {m_filterText, filterFields()});
        m_generation = m_table.fileGeneration();
        m_filterSeen = m_table.filterText();
        m_pathSeen = m_table.path();
        m_read = true;
    });
}

void DiveListModel::resetRows(const std::function<void()>& read)
{
    beginResetModel();
    m_pages.clear();
    m_pageOrder.clear();
    try {
        read();
    } catch (const store::DatabaseError&) {
        // An empty list, asked afresh next time; the page itself reports what is wrong with the log.
        m_ids.clear();
        m_read = false;
    }
    endResetModel();
}

} // namespace zaf::gui
