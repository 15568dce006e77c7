#include "ui/application/qt_ui.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace zaf::gui {

namespace {

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

Answer answerFor(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::NoToAll: return Answer::NoToAll;
    case QMessageBox::YesToAll: return Answer::YesToAll;
    default: return Answer::Cancel;
    }
}

bool staysOnTop(const QWidget* window)
{
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool canOwnBoxes(const QWidget* window)
{
    return window && window->isWindow() && window->isVisible() && window->windowType() != Qt::Popup
           && window->windowType() != Qt::ToolTip;
}

// A box goes above its owner and, when the owner keeps itself above other windows, stays on
// top as well: a window manager that puts such windows in a layer of their own must not leave
// the box underneath. It takes the focus on showing; when it closes, the owner gets it back.
int runBox(QDialog& box, QWidget* owner)
{
    if (staysOnTop(owner))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const int result = box.exec();
    if (canOwnBoxes(owner)) {
        owner->raise();
        owner->activateWindow();
    }
    return result;
}

// Every box carries the program's title, as the message boxes always have.
/// A question box; `safe`, when given, is the button Enter and Escape take.
Answer ask(QWidget* parent, const QString& text, MessageKind kind, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton safe = QMessageBox::NoButton)
{
    QWidget* owner = boxOwner(parent);
    QMessageBox box(iconFor(kind), QStringLiteral("ZAF"), text, buttons, owner);
    box.setObjectName(QStringLiteral("MessageBox"));
    if (safe != QMessageBox::NoButton) {
        box.setDefaultButton(safe);
        box.setEscapeButton(safe);
    }
    return answerFor(runBox(box, owner));
}

} // namespace

QWidget* boxOwner(QWidget* fallback)
{
    if (QWidget* box = QApplication::activeModalWidget(); canOwnBoxes(box))
        return box;
    QWidget* active = QApplication::activeWindow();
    if (canOwnBoxes(active) && staysOnTop(active))
        return active;
    // A window that keeps itself above the others (the login window) while another window of
    // the program has the focus: a box owned by anything else would open beneath it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (canOwnBoxes(window) && staysOnTop(window) && window->isEnabled())
            return window;
    if (canOwnBoxes(active))
        return active;
    return fallback;
}

QtUi::QtUi(QWidget* parent)
    : m_parent(parent)
{
}

void QtUi::message(const QString& text, MessageKind kind)
{
    ask(m_parent, text, kind, QMessageBox::Ok);
}

Answer QtUi::askYesNo(const QString& text, MessageKind kind)
{
    return ask(m_parent, text, kind, QMessageBox::Yes | QMessageBox::No);
}

Answer QtUi::askYesNoDefaultNo(const QString& text, MessageKind kind)
{
    return ask(m_parent, text, kind, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

Answer QtUi::askYesNoCancel(const QString& text, MessageKind kind)
{
    return ask(m_parent, text, kind, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

Answer QtUi::askOkCancel(const QString& text, MessageKind kind)
{
    return ask(m_parent, text, kind, QMessageBox::Ok | QMessageBox::Cancel);
}

Answer QtUi::askYesNoAll(const QString& text, MessageKind kind)
{
    return ask(m_parent, text, kind,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::YesToAll);
}

bool QtUi::inputBox(const QString& caption, const QString& prompt, QString& value, bool password)
{
    QWidget* owner = boxOwner(m_parent);
    QInputDialog box(owner);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    box.setTextValue(value);
    // Wide enough that the window's title bar shows the whole question beside its buttons
    // (the box sizes itself to its field, so the field is what is widened).
    if (auto* field = box.findChild<QLineEdit*>())
        field->setMinimumWidth(box.fontMetrics().horizontalAdvance(caption) * 6 / 5 + 100);
    if (runBox(box, owner) != QDialog::Accepted)
        return false;
    value = box.textValue();
    return true;
}

QString QtUi::chooseFile(const QString& caption, const QString& directory, const QString& filter)
{
    return QFileDialog::getOpenFileName(boxOwner(m_parent), caption, directory, filter);
}

void QtUi::setStatus(const QString& text)
{
    if (m_status)
        m_status(text);
}

void QtUi::setBusyCursor(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtUi::processEvents()
{
    QApplication::processEvents();
}

} // namespace zaf::gui
