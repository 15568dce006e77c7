#pragma once

#include "ui/reports/printed_captions.h"

#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;

namespace zaf::divecomputer {
struct ProfileGraph;
}

namespace zaf::gui {

class ReportCanvas;
struct PrintedDive;

/// Draws a dive's profile graph into a box of the page (in printer pixels).
using GraphPainter = std::function<void(QPainter& painter, const QRectF& box, const divecomputer::ProfileGraph& graph)>;

/// What a dive log block shows besides the entry's own fields.
struct DiveBlockExtras {
    QImage diverPicture;
    /// The entry's profile, painted into the graph box; unset: the box stays empty.
    std::function<void(QPainter& painter, const QRectF& box)> graph;
};

/// Where a dive log layout puts its parts, in millimetres from its block's corner.
struct DiveLogLayout;

/// The portrait dive log (`TPrintLog_Form`): one entry a page, also the blank log page.
class TPrintLog_Form {
public:
    TPrintLog_Form();
    /// The captions printed last; they follow each entry as it is printed.
    PrintedCaptions& captions() { return m_captions; }
    /// Back to the captions of a report's start.
    void resetCaptions();
    /// One entry's block (null: the blank page's, with every caption and no value). Comments
    /// longer than their box go on over further pages. `footer` is the page footer's text.
    void paintEntry(ReportCanvas& canvas, const PrintedDive* dive, const DiveBlockExtras& extras,
                    const QString& footer);

private:
    PrintedCaptions m_captions;
};

/// The landscape dive log (`TPrintLog_Landscape_form`): two entries side by side a page.
class TPrintLog_Landscape_form {
public:
    TPrintLog_Landscape_form();
    PrintedCaptions& captions() { return m_captions; }
    void resetCaptions();
    /// One entry's block at the canvas's origin; comments longer than their box are cut at
    /// the block's foot, marked with "…".
    void paintEntry(ReportCanvas& canvas, const PrintedDive& dive, const DiveBlockExtras& extras);

private:
    PrintedCaptions m_captions;
};

/// The width and height of one entry's block.
inline constexpr double kPortraitBlockWidth = 177.8;
inline constexpr double kPortraitBlockHeight = 245.3;
inline constexpr double kLandscapeBlockWidth = 120.65;
inline constexpr double kLandscapeBlockHeight = 186.3;
inline constexpr double kLandscapeColumnGap = 12.7;

} // namespace zaf::gui
