#pragma once

#include "divecomputer/line_clock.h"
#include "divecomputer/matrix_master_line.h"
#include "divecomputer/matrix_master_memory.h"

#include <QString>
#include <map>
#include <vector>

namespace zaf::divecomputer {

/// A Matrix Master answering on the line in process, from a memory image: it wakes on the
/// pulse, takes commands bit by bit, acknowledges them and clocks out the page asked for.
/// It keeps time by the download's clock, so it runs as well in virtual time as in real
/// time. Faults can be planned per page.
class MatrixMasterSimulator : public MatrixMasterLine {
public:
    MatrixMasterSimulator(MatrixMasterMemory& memory, LineClock& clock) : m_memory(memory), m_clock(clock) {}

    // --- faults
    bool neverWakes = false;
    /// Milliseconds from the end of the wake-up pulse to the computer's first answer.
    int wakeMs = 1500;
    /// Microseconds the computer takes to be ready for the next bit of a command.
    int bitReadyUs = 500;
    /// Reads of a page that come with a wrong check value, by page.
    std::map<int, int> badCheck;
    /// Reads of a page that come out differently from the read before, by page.
    std::map<int, int> unsteady;
    /// Times the computer, asked for a page, leaves a bit of the read command unanswered.
    std::map<int, int> missedHandshakes;

    // --- what happened
    std::vector<int> pagesSent;  ///< every page clocked out, in order
    int wakeUps = 0;
    bool taken = false;          ///< between begin and end
    bool refuseBegin = false;    ///< begin throws, as a port that cannot be had

    void begin() override;
    void end() override;
    void startWakePulse() override;
    void endWakePulse() override;
    bool inputIs(bool high) override;
    void output(bool bit) override;

private:
    enum class State { Asleep, Command, Acknowledge, WakeHandshake, SecondAcknowledge, PageStart, Sending, Stalled };

    bool level();
    void setLevel(bool high, qint64 afterUs = 0);
    void readyForCommand(qint64 afterUs);
    void takeBit(bool bit);
    void commandDone();
    void clock(bool bit);
    void preparePage();
    void resetIfIdle();

    MatrixMasterMemory& m_memory;
    LineClock& m_clock;
    State m_state = State::Asleep;
    std::vector<std::pair<qint64, bool>> m_changes; ///< the line's level from each time on
    bool m_level = false;
    qint64 m_pulseStart = -1;
    qint64 m_lastActivity = 0;
    QString m_bits;
    QString m_command;
    int m_high = 0, m_low = 0;
    std::vector<int> m_sendBits;
    size_t m_sent = 0;
    std::map<int, int> m_reads;
};

/// The device name that, behind a port in the settings file, stands for the simulated computer.
QString simulatedComputerDevice();
/// The memory the program's simulated computer starts with: three dives.
MatrixMasterMemory demonstrationMemory();

} // namespace zaf::divecomputer
