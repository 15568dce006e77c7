#pragma once

#include <QStyledItemDelegate>

namespace zaf::gui {

/// Draws a table's cells with room on either side of their text and marks, while the row's
/// background and selection still reach across the whole cell: a number aligned right no
/// longer runs into the text aligned left in the next column ("09:10Blue Hole").
class SpacedCellDelegate : public QStyledItemDelegate {
public:
    explicit SpacedCellDelegate(int space, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_space; ///< pixels on each side
};

} // namespace zaf::gui
