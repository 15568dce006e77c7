/*
 * Centres a window on the available area of a chosen screen, then shows it, raises it and gives it
 * the focus.
 */
#include "ui/dialogs/centred_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zaf::gui {

void showCentred(QWidget* window, const QWidget* over)
{
    // Sizing comes first so frameGeometry below measures the size the window will really have.
    window->adjustSize();
    if (const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace zaf::gui
