/*
 * Holds the unit-bearing caption texts of a dive log report, one for each PrintedCaption. They are
 * chosen from a table that gives four variants of each caption. The constructor takes the layout's
 * starting variant. follow switches every caption to the imperial or metric variant when an
 * entry's Format is "0" or "1", and changes nothing for any other text.
 */
#include "ui/reports/printed_captions.h"

namespace zaf::gui {
namespace {

// The starting texts for portrait and landscape, then the imperial and metric texts. The two
// starting variants differ only in the depth captions.
struct CaptionRow {
    const char* portrait;
    const char* landscape;
    const char* imperial;
    const char* metric;
};

// By PrintedCaption.
const CaptionRow kCaptions[kPrintedCaptionCount] = {
    {"Max Depth", "Max Depth (feet)", "Max Depth(feet)", "Max Depth(meters)"},
    {"Avg Depth", "Avg Depth (feet)", "Avg Depth(feet)", "Avg Depth(meters)"},
    {"Pressure Start", "Pressure Start", "Pressure Start(psi)", "Pressure Start(bar)"},
    {"Pressure End", "Pressure End", "Pressure End(psi)", "Pressure End(bar)"},
    {"Pressure Used", "Pressure Used", "Pressure Used(psi)", "Pressure Used(bar)"},
    {"Tank Size", "Tank Size", "Tank Size(cf)", "Tank Size(liters)"},
    {"Max Pressure", "Max Pressure", "Max Pressure(psi)", "Max Pressure(bar)"},
    {"Volume Used", "Volume Used", "Volume Used(cf)", "Volume Used(liters)"},
    {"Weight", "Weight", "Weight(lb)", "Weight(kg)"},
    {"Visibility", "Visibility", "Visibility(feet)", "Visibility(meters)"},
    {"Altitude", "Altitude", "Altitude(feet)", "Altitude(meters)"},
    {"Water Temp Min.", "Water Temp Min.", "Water Temp Min.(F)", "Water Temp Min.(C)"},
    {"Water Temp Max.", "Water Temp Max.", "Water Temp Max.(F)", "Water Temp Max.(C)"},
    {"Air Temp", "Air Temp", "Air Temp(F)", "Air Temp(C)"},
};

} // namespace

PrintedCaptions::PrintedCaptions(Layout layout)
{
    // The table's rows are read by the caption's enum value, so their order must match
    // PrintedCaption.
    for (int i = 0; i < kPrintedCaptionCount; ++i)
        m_texts[i] = QLatin1String(layout == Layout::Portrait ? kCaptions[i].portrait : kCaptions[i].landscape);
}

void PrintedCaptions::follow(const QString& format)
{
    const bool imperial = format == QLatin1String("0");
    // Any other Format, such as an empty one, returns before any caption changes.
    if (!imperial && format != QLatin1String("1"))
        return;
    for (int i = 0; i < kPrintedCaptionCount; ++i)
        m_texts[i] = QLatin1String(imperial ? kCaptions[i].imperial : kCaptions[i].metric);
}

} // namespace zaf::gui
