#pragma once

#include "divecomputer/serial_line.h"

#include <QString>
#include <QStringList>

namespace zaf::divecomputer {

/// The settings file section that names the device behind each of "COM1" … "COM8".
inline constexpr const char* kSerialPortsSection = "Serial Ports";

/// The device behind port `port` (0 … 7): the "COMn" key of the settings file's
/// "Serial Ports" section, else the default: COM1 … COM4 are the USB serial cables
/// /dev/ttyUSB0 … /dev/ttyUSB3, COM5 … COM8 the built-in ports /dev/ttyS0 … /dev/ttyS3.
QString comDevicePath(int port);
/// The default device of port `port`, used when the settings file names none.
QString defaultComDevicePath(int port);
/// Names `device` as the device behind port `port` (0 … 7) in the settings file; false
/// when the file cannot be written.
bool setComDevicePath(int port, const QString& device);
/// The serial cables present under `devFolder`: their lasting names in serial/by-id first,
/// then the ttyUSB and ttyACM devices, in number order.
QStringList presentSerialDevices(const QString& devFolder = QStringLiteral("/dev"));

/// The serial port on a termios device. The line is opened for this program alone (no
/// second program can open it while it is held), carries raw 8-bit data and never waits
/// in the kernel: reads return what has arrived, writes are bounded by the write time-out.
/// A device without modem lines (a pseudo-terminal) is taken as it is: setting DTR or RTS
/// then does nothing and DSR reads as off.
class TComPort : public SerialLine {
public:
    /// A port at 9600 baud, 8 data bits, one stop bit, buffers of 1024 bytes.
    TComPort();
    ~TComPort() override;
    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    /// Opens this device instead of the one the settings file names for the port number.
    void setDevicePath(const QString& path) { m_devicePath = path; }
    /// The device the next open uses.
    QString devicePath() const;

    void applySettings() override;
    void open() override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    void purgeAll() override;
    void purgeInput() override;
    int inputCount() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    bool dsr() override;
    int write(const QByteArray& bytes, bool wait) override;
    QByteArray read(int count, bool wait) override;

private:
    void setModemLine(int line, bool on, const char* name);
    void requireOpen(const char* prefix) const;

    int m_fd = -1;
    QString m_devicePath;
};

} // namespace zaf::divecomputer
