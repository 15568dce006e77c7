/*
 * Prints the equipment list: a title once, then for each record a fixed grid of labelled,
 * underlined values from kEntries, a one-line description, and comments. The comments go through
 * ReportCanvas::flow, which may carry them over further pages. paintRecord returns the height the
 * block takes on the page where it ends, so the next block can be placed under it.
 */
#include "ui/reports/equipment_report.h"

#include "store/field_names.h"
#include "ui/reports/report_canvas.h"

#include <QTextDocument>
#include <algorithm>

namespace zaf::gui {
namespace {

constexpr double kPoints = 10;

/// A label and its underlined value on one line.
struct Entry {
    double labelX, y;
    const char* label;
    double valueX, valueWidth;
    store::FieldName field;
};

const Entry kEntries[] = {
    {3.2, 2.1, "Type", 13.8, 50.0, fld::Type},
    {67.7, 2.1, "Make", 79.4, 60.0, fld::Make},
    {3.2, 8.5, "Model", 13.8, 50.0, fld::Model},
    {67.7, 8.5, "Color", 79.4, 60.0, fld::Color},
    {3.2, 14.8, "Size", 13.8, 50.0, fld::Size},
    {67.7, 14.8, "S/N", 79.4, 60.0, fld::SerialNumber},
    {3.2, 21.2, "Purchaced from", 30.7, 70.1, fld::DiveShop},
    {3.2, 27.5, "Price", 13.8, 30.0, fld::Price},
    {47.6, 28.6, "Date", 56.1, 35.0, fld::Date},
    {95.2, 29.6, "Warranty", 111.1, 50.0, fld::Warranty},
};

} // namespace

void TPrintEquipment_Form::paintTitle(ReportCanvas& canvas)
{
    canvas.text(3.2, 2.1, QStringLiteral("Scuba Diving Equipment List"), 14, 0, true);
}

double TPrintEquipment_Form::paintRecord(ReportCanvas& canvas, const PrintedEquipment& record, double bottomMm,
                                         double continueTopMm)
{
    for (const Entry& e : kEntries) {
        // The label may use its gap to the value less 0.8 mm; for Type that is 13.8 - 3.2 - 0.8 =
        // 9.8 mm.
        canvas.caption(e.labelX, e.y, QLatin1String(e.label), kPoints, e.valueX - e.labelX - 0.8);
        canvas.underlined(e.valueX, e.y, e.valueWidth, record.value(e.field), kPoints);
    }
    canvas.caption(3.2, 37.0, QStringLiteral("Description:"), kPoints, 23.3 - 3.2 - 0.8);
    canvas.text(23.3, 37.0, record.value(fld::Description), kPoints, 96.6);

    constexpr double commentsTop = 42.3;
    QTextDocument comments;
    canvas.prepare(comments, record.value(fld::Comments), 166.4, kPoints);
    // `end` is the bottom of the comments on the page where they stop, measured from continueTopMm
    // when they went over.
    const double end = canvas.flow(comments, 3.2, commentsTop, bottomMm, continueTopMm);
    // The block keeps its height; longer comments make it longer.
    const bool wentOn = comments.size().height() > canvas.toDevice(bottomMm - commentsTop);
    // Comments that went over set the height from their end alone, with no minimum; otherwise the
    // block is at least 74.1 mm.
    const double height = wentOn ? end + 2 : std::max(kBlockHeight, end + 2);
    // The separating line is 1.5 mm above the block's bottom.
    canvas.dottedLine(3.2, height - 1.5, 166.4);
    return height;
}

} // namespace zaf::gui
