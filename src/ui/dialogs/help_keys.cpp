/*
 * Gives widgets and menu commands a help topic stored as a dynamic property, and finds the topic
 * for F1 in an application-wide event filter. The lookup checks a highlighted menu command first,
 * then walks up the widget's parents, and falls back to a default topic. installHelpKey connects
 * the filter to show_help and returns it; filtering lasts as long as the returned object.
 */
#include "ui/dialogs/help_keys.h"

#include "ui/dialogs/help_topics.h"
#include "ui/dialogs/help_window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace zaf::gui {
namespace {
// One property name is shared by both setHelpContext overloads and the lookup; a change here must
// stay the same in all three.
constexpr const char* kHelpContext = "helpContext";
}

void setHelpContext(QWidget* widget, int topic)
{
    widget->setProperty(kHelpContext, topic);
}

void setHelpContext(QAction* action, int topic)
{
    action->setProperty(kHelpContext, topic);
}

int helpContextOf(const QWidget* widget)
{
    // In an open menu the highlighted command's topic wins; without one the search goes on from
    // the menu itself.
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
        if (const QAction* active = menu->activeAction()) {
            const QVariant topic = active->property(kHelpContext);
            if (topic.isValid())
                return topic.toInt();
        }
    }
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant topic = w->property(kHelpContext);
        if (topic.isValid())
            return topic.toInt();
    }
    return help_topic::Fallback;
}

HelpKeyFilter::HelpKeyFilter(std::function<void(int)> show, QObject* parent)
    : QObject(parent), m_show(std::move(show))
{
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Every event other than an F1 key press passes on untouched.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // Consumed here, so the key does not travel on to the parents and open a second topic.
    if (m_show)
        m_show(helpContextOf(widget));
    return true;
}

std::unique_ptr<HelpKeyFilter> installHelpKey()
{
    // The filter has no Qt parent; the returned pointer owns it, and Qt removes an event filter
    // from the application when the filter object is destroyed.
    auto filter = std::make_unique<HelpKeyFilter>([](int topic) { show_help(topic); });
    qApp->installEventFilter(filter.get());
    return filter;
}

} // namespace zaf::gui
