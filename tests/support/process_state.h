#pragma once

#include "core/regional_settings.h"
#include "support/fixed_clock.h"

#include <QTemporaryDir>

namespace zaf::test {

/// Gives a test the process as a fresh start has it, and puts it back so when the test is
/// over: the app state, the settings record, the diver table, the cancel flag, the Ui, the
/// view, the trace writer and the regional settings at their defaults; a program directory
/// and a settings directory of its own; and a clock standing at `start` that the test may
/// move. Make it a fixture's first member, so that it is set up before the Ui, view and
/// store the fixture makes, and cleans up after they are gone.
class ProcessState {
public:
    /// The instant the clock stands at: Thursday 14 March 2024, 10:30 local time.
    static QDateTime start();

    ProcessState();
    ~ProcessState();
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    /// True when both temporary directories could be made.
    bool isValid() const { return home.isValid() && settings.isValid(); }

    QTemporaryDir home;     ///< the program directory in force
    QTemporaryDir settings; ///< the settings directory in force
    FixedClock clock;

private:
    static void resetShared();
    QString m_previousHome;
    RegionalSettings m_previousRegional;
};

} // namespace zaf::test
