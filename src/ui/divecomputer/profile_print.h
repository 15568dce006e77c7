#pragma once

#include <QRectF>

class QPainter;
class QPushButton;
class QWidget;

namespace zaf::divecomputer {
struct ProfileGraph;
}

namespace zaf::gui {

class ProfileChart;

/// Paints a profile graph into a box of a page (in the page's pixels) as the profile chart
/// draws it, flat and on white, with a chart of its own that is never shown.
void paintProfileGraph(QPainter& painter, const QRectF& box, const divecomputer::ProfileGraph& graph);

/// "Print Graph": the chart as it is shown, or on a white background, in a print preview;
/// returns when the preview is closed. The chart looks as before afterwards.
void printProfileChart(ProfileChart& chart, bool whiteBackground, QWidget* parent);

/// The "Print Graph" button beside the chart, whose menu ("White Background", "Normal")
/// opens at the mouse.
QPushButton* makePrintGraphButton(ProfileChart& chart, QWidget* parent);

} // namespace zaf::gui
