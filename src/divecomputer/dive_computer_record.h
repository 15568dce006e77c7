#pragma once

#include "divecomputer/profile_text.h"
#include "divecomputer/text_error.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zaf::store {
class TData_Form;
}

namespace zaf::divecomputer {

/// The values a download fills into one DiveComputer record; an unset value stays empty.
struct DiveComputerRecord {
    QString diveStamp;
    int computerType = 0;
    QString format;
    int diveNumber = 0;
    std::optional<double> startTime, endTime; ///< day counts
    int surfaceInterval = 0;                  ///< minutes
    std::optional<double> maxDepth, avgDepth, minTemp, maxTemp, airTemp, startPressure, endPressure;
    int diveTime = 0;                         ///< minutes
    QString depthLog, tempLog;
    std::optional<int> sampleRate, percentO2;
};

/// A dive that arrived but cannot be taken as it is: the message says why.
class DiveTransferError : public TextError {
public:
    using TextError::TextError;
};

/// Appends the record for the logged-in diver (owner stamp, not yet on the server, stamped
/// now) and leaves the table on it. False, with nothing stored, when a record with the same
/// key is already there: that is how a download knows a dive it stored before.
bool appendDiveComputerRecord(store::TData_Form& data, const DiveComputerRecord& record);

} // namespace zaf::divecomputer
