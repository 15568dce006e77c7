#pragma once

#include <QString>
#include <QStringList>

namespace zaf::exchange {

/// The profile file that the second AquaLand Graph keeps beside its log table for each dive:
/// a first line of comma-separated values (12 and 13 the surface interval's hours and
/// minutes, 17 the dive time in minutes), an unused line, the depth samples up to a blank
/// line, then the temperature samples up to the next blank line or the end.
struct AqualandProfile {
    int surfaceInterval = 0; ///< minutes
    int diveTime = 0;        ///< minutes
    QStringList depthSamples;
    QStringList temperatureSamples;
};

/// The profile file's name for a dive ID: "AQUA0000" cut to leave room for the ID, the ID,
/// ".LOG" (ID 7 gives "AQUA0007.LOG", ID 12345 "AQU12345.LOG"). Empty for an ID of more
/// than eight characters, or one that could leave the directory.
QString aqualandProfileName(const QString& id);

/// Reads a profile file's text. Throws ExchangeError naming `fileName` when the first line
/// does not hold numbers in positions 12, 13 and 17.
AqualandProfile parseAqualandProfile(const QString& text, const QString& fileName);

} // namespace zaf::exchange
