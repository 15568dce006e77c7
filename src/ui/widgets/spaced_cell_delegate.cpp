#include "ui/widgets/spaced_cell_delegate.h"

#include <QApplication>
#include <QStyle>

namespace zaf::gui {

SpacedCellDelegate::SpacedCellDelegate(int space, QObject* parent) : QStyledItemDelegate(parent), m_space(space) {}

void SpacedCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();

    // The background, the selection and the focus frame over the whole cell...
    QStyleOptionViewItem back(cell);
    back.text.clear();
    back.icon = QIcon();
    back.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    style->drawControl(QStyle::CE_ItemViewItem, &back, painter, widget);

    // ...and the text and marks inside the spaced rectangle, over what is already drawn.
    QStyleOptionViewItem inner(cell);
    inner.rect.adjust(m_space, 0, -m_space, 0);
    inner.state &= ~QStyle::State_HasFocus;
    inner.backgroundBrush = Qt::NoBrush;
    style->drawControl(QStyle::CE_ItemViewItem, &inner, painter, widget);
}

QSize SpacedCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * m_space, 0);
}

} // namespace zaf::gui
