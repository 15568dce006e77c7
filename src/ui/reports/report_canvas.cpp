/*
 * Draws report parts on a printer page in millimetres. Each call turns positions into device
 * pixels through m_origin and the printer's resolution, then paints with the shared QPainter. Font
 * metrics come from the printer, so elision and line breaks match the printed result. Long text
 * first goes through prepare, which sets a QTextDocument's font, width and content. flow then
 * paints it in slices that fit the page and starts new printer pages as needed.
 */
#include "ui/reports/report_canvas.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace zaf::gui {
namespace {

constexpr double kMmPerInch = 25.4;

// Several families are listed with a sans serif hint, so a system without the first face falls
// back to a similar one.
QFont reportFont(double points, bool bold = false)
{
    // The narrow sans serif the layouts were measured for; a wider face would cut captions.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

ReportCanvas::ReportCanvas(QPainter& painter, QPrinter& printer)
    : m_painter(painter), m_printer(printer), m_pixelsPerMm(printer.resolution() / kMmPerInch)
{
}

QPointF ReportCanvas::point(double xMm, double yMm) const
{
    // The origin is added in millimetres before scaling, so layouts draw relative to their block's
    // corner.
    return QPointF((m_origin.x() + xMm) * m_pixelsPerMm, (m_origin.y() + yMm) * m_pixelsPerMm);
}

double ReportCanvas::toDevice(double mm) const
{
    return mm * m_pixelsPerMm;
}

double ReportCanvas::toMm(double devicePixels) const
{
    return devicePixels / m_pixelsPerMm;
}

QRectF ReportCanvas::toDevice(const QRectF& boxMm) const
{
    return QRectF(point(boxMm.x(), boxMm.y()), QSizeF(toDevice(boxMm.width()), toDevice(boxMm.height())));
}

void ReportCanvas::text(double xMm, double yMm, const QString& text, double points, double widthMm, bool bold)
{
    if (text.isEmpty())
        return;
    const QFont font = reportFont(points, bold);
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, &m_printer);
    // One line: a value's line breaks and tabs read as blanks.
    QString line = text.simplified();
    // A width of zero or less means no eliding.
    if (widthMm > 0)
        line = metrics.elidedText(line, Qt::ElideRight, toDevice(widthMm));
    const QPointF at = point(xMm, yMm);
    // drawText takes a baseline; adding the ascent makes yMm the top of the text.
    m_painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), line);
}

double ReportCanvas::fittingPoints(const QString& text, double points, double widthMm) const
{
    const double width = QFontMetricsF(reportFont(points), &m_printer).horizontalAdvance(text);
    const double room = toDevice(widthMm);
    // For example, 10-point text measuring 40 mm in 30 mm of room gets 7.5 points. With 20 mm of
    // room the 7.5-point floor still holds, and text() elides what remains too wide.
    return width <= room ? points : std::max(points * 0.75, points * room / width);
}

void ReportCanvas::caption(double xMm, double yMm, const QString& text, double points, double widthMm)
{
    this->text(xMm, yMm, text, fittingPoints(text, points, widthMm), widthMm);
}

void ReportCanvas::centredText(double leftMm, double rightMm, double yMm, const QString& text, double givenPoints)
{
    const double points = fittingPoints(text, givenPoints, rightMm - leftMm);
    const QFont font = reportFont(points);
    const QFontMetricsF metrics(font, &m_printer);
    const QString line = metrics.elidedText(text.simplified(), Qt::ElideRight, toDevice(rightMm - leftMm));
    const double width = toMm(metrics.horizontalAdvance(line));
    // The line is centred by its elided width: left + (room - width) / 2.
    this->text(leftMm + (rightMm - leftMm - width) / 2, yMm, line, points);
}

void ReportCanvas::underlined(double xMm, double yMm, double widthMm, const QString& text, double points)
{
    this->text(xMm, yMm, text, points, widthMm);
    // The underline sits 1.25 times the type size below yMm; 10 points gives about 4.41 mm.
    const double lineMm = yMm + points * kMmPerInch / 72.0 * 1.25;
    m_painter.setPen(QPen(Qt::black, toDevice(0.2)));
    m_painter.drawLine(point(xMm, lineMm), point(xMm + widthMm, lineMm));
}

void ReportCanvas::picture(const QRectF& boxMm, const QImage& image)
{
    if (!image.isNull())
        m_painter.drawImage(toDevice(boxMm), image);
}

void ReportCanvas::dottedLine(double xMm, double yMm, double widthMm)
{
    QPen pen(QColor(150, 150, 150), toDevice(0.3));
    pen.setStyle(Qt::DotLine);
    m_painter.setPen(pen);
    m_painter.drawLine(point(xMm, yMm), point(xMm + widthMm, yMm));
}

void ReportCanvas::writingLine(double xMm, double yMm, double widthMm)
{
    m_painter.setPen(QPen(QColor(170, 170, 170), toDevice(0.2)));
    m_painter.drawLine(point(xMm, yMm), point(xMm + widthMm, yMm));
}

void ReportCanvas::prepare(QTextDocument& document, const QString& text, double widthMm, double points) const
{
    document.setDocumentMargin(0);
    document.setDefaultFont(reportFont(points));
    // Laid out on the printer, so that the lines break where they will print.
    document.documentLayout()->setPaintDevice(&m_printer);
    // Qt::mightBeRichText guesses from the text whether to read it as HTML or plain text.
    if (Qt::mightBeRichText(text))
        document.setHtml(text);
    else
        document.setPlainText(text);
    document.setTextWidth(toDevice(widthMm));
}

double ReportCanvas::flow(QTextDocument& document, double xMm, double yMm, double bottomMm, double continueTopMm)
{
    // Sizes are in device pixels; `done` is the height already painted.
    const double total = document.size().height();
    double done = 0;
    double top = yMm;
    if (bottomMm <= continueTopMm)
        return top;
    for (;;) {
        const double room = toDevice(bottomMm - top);
        // When no room is left on this page, start a new page and retry from continueTopMm.
        if (room <= 0 && done < total) {
            m_printer.newPage();
            top = continueTopMm;
            continue;
        }
        double slice = std::min(room, total - done);
        // Break between lines, not through one: go back to the last line that fits whole.
        if (done + slice < total) {
            const QTextBlock start = document.begin();
            double lineEnd = done;
            for (QTextBlock block = start; block.isValid(); block = block.next()) {
                const QRectF blockBox = document.documentLayout()->blockBoundingRect(block);
                const QTextLayout* layout = block.layout();
                for (int i = 0; i < layout->lineCount(); ++i) {
                    const double bottom = blockBox.top() + layout->lineAt(i).rect().bottom();
                    if (bottom <= done + slice && bottom > lineEnd)
                        lineEnd = bottom;
                }
            }
            if (lineEnd > done)
                slice = lineEnd - done;
        }
        m_painter.save();
        const QPointF at = point(xMm, top);
        // Shifting by -done places the document's part that starts at `done` at `top`; the
        // rectangle limits painting to the slice.
        m_painter.translate(at.x(), at.y() - done);
        document.drawContents(&m_painter, QRectF(0, done, document.textWidth(), slice));
        m_painter.restore();
        done += slice;
        // Half a pixel of tolerance ends the loop; the result is the bottom of the last slice, in
        // millimetres on the final page.
        if (done >= total - 0.5 || slice <= 0)
            return top + toMm(slice);
        m_printer.newPage();
        top = continueTopMm;
    }
}

} // namespace zaf::gui
