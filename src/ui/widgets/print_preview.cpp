/*
 * Sends print jobs through one replaceable PrintRunner, held in a function-local static that
 * starts as the standard runner. That runner shows a maximized QPrintPreviewDialog that paints on
 * request, or prints directly after a warning check for machines without printers.
 * showPrintPreview and printDirectly only forward to the current runner. setPrintRunner swaps the
 * runner, going back to the standard one unless both functions are set. fittedOnPage and
 * onePicturePage scale a single picture into the printable area.
 */
#include "ui/widgets/print_preview.h"

#include "core/ui.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPrinter>

namespace zaf::gui {
namespace {

PrintRunner standardRunner()
{
    PrintRunner runner;
    runner.preview = [](QPrinter& printer, const PagePainter& paint, QWidget* parent) {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("PrintPreview"));
        dialog.setWindowState(Qt::WindowMaximized);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter* target) { paint(*target); });
        dialog.exec();
    };
    runner.print = [](QPrinter& printer, const PagePainter& paint) {
        // Only a native-format job needs an installed printer; a PDF output goes ahead without
        // one.
        if (printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinterNames().isEmpty()) {
            ui().message(QStringLiteral("There is no printer set up on this computer to print on."), MessageKind::Warning);
            return;
        }
        paint(printer);
    };
    return runner;
}

PrintRunner& runner()
{
    static PrintRunner current = standardRunner();
    return current;
}

} // namespace

void showPrintPreview(QPrinter& printer, const PagePainter& paint, QWidget* parent)
{
    runner().preview(printer, paint, parent);
}

void printDirectly(QPrinter& printer, const PagePainter& paint)
{
    runner().print(printer, paint);
}

QRectF fittedOnPage(const QPrinter& printer, QSizeF size)
{
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    // The shape is kept: a 100×50 picture on an 800×600 area becomes 800×400, since 8 is the
    // largest factor that fits both sides.
    size.scale(area.size(), Qt::KeepAspectRatio);
    return QRectF(QPointF(0, 0), size);
}

PagePainter onePicturePage(QSizeF size, std::function<void(QPainter& painter, const QRectF& box)> draw)
{
    return [size, draw = std::move(draw)](QPrinter& printer) {
        QPainter painter;
        // When the painter cannot begin on the printer, nothing is drawn and no message is given.
        if (painter.begin(&printer))
            draw(painter, fittedOnPage(printer, size));
    };
}

void setPrintRunner(PrintRunner replacement)
{
    runner() = replacement.preview && replacement.print ? std::move(replacement) : standardRunner();
}

} // namespace zaf::gui
