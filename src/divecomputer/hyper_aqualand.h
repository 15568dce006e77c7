#pragma once

#include "divecomputer/dive_computer_record.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace zaf::divecomputer {

/// The watch's request for its selected dive.
inline constexpr char kAqualandRequest = char(0xF0);
/// The watch sends its dive in portions of this many bytes; a shorter one is the last.
inline constexpr int kAqualandPortion = 32;
/// Bytes of a transfer that take part in the decoding (4000 digits).
inline constexpr int kAqualandCapacity = 2000;

/// The watch's bytes as a text of upper-case hexadecimal digits, high digit first; at
/// most the decoding capacity.
QString aqualandDigits(const QByteArray& bytes);

/// The depth and temperature samples of a digit text's sample stream (from digit 65 on):
/// groups of three decimal digits; an "E" or "F" ends a group without a value, and "E"
/// then "F" turns from depth to temperature samples. Digits left over at the end give
/// no value.
struct AqualandSamples {
    QVector<int> depth;
    QVector<int> temperature;
};
AqualandSamples aqualandSamples(const QString& digits);

/// A decoded watch transfer: the record to store and, when the watch's date or times are
/// impossible, the text that tells the diver so (the times are then left at 0).
struct AqualandDive {
    DiveComputerRecord record;
    bool knownUnits = false; ///< the unit code is "A6" or "AD": only then is a record stored
    QString dateError;
};
/// Decodes a digit text of at least 10 digits. `supportAddress` goes into the date error.
AqualandDive decodeAqualand(const QString& digits, const QString& supportAddress);

} // namespace zaf::divecomputer
