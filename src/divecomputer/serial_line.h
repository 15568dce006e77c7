#pragma once

#include "divecomputer/text_error.h"

#include <QByteArray>
#include <QString>

namespace zaf::divecomputer {

/// A failure of the serial port; its text is what the diver or the trace log is shown
/// ("Unable to open com port: 2", "Operation failed: 5", …).
class EComPort : public TextError {
public:
    /// `systemError` is the errno behind the failure (0: none known), `device` the device
    /// the port stands for (empty: not known).
    explicit EComPort(const QString& message, int systemError = 0, const QString& device = {})
        : TextError(message), m_systemError(systemError), m_device(device)
    {
    }
    int systemError() const { return m_systemError; }
    const QString& device() const { return m_device; }

private:
    int m_systemError;
    QString m_device;
};

enum class BaudRate { br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400,
                      br56000, br57600, br115200 };
enum class DataBits { dbFive, dbSix, dbSeven, dbEight };
enum class ParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum class StopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class DtrControl { dtrDisable, dtrEnable, dtrHandshake };
enum class RtsControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };

/// Bits per second of a rate.
int baudValue(BaudRate rate);

struct TParity {
    ParityBits Bits = ParityBits::prNone;
    bool Check = false;
    bool Replace = false;
    char ReplaceChar = 0;
};

struct TFlowControl {
    DtrControl ControlDtr = DtrControl::dtrEnable;
    RtsControl ControlRts = RtsControl::rtsEnable;
    bool OutCtsFlow = false;
    bool OutDsrFlow = false;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
};

struct TComTimeouts {
    int ReadInterval = -1; ///< -1: a read returns at once with what is buffered
    int ReadTotalMultiplier = 0;
    int ReadTotalConstant = 0;
    int WriteTotalMultiplier = 100;
    int WriteTotalConstant = 1000;
};

/// Everything a download sets on the line before and while it talks to a computer.
struct LineSettings {
    int Port = 0; ///< 0 … 7 for "COM1" … "COM8"
    BaudRate Baud = BaudRate::br4800;
    DataBits Data = DataBits::dbEight;
    TParity Parity;
    StopBits Stop = StopBits::sbOneStopBit;
    TFlowControl FlowControl;
    bool DiscardNull = false;
    char EventChar = 0;
    int ReadBufSize = 1024;
    int WriteBufSize = 1024;
    TComTimeouts Timeouts;
};

/// The serial line as the download protocols use it. The program's port is a termios
/// device; tests put a simulated computer in its place so a protocol can run in process.
class SerialLine {
public:
    virtual ~SerialLine() = default;

    /// The settings in force; a change applies to an open line at once (applySettings).
    LineSettings& settings() { return m_settings; }
    const LineSettings& settings() const { return m_settings; }
    /// Applies changed settings to the open line (nothing when closed).
    virtual void applySettings() {}

    /// Opens the line (closing it first when open). Throws EComPort.
    virtual void open() = 0;
    /// Releases the line; closing a closed line does nothing.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    /// Discards what waits to be sent and what was received.
    virtual void purgeAll() = 0;
    /// Discards what was received.
    virtual void purgeInput() = 0;
    /// Bytes received and not yet read.
    virtual int inputCount() = 0;
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
    virtual bool dsr() = 0;
    /// Sends all bytes; with `wait` it returns once they left, with the count sent.
    virtual int write(const QByteArray& bytes, bool wait) = 0;
    /// Reads up to `count` bytes of what was received.
    virtual QByteArray read(int count, bool wait) = 0;
    /// True while a write started without waiting is still going.
    virtual bool pending() { return false; }

private:
    LineSettings m_settings;
};

/// How a download waits between two steps. The program's pause keeps the window alive
/// and ends early on cancel; a test with a simulated computer lets virtual time pass.
class Pause {
public:
    virtual ~Pause() = default;
    virtual void wait(int milliseconds) = 0;
};

/// A pause that sleeps in small steps and lets pending window messages run between them;
/// it ends early when the cancel flag is set.
class EventLoopPause : public Pause {
public:
    void wait(int milliseconds) override;
};

/// The port number (0 … 7) of "COM1" … "COM8"; -1 for any other name.
int comPortNumber(const QString& portName);

} // namespace zaf::divecomputer
