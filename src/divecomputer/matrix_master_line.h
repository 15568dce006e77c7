#pragma once

#include "divecomputer/text_error.h"

#include <QString>

namespace zaf::divecomputer {

class SerialLine;

/// The line could not be taken for the download; the text says why, for the diver.
class LineRefused : public TextError {
public:
    using TextError::TextError;
};

/// The two signal lines a Matrix Master is clocked over: one input, one output, and the
/// states the wiring starts and ends in. The serial cable, the printer port and the
/// simulated computer each wire it their own way.
class MatrixMasterLine {
public:
    virtual ~MatrixMasterLine() = default;
    /// Takes the line for the download. Throws LineRefused.
    virtual void begin() = 0;
    /// Leaves the lines in their resting state and lets the line go; safe after a failed begin.
    virtual void end() = 0;
    /// The wake-up pulse: the first half before, the second after the pulse's time.
    virtual void startWakePulse() = 0;
    virtual void endWakePulse() = 0;
    /// Whether the input line is at `high` (true) or low (false). A line of the printer
    /// port may read as neither.
    virtual bool inputIs(bool high) = 0;
    /// Puts one bit on the output line.
    virtual void output(bool bit) = 0;
    /// Whether the output line reads back as `bit` (only the printer port can tell).
    virtual bool outputReads(bool bit)
    {
        Q_UNUSED(bit);
        return true;
    }
};

/// The serial cable: output on DTR (a 1 is DTR off), input on DSR, RTS on while connected.
class SerialWiring : public MatrixMasterLine {
public:
    /// `port` is 0 … 7 for "COM1" … "COM8".
    SerialWiring(SerialLine& line, int port) : m_line(line), m_port(port) {}
    void begin() override;
    void end() override;
    void startWakePulse() override;
    void endWakePulse() override;
    bool inputIs(bool high) override;
    void output(bool bit) override;

private:
    SerialLine& m_line;
    int m_port;
};

} // namespace zaf::divecomputer
