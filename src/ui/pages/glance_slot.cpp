#include "ui/pages/glance_slot.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zaf::gui {

GlanceSlot::GlanceSlot(QWidget* beside, QWidget* parent) : QWidget(parent), m_beside(beside)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 4, 0);
    setMinimumWidth(kMinimumWidth);
    hide();
    // The form's width decides whether there is room: watched on the widget that holds both.
    parent->installEventFilter(this);
}

void GlanceSlot::setWanted(bool wanted)
{
    m_wanted = wanted;
    fit();
}

bool GlanceSlot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        fit();
    return QWidget::eventFilter(watched, event);
}

void GlanceSlot::fit()
{
    // At a narrow window the fields come first: the glance waits for room rather than
    // squeezing the form into a side scroll.
    const int room = parentWidget()->width() - m_beside->minimumSizeHint().width();
    setVisible(m_wanted && room >= kMinimumWidth + 12);
}

} // namespace zaf::gui
