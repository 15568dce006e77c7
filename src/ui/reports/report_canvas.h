#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

class QImage;
class QPainter;
class QPicture;
class QPrinter;
class QTextDocument;

namespace zaf::gui {

/// A printed page seen in millimetres from the top left corner of a block (an entry's
/// block, a record's block): texts at a position in points, pictures stretched into boxes,
/// and flowing text that goes on over further pages. Whatever the printer's resolution.
class ReportCanvas {
public:
    /// Paints on `printer`, which must be printing from its paper's corner (full page).
    ReportCanvas(QPainter& painter, QPrinter& printer);

    /// Where the block's top left corner is, in millimetres from the paper's corner.
    void setOrigin(QPointF originMm) { m_origin = originMm; }
    QPointF origin() const { return m_origin; }

    /// A text with its top left corner at (x, y); cut with "…" where it would pass
    /// `widthMm` (none: no limit).
    void text(double xMm, double yMm, const QString& text, double points, double widthMm = 0, bool bold = false);
    /// A caption that must be read whole: set a little smaller (down to three quarters of its
    /// size) where it would pass `widthMm`, and cut only past that.
    void caption(double xMm, double yMm, const QString& text, double points, double widthMm);
    /// A text centred between two positions, made smaller as a caption is when it is too long.
    void centredText(double leftMm, double rightMm, double yMm, const QString& text, double points);
    /// A value with a thin line under it, `widthMm` long.
    void underlined(double xMm, double yMm, double widthMm, const QString& text, double points);
    /// A picture stretched into the box, as a diver would glue a photo in.
    void picture(const QRectF& boxMm, const QImage& image);
    /// A dotted grey line across.
    void dottedLine(double xMm, double yMm, double widthMm);
    /// A light line to write on by hand.
    void writingLine(double xMm, double yMm, double widthMm);

    /// The box in printer pixels.
    QRectF toDevice(const QRectF& boxMm) const;
    double toDevice(double mm) const;
    double toMm(double devicePixels) const;

    /// Lays out `text` (plain text, or formatted text when it looks like it) `widthMm` wide
    /// in `points`; the document is what `flow` paints.
    void prepare(QTextDocument& document, const QString& text, double widthMm, double points) const;
    /// Paints a prepared document from (x, y) down to `bottomMm`; what does not fit goes on
    /// over new pages, from `continueTopMm` to `bottomMm` of each (the origin kept). Returns
    /// where the text ended on the last page, in the block's millimetres.
    double flow(QTextDocument& document, double xMm, double yMm, double bottomMm, double continueTopMm);

    QPainter& painter() { return m_painter; }
    QPrinter& printer() { return m_printer; }

private:
    QPointF point(double xMm, double yMm) const;
    /// The size at which `text` fits `widthMm`, no smaller than three quarters of `points`.
    double fittingPoints(const QString& text, double points, double widthMm) const;

    QPainter& m_painter;
    QPrinter& m_printer;
    double m_pixelsPerMm;
    QPointF m_origin;
};

} // namespace zaf::gui
