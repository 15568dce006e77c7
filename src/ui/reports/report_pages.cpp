/*
 * Gives each report's page geometry: orientation, margins and content size. It readies the printer
 * for painting from the paper's corner and places the content on whatever paper is chosen.
 */
#include "ui/reports/report_pages.h"

#include <QPrinter>

#include <algorithm>

namespace zaf::gui {

ReportPage portraitLogPage()
{
    // The height includes 5.3 mm for the footer under the 245.3 mm entry.
    return {QPageLayout::Portrait, QMarginsF(19.05, 12.7, 19.05, 12.7), QSizeF(177.8, 245.3 + 5.3)};
}

ReportPage landscapeLogPage()
{
    return {QPageLayout::Landscape, QMarginsF(12.7, 12.7, 12.7, 12.7), QSizeF(2 * 120.65 + 12.7, 186.3)};
}

ReportPage equipmentPage()
{
    return {QPageLayout::Portrait, QMarginsF(19.05, 12.7, 19.05, 12.7), QSizeF(177.8, 254.0)};
}

void setUpPrinter(QPrinter& printer, const ReportPage& page)
{
    printer.setFullPage(true);
    printer.setPageOrientation(page.orientation);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QPointF contentOrigin(const QPrinter& printer, const ReportPage& page)
{
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // The margin is kept unless centring puts the content higher or further left; the result is
    // never below zero. For portrait on A4: x = min(19.05, (210 − 177.8) / 2 = 16.1) = 16.1, and y
    // = min(12.7, 23.2) = 12.7.
    const double x = std::max(0.0, std::min(page.marginsMm.left(), (paper.width() - page.contentMm.width()) / 2));
    const double y = std::max(0.0, std::min(page.marginsMm.top(), (paper.height() - page.contentMm.height()) / 2));
    return {x, y};
}

} // namespace zaf::gui
