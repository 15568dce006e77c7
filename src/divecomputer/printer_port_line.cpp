/*
 * Drives the printer-port wiring through a Linux ppdev device whose path comes from the settings
 * file. begin opens and claims the port and end gives it back, so a download brackets all its
 * calls between the two. Every register access is an ioctl on the one descriptor m_fd. The
 * computer's level is read by comparing the whole status byte with exact values, and the output
 * bit is written to, and read back from, the control register.
 */
#include "divecomputer/printer_port_line.h"

#include "core/ini_settings.h"
#include "divecomputer/com_port.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zaf::divecomputer {
namespace {

const QString kLptKey = QStringLiteral("LPT1");

/// Status register values of the computer's line; anything else is neither.
constexpr unsigned char kStatusHigh = 120;
constexpr unsigned char kStatusLow = 104;
/// Data register: the cable's levels while it wakes the computer, and at rest.
constexpr unsigned char kDataRest = 236;
constexpr unsigned char kDataAwake = 63;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString lptDevicePath()
{
    IniFile ini(quorvaneIniPath());
    ini.load();
    const QString named = ini.value(QString::fromLatin1(kSerialPortsSection), kLptKey).trimmed();
    // A key that is missing or blank falls back to /dev/parport0.
    return named.isEmpty() ? QStringLiteral("/dev/parport0") : named;
}

bool setLptDevicePath(const QString& device)
{
    IniFile ini(quorvaneIniPath());
    ini.load();
    ini.setValue(QString::fromLatin1(kSerialPortsSection), kLptKey, device.trimmed());
    return ini.save();
}

PrinterPortLine::~PrinterPortLine()
{
    end();
}

void PrinterPortLine::begin()
{
    // Releases any earlier descriptor first, so a second begin does not leave the first port open.
    end();
    const QByteArray path = m_device.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A permission error gets its own message about the lp group; any other open error reports
        // the system's text.
        if (error == EACCES || error == EPERM)
            throw LineRefused(QStringLiteral("You may not use LPT1 (%1): permission denied.\rPrinter ports are open "
                                             "to the members of the lp group: add yourself to it (sudo adduser $USER "
                                             "lp), then log out and back in.")
                                  .arg(m_device));
        throw LineRefused(QStringLiteral("LPT1 (%1) cannot be opened: %2.\rCheck that the printer port is present "
                                         "(the parport_pc module loaded) or name its device beside the Port box.")
                              .arg(m_device, systemText(error)));
    }
    // The descriptor is stored before the claim so that end() can close it when the claim fails;
    // m_claimed is still false then, so nothing is written or released.
    m_fd = fd;
    if (::ioctl(m_fd, PPCLAIM) != 0) {
        const int error = errno;
        end();
        throw LineRefused(QStringLiteral("LPT1 (%1) cannot be claimed: %2.\rClose the program that uses the printer "
                                         "port, then try again.")
                              .arg(m_device, systemText(error)));
    }
    m_claimed = true;
}

void PrinterPortLine::end()
{
    if (m_fd < 0)
        return;
    if (m_claimed) {
        // The data and control registers are set to their rest levels before the port is released,
        // and only while it is still claimed.
        writeData(kDataRest);
        writeControl(0);
        ::ioctl(m_fd, PPRELEASE);
        m_claimed = false;
    }
    ::close(m_fd);
    m_fd = -1;
}

void PrinterPortLine::writeData(int value)
{
    // The ioctl's result is not checked, so a failed write goes unnoticed here.
    unsigned char byte = static_cast<unsigned char>(value);
    ::ioctl(m_fd, PPWDATA, &byte);
}

void PrinterPortLine::writeControl(int value)
{
    unsigned char byte = static_cast<unsigned char>(value);
    ::ioctl(m_fd, PPWCONTROL, &byte);
}

void PrinterPortLine::startWakePulse()
{
    // Puts the data and control registers at rest; the wake pulse lasts until endWakePulse writes
    // kDataAwake and sets control to 1.
    writeData(kDataRest);
    writeControl(0);
}

void PrinterPortLine::endWakePulse()
{
    writeData(kDataAwake);
    writeControl(1);
}

bool PrinterPortLine::inputIs(bool high)
{
    unsigned char status = 0;
    // When the status cannot be read, the function returns false for both levels, so a caller's
    // wait runs to its limit.
    if (::ioctl(m_fd, PPRSTATUS, &status) != 0)
        return false;
    // The status byte must equal the expected value exactly; any other byte is neither high nor
    // low.
    return status == (high ? kStatusHigh : kStatusLow);
}

void PrinterPortLine::output(bool bit)
{
    writeControl(bit ? 1 : 0);
}

// Reads the control register back and compares it with the bit, which lets a caller check that the
// output took.
bool PrinterPortLine::outputReads(bool bit)
{
    unsigned char control = 0;
    if (::ioctl(m_fd, PPRCONTROL, &control) != 0)
        return false;
    return control == (bit ? 1 : 0);
}

} // namespace zaf::divecomputer
