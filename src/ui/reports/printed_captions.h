#pragma once

#include <QString>
#include <array>

namespace zaf::gui {

/// The captions of a printed dive log entry that carry a unit.
enum class PrintedCaption {
    MaxDepth, AvgDepth, PressureStart, PressureEnd, PressureUsed, TankSize, MaxPressure, VolumeUsed, Weight,
    Visibility, Altitude, WaterTempMin, WaterTempMax, AirTemp,
};
inline constexpr int kPrintedCaptionCount = int(PrintedCaption::AirTemp) + 1;

/// The unit captions of a dive log report. They follow each entry's `Format` ("0"
/// imperial, "1" metric) as it is printed; an entry of neither keeps the captions of the
/// entry before it, or the report's starting captions.
class PrintedCaptions {
public:
    enum class Layout { Portrait, Landscape };
    explicit PrintedCaptions(Layout layout);

    /// Takes the captions of an entry's unit system, given as its `Format` text.
    void follow(const QString& format);
    QString text(PrintedCaption caption) const { return m_texts[int(caption)]; }

private:
    std::array<QString, kPrintedCaptionCount> m_texts;
};

} // namespace zaf::gui
