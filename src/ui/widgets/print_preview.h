#pragma once

#include <QRectF>
#include <QSizeF>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace zaf::gui {

/// Paints every page of a print job on the printer it is given (starting a new page with
/// `QPrinter::newPage` between pages).
using PagePainter = std::function<void(QPrinter& printer)>;

/// How a print job reaches the diver: a preview the diver prints from or closes (returns
/// when it is closed), or straight to the printer. Tests put in their own, which print to a
/// PDF file; the preview is then never shown.
struct PrintRunner {
    std::function<void(QPrinter& printer, const PagePainter& paint, QWidget* parent)> preview;
    std::function<void(QPrinter& printer, const PagePainter& paint)> print;
};

/// Shows `paint`'s pages in a print preview and waits until it is closed.
void showPrintPreview(QPrinter& printer, const PagePainter& paint, QWidget* parent);
/// Prints `paint`'s pages on `printer` without a preview.
void printDirectly(QPrinter& printer, const PagePainter& paint);
/// A page picture of `size` as large as the printer's printable area allows, its shape kept:
/// the box to draw it into, from the printable area's corner.
QRectF fittedOnPage(const QPrinter& printer, QSizeF size);
/// Prints one picture of `size`, drawn by `draw` into the box it is given, as large as the
/// page allows.
PagePainter onePicturePage(QSizeF size, std::function<void(QPainter& painter, const QRectF& box)> draw);

/// Puts in another runner; an empty one brings back the preview and the printer.
void setPrintRunner(PrintRunner runner);

} // namespace zaf::gui
