#pragma once

#include "exchange/uddf_model.h"

namespace zaf::exchange {

// Profiles between the exchange format's samples and this program's DiveComputer records,
// whose DepthLog and TempLog texts are written per computer type in the record's units.

/// The samples and events of a DiveComputer record, in SI units. Types without a profile
/// encoding, and lines that are no numbers, give no samples (a log ends at such a line).
struct RecordProfile {
    QVector<UddfSample> samples;
    QVector<UddfEvent> events;
};
RecordProfile profileOfRecord(int computerType, const QString& format, int sampleRate, const QString& depthLog,
                              const QString& tempLog);

/// A profile as depth lines a fixed interval apart, each "depth  |" followed by its events
/// (the encoding the downloaded logs with notes use): metres with two decimals, or whole feet.
struct ProfileLog {
    QString depthLog;
    int sampleRate = 0; ///< seconds between two lines
};
/// Samples at irregular times are read at the interval most of them keep (at least one
/// second, and never more than MaxProfileLines lines); a first sample after the start gets a
/// line at the surface at 0 before it.
ProfileLog profileLogOf(const QVector<UddfSample>& samples, const QVector<UddfEvent>& events, bool metric);

/// The most lines a profile is given: a day's dive at five seconds.
inline constexpr int MaxProfileLines = 20000;

/// The event codes a profile line's notes carry, as the format's alarms and markers.
QVector<UddfEvent> eventsOfNotes(const QString& notes, float time);
/// An event as the notes of a profile line.
QString notesOfEvent(const UddfEvent& event);

} // namespace zaf::exchange
