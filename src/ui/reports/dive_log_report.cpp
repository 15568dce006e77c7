/*
 * Prints one dive log entry as a block of labelled columns, a profile graph and a comments box.
 * The portrait layout gives one block a page and doubles as a blank form; the landscape layout
 * uses a narrower block and smaller type. Each layout keeps a PrintedCaptions, and follow()
 * updates it from every entry's Format before that entry's columns are painted, so unit captions
 * carry over between entries until resetCaptions. Columns are tables of Line rows that paintColumn
 * walks top-down at a fixed step. Every position is in millimetres from the block's corner, handed
 * to ReportCanvas.
 */
#include "ui/reports/dive_log_report.h"

#include "store/field_names.h"
#include "ui/reports/printed_dive.h"
#include "ui/reports/report_canvas.h"

#include <QPainter>
#include <QTextDocument>
#include <optional>
#include <span>

namespace zaf::gui {
namespace {

using Caption = PrintedCaption;

/// One printed line: its label (none for the buddies after the first), the field whose text
/// is the value, and the unit caption that replaces the label when there is one.
struct Line {
    // Null means the caption below supplies the label; an empty string prints no label, as for the
    // second to fourth buddies.
    const char* label;
    store::FieldName field;
    std::optional<Caption> caption = std::nullopt;
};

/// Lines one under the other: labels and values at their own positions, a fixed step apart.
struct Column {
    // The label may use the gap between labelX and valueX less 0.5 mm; each line sits `step` below
    // the one before.
    double labelX, valueX, valueWidth, top, step;
    std::span<const Line> lines;
};

// Vertical distance in millimetres between lines of the body columns and of the header column.
constexpr double kRowStep = 5.29;
constexpr double kHeaderStep = 5.275;

const Line kHeaderLines[] = {
    {"Dive Number", fld::DiveNumber}, {"Location", fld::Location}, {"Dive Site", fld::DiveSite},
    {"Dive Type", fld::DiveType},     {"Dive Shop", fld::DiveOperation},
};

const Line kLeftLines[] = {
    {"Start Time", fld::StartTime},
    {"End Time", fld::EndTime},
    {"Surface Int(min.)", fld::SurfaceInterval},
    {"Dive Time(min.)", fld::BottomTime},
    {nullptr, fld::MaximumDepth, Caption::MaxDepth},
    {nullptr, fld::AverageDepth, Caption::AvgDepth},
    {"PG Start", fld::PGStart},
    {"PG End", fld::PGEnd},
    {"Breathing Gas", fld::Gas},
    {nullptr, fld::AirPressureStart, Caption::PressureStart},
    {nullptr, fld::AirPressureEnd, Caption::PressureEnd},
    {nullptr, fld::PSIUsed, Caption::PressureUsed},
    {"SAC Rate", fld::SACRate},
    {nullptr, fld::T1S, Caption::TankSize},
    {nullptr, fld::T1P, Caption::MaxPressure},
    {nullptr, fld::CFUsed, Caption::VolumeUsed},
    {nullptr, fld::Weight, Caption::Weight},
    {"Apparatus", fld::Apparatus},
    {"Gas Source", fld::GasSource},
    {"Computer", fld::Computer},
    {"Decompression", fld::Deco},
};

// The right column down to the time of day, then (portrait) on, or (landscape) in a column
// of its own beside the graph.
const Line kRightLines[] = {
    {"Dive Master", fld::DiveMaster},
    {"Dive Buddies", fld::DiveBuddy1},
    {"", fld::DiveBuddy2},
    {"", fld::DiveBuddy3},
    {"", fld::Divebuddy4},
    {"Water Type", fld::WaterType},
    {"Entry Type", fld::EntryType},
    {nullptr, fld::Visibility, Caption::Visibility},
    {"Current", fld::Current},
    {"Water Cond.", fld::WaterConditions},
    {"Weather", fld::Weather},
    {"Time of Day", fld::DayTime},
    {nullptr, fld::DiveAltitude, Caption::Altitude},
    {nullptr, fld::TemperatureWaterMin, Caption::WaterTempMin},
    {nullptr, fld::TemperatureWaterMax, Caption::WaterTempMax},
    {nullptr, fld::TemperatureAir, Caption::AirTemp},
};
// Splits kRightLines: rows 0 to 11 (Dive Master to Time of Day) form the upper part; the 4 rows
// from Altitude on form the lower part.
constexpr std::size_t kRightUpper = 12;

/// A label's text: its unit caption as the captions stand, or its own.
QString labelOf(const Line& line, const PrintedCaptions& captions)
{
    return line.caption ? captions.text(*line.caption) : QLatin1String(line.label);
}

void paintColumn(ReportCanvas& canvas, const Column& column, const PrintedCaptions& captions, const PrintedDive* dive,
                 double points)
{
    double y = column.top;
    for (const Line& line : column.lines) {
        // The label gets valueX - labelX - 0.5 mm, for example 34.9 - 1.1 - 0.5 = 33.4 mm in the
        // portrait left column. caption() shrinks the type before it elides.
        canvas.caption(column.labelX, y, labelOf(line, captions), points, column.valueX - column.labelX - 0.5);
        if (dive)
            canvas.text(column.valueX, y, dive->text(line.field), points, column.valueWidth);
        else // the blank page: a line to write the value on
            canvas.writingLine(column.valueX, y + column.step - 0.9, column.valueWidth - 2);
        y += column.step;
    }
}

/// The title, the diver's name and picture: the same in both layouts, at their own sizes.
void paintTitle(ReportCanvas& canvas, double right, double nameTop, double points, const QString& diver,
                const QRectF& pictureBox, const QImage& picture)
{
    // Both lines are centred between 0.5 mm and `right`; the title is 0.5 mm from the top, and the
    // name is at nameTop.
    canvas.centredText(0.5, right, 0.5, QStringLiteral("The Diving Records of"), points);
    canvas.centredText(0.5, right, nameTop, diver, points);
    canvas.picture(pictureBox, picture);
}

void paintGraph(ReportCanvas& canvas, const QRectF& boxMm, const DiveBlockExtras& extras)
{
    if (!extras.graph)
        return;
    // Saving and restoring around the callback keeps the pen, font or transform it sets from
    // reaching later drawing.
    canvas.painter().save();
    extras.graph(canvas.painter(), canvas.toDevice(boxMm));
    canvas.painter().restore();
}

} // namespace

TPrintLog_Form::TPrintLog_Form() : m_captions(PrintedCaptions::Layout::Portrait) {}

void TPrintLog_Form::resetCaptions()
{
    m_captions = PrintedCaptions(PrintedCaptions::Layout::Portrait);
}

void TPrintLog_Form::paintEntry(ReportCanvas& canvas, const PrintedDive* dive, const DiveBlockExtras& extras,
                                const QString& footer)
{
    constexpr double points = 10;
    // The blank page has no Format, so it keeps the current captions; after resetCaptions these
    // are the portrait ones.
    if (dive)
        m_captions.follow(dive->text(fld::Format));
    paintTitle(canvas, 61.6, 10.8, 16, dive ? dive->text(fld::DiverName) : QString(), QRectF(64.6, 0.5, 33.9, 25.4),
               extras.diverPicture);
    // The header column sits beside the picture; the left and right columns both start at 30.7 mm,
    // below the title and picture.
    paintColumn(canvas, {103.7, 127.0, 50.8, 1.1, kHeaderStep, kHeaderLines}, m_captions, dive, points);
    paintColumn(canvas, {1.1, 34.9, 56.0, 30.7, kRowStep, kLeftLines}, m_captions, dive, points);
    paintColumn(canvas, {92.1, 127.0, 50.8, 30.7, kRowStep, kRightLines}, m_captions, dive, points);
    paintGraph(canvas, QRectF(87.8, 115.4, 83.9, 42.6), extras);

    canvas.text(1.1, 154.0, QStringLiteral("Comments"), points, 0, true);
    constexpr double commentsTop = 159.8;
    constexpr double commentsWidth = 169.6;
    // 159.8 + 76.2 = 236.0 mm, where the comments box ends unless longer comments push it further.
    constexpr double commentsBottom = commentsTop + 76.2;
    canvas.dottedLine(1.1, commentsTop - 1, commentsWidth);
    double end = commentsBottom;
    // The blank page gets ruled lines every 7 mm while below 235.0 mm: ten lines, from 166.8 to
    // 229.8 mm.
    if (!dive)
        for (double line = commentsTop + 7; line < commentsBottom - 1; line += 7)
            canvas.writingLine(1.1, line, commentsWidth);
    if (dive) {
        QTextDocument comments;
        canvas.prepare(comments, dive->text(fld::Comments), commentsWidth, points);
        // Comments longer than their box fill the block and go on over further pages.
        end = std::max(commentsBottom, canvas.flow(comments, 1.1, commentsTop, kPortraitBlockHeight - 2, 0.5) + 1);
    }
    // The clamp keeps the closing line inside the block, at most 244.3 mm, even when flow ended
    // lower.
    canvas.dottedLine(1.1, std::min(end, kPortraitBlockHeight - 1), commentsWidth);
    // The footer goes 1 mm below the block, at 8 points, elided to the block's width.
    canvas.text(0, kPortraitBlockHeight + 1, footer, 8, kPortraitBlockWidth);
}

TPrintLog_Landscape_form::TPrintLog_Landscape_form() : m_captions(PrintedCaptions::Layout::Landscape) {}

void TPrintLog_Landscape_form::resetCaptions()
{
    m_captions = PrintedCaptions(PrintedCaptions::Layout::Landscape);
}

void TPrintLog_Landscape_form::paintEntry(ReportCanvas& canvas, const PrintedDive& dive, const DiveBlockExtras& extras)
{
    constexpr double points = 8;
    m_captions.follow(dive.text(fld::Format));
    paintTitle(canvas, 37.3, 5.8, 10, dive.text(fld::DiverName), QRectF(38.1, 0.5, 16.9, 12.7), extras.diverPicture);
    // A span lets the landscape layout split the right rows into two columns at kRightUpper.
    const std::span<const Line> right(kRightLines);
    paintColumn(canvas, {63.5, 82.6, 38.0, 1.1, kHeaderStep, kHeaderLines}, m_captions, &dive, points);
    paintColumn(canvas, {0.5, 27.5, 29.2, 16.9, kRowStep, kLeftLines}, m_captions, &dive, points);
    // The upper right rows start at 27.5 mm; twelve steps of 5.29 mm end at 90.98 mm, just where
    // the lower part starts at 91.0 mm.
    paintColumn(canvas, {57.2, 82.6, 38.0, 27.5, kRowStep, right.first(kRightUpper)}, m_captions, &dive, points);
    // The last four rows move to x 63.5 mm with a wider label gap, under the upper part and above
    // the graph.
    paintColumn(canvas, {63.5, 93.1, 27.5, 91.0, kRowStep, right.subspan(kRightUpper)}, m_captions, &dive, points);
    paintGraph(canvas, QRectF(59.3, 112.2, 55.3, 26.5), extras);

    canvas.text(0.5, 132.8, QStringLiteral("Comments"), points, 0, true);
    constexpr double commentsTop = 138.6;
    constexpr double commentsWidth = 113.5;
    canvas.dottedLine(0.5, commentsTop - 1, commentsWidth);
    QTextDocument comments;
    canvas.prepare(comments, dive.text(fld::Comments), commentsWidth, points);
    // Room in device pixels for 186.3 - 2 - 138.6 = 45.7 mm of comments.
    const double room = canvas.toDevice(kLandscapeBlockHeight - 2 - commentsTop);
    const bool cut = comments.size().height() > room;
    QPainter& painter = canvas.painter();
    painter.save();
    const QRectF box = canvas.toDevice(QRectF(0.5, commentsTop, commentsWidth, kLandscapeBlockHeight - 2 - commentsTop));
    painter.translate(box.topLeft());
    // drawContents clips to the box, so text below it is simply not painted; unlike the portrait
    // layout, nothing goes on to another page.
    comments.drawContents(&painter, QRectF(QPointF(0, 0), box.size()));
    painter.restore();
    if (cut)
        canvas.text(commentsWidth - 2, kLandscapeBlockHeight - 5, QStringLiteral("…"), points);
    canvas.dottedLine(0.5, kLandscapeBlockHeight - 1.5, commentsWidth);
}

} // namespace zaf::gui
