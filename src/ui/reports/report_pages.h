#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QSizeF>

class QPrinter;

namespace zaf::gui {

/// The page of a report: its orientation, the margins it is drawn with on Letter paper
/// (millimetres) and the size of what it places on a page.
struct ReportPage {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm;
    QSizeF contentMm; ///< the block (or blocks side by side) a page holds
};

/// Dive log and blank page: one entry of 177.8 × 245.3 mm and the footer under it.
ReportPage portraitLogPage();
/// Two entries of 120.65 × 186.3 mm side by side, 12.7 mm apart.
ReportPage landscapeLogPage();
/// The equipment list: records one under the other.
ReportPage equipmentPage();

/// Readies a printer for a report: Letter paper unless the diver chose another, the
/// report's orientation, painting from the paper's corner.
void setUpPrinter(QPrinter& printer, const ReportPage& page);

/// Where the content's top left corner goes on the printer's paper: at the report's margins
/// where the content fits inside them (Letter), else centred on the paper (A4 is narrower
/// and, turned, lower than Letter).
QPointF contentOrigin(const QPrinter& printer, const ReportPage& page);

} // namespace zaf::gui
