#include "ui/application/program_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace zaf::gui {

QPixmap programIcon(int size)
{
    // Drawn at the screen's pixel density, so it stays sharp on a high-density display.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/program.svg"));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon programWindowIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(programIcon(size));
    return icon;
}

} // namespace zaf::gui
