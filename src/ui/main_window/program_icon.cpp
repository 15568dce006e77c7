/*
 * Draws the program picture from the bundled SVG resource onto a transparent square pixmap, and
 * gathers seven such renderings into one window icon.
 */
#include "ui/main_window/program_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zaf::gui {

QPixmap programIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/program.svg"));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    return pixmap;
}

QIcon programWindowIcon()
{
    QIcon icon;
    // Each size is rendered from the vector picture, so the window system can pick a sharp one
    // instead of scaling one bitmap.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(programIcon(size));
    return icon;
}

} // namespace zaf::gui
