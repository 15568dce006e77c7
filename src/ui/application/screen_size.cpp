/*
 * Gives the primary screen's pixel size, or 1024 by 768 when there is no primary screen.
 */
#include "ui/application/screen_size.h"

#include <QGuiApplication>
#include <QScreen>

namespace zaf::gui {

ScreenSize primaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    return ScreenSize{size.width(), size.height()};
}

} // namespace zaf::gui
