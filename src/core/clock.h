#pragma once

#include <QDateTime>

namespace zaf {

/// Where the program reads the current date and time. The program runs on the system
/// clock; tests install a fixed one so that stamps and ages they check are exact.
class Clock {
public:
    virtual ~Clock() = default;
    /// The current local date-time.
    virtual QDateTime now() const = 0;
};

/// The clock in force; the system clock until another is installed.
const Clock& clock();
/// Installs the clock in force (not owned); nullptr puts the system clock back.
void setClock(const Clock* clock);

} // namespace zaf
