/*
 * Ties a long operation's lifetime to the window. Constructing one opens a level with
 * beginOperation. Its text and counts go to the window under that level, and destruction closes
 * that same level.
 */
#include "core/cancel_flag.h"
#include "ui/application/window_services.h"

#include <QAction>

namespace zaf::gui {

LongOperation::LongOperation(WindowServices& window, const QString& text)
    : m_window(window), m_level(window.beginOperation())
{
    if (!text.isEmpty())
        setText(text);
}

LongOperation::~LongOperation()
{
    m_window.endOperation(m_level);
}

void LongOperation::setText(const QString& text)
{
    m_window.showOperationText(text);
}

void LongOperation::setCount(qint64 done, qint64 total)
{
    m_window.showOperationCount(m_level, done, total);
}

bool LongOperation::cancelled() const
{
    return cancelRequested();
}

LongWork WindowServices::asLongOperation()
{
    return [this](const std::function<void(Progress&)>& work) {
        // Each call runs its work inside a fresh LongOperation, so the operation ends whether the
        // work returns or throws.
        LongOperation operation(*this);
        work(operation);
    };
}

void WindowServices::takeCommand(WindowCommand command, QObject* owner, std::function<void()> run)
{
    QAction& item = this->command(command);
    item.setEnabled(true);
    // Owner is the connection's context, so the item stops reaching run once owner is destroyed.
    QObject::connect(&item, &QAction::triggered, owner, [this, run = std::move(run)] { runCommand(run); });
}

} // namespace zaf::gui
