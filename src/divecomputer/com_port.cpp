#include "divecomputer/com_port.h"

#include "core/ini_settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zaf::divecomputer {
namespace {

QString errorNumber(const char* prefix, int error)
{
    return QString::fromLatin1(prefix) + QString::number(error);
}

speed_t speedOf(BaudRate rate)
{
    switch (rate) {
    case BaudRate::br110: return B110;
    case BaudRate::br300: return B300;
    case BaudRate::br600: return B600;
    case BaudRate::br1200: return B1200;
    case BaudRate::br2400: return B2400;
    case BaudRate::br4800: return B4800;
    case BaudRate::br9600: return B9600;
    case BaudRate::br14400: return B19200; // termios knows no 14400; the next rate up
    case BaudRate::br19200: return B19200;
    case BaudRate::br38400: return B38400;
    case BaudRate::br56000: return B57600; // likewise for 56000
    case BaudRate::br57600: return B57600;
    case BaudRate::br115200: return B115200;
    }
    return B9600;
}

/// A pseudo-terminal or another device without modem lines answers these.
bool noModemLines(int error)
{
    return error == ENOTTY || error == EINVAL || error == ENOTSUP;
}

} // namespace

QString defaultComDevicePath(int port)
{
    if (port < 4)
        return QStringLiteral("/dev/ttyUSB%1").arg(port);
    return QStringLiteral("/dev/ttyS%1").arg(port - 4);
}

QString comDevicePath(int port)
{
    IniFile ini(quorvaneIniPath());
    ini.load();
    const QString named = ini.value(QString::fromLatin1(kSerialPortsSection), QStringLiteral("COM%1").arg(port + 1))
                              .trimmed();
    return named.isEmpty() ? defaultComDevicePath(port) : named;
}

bool setComDevicePath(int port, const QString& device)
{
    IniFile ini(quorvaneIniPath());
    ini.load();
    ini.setValue(QString::fromLatin1(kSerialPortsSection), QStringLiteral("COM%1").arg(port + 1), device.trimmed());
    return ini.save();
}

QStringList presentSerialDevices(const QString& devFolder)
{
    const auto entries = [](const QString& folder, const QStringList& patterns) {
        const QDir dir(folder);
        QStringList names = dir.entryList(patterns, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        // ttyUSB10 after ttyUSB9, not after ttyUSB1.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        QStringList paths;
        for (const QString& name : names)
            paths << dir.filePath(name);
        return paths;
    };
    return entries(devFolder + QStringLiteral("/serial/by-id"), {})
           + entries(devFolder, {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")});
}

TComPort::TComPort()
{
    settings().Baud = BaudRate::br9600;
}

TComPort::~TComPort()
{
    close();
}

QString TComPort::devicePath() const
{
    return m_devicePath.isEmpty() ? comDevicePath(settings().Port) : m_devicePath;
}

void TComPort::open()
{
    close();
    const QString device = devicePath();
    const auto refused = [&device](int error) {
        return EComPort(errorNumber("Unable to open com port: ", error), error, device);
    };
    const QByteArray path = device.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw refused(errno);
    // The line belongs to this program alone while it is open: a second opener of the
    // terminal is refused, and so is another program that takes the lock the same way.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        throw refused(error);
    }
    if (::ioctl(fd, TIOCEXCL) != 0 && !noModemLines(errno)) {
        const int error = errno;
        ::close(fd);
        throw refused(error);
    }
    m_fd = fd;
    applySettings();
}

void TComPort::applySettings()
{
    if (m_fd < 0)
        return;
    const LineSettings& s = settings();
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) {
        const int error = errno;
        close();
        throw EComPort(errorNumber("Unable to set com state: ", error));
    }
    // Raw 8-bit data: no line editing, no translation of line ends, zero bytes kept.
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~CSIZE;
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= sizes[int(s.Data)];
    tio.c_cflag &= ~(PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (s.Parity.Bits) {
    case ParityBits::prNone: break;
    case ParityBits::prOdd: tio.c_cflag |= PARENB | PARODD; break;
    case ParityBits::prEven: tio.c_cflag |= PARENB; break;
    case ParityBits::prMark: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case ParityBits::prSpace: tio.c_cflag |= PARENB | CMSPAR; break;
    }
    if (s.Parity.Check)
        tio.c_iflag |= INPCK;
    if (s.Stop != StopBits::sbOneStopBit)
        tio.c_cflag |= CSTOPB;
    if (s.FlowControl.OutCtsFlow || s.FlowControl.ControlRts == RtsControl::rtsHandshake)
        tio.c_cflag |= CRTSCTS;
    if (s.FlowControl.XonXoffOut)
        tio.c_iflag |= IXON;
    if (s.FlowControl.XonXoffIn)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = 17;
    tio.c_cc[VSTOP] = 19;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speedOf(s.Baud));
    ::cfsetospeed(&tio, speedOf(s.Baud));
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        int error = errno;
        // A pseudo-terminal keeps no parity: setting it a second time is refused. Such a
        // device (it has no modem lines either) takes the line without it.
        int lines = 0;
        const bool pseudo = ::ioctl(m_fd, TIOCMGET, &lines) != 0 && noModemLines(errno);
        tio.c_cflag &= ~(PARENB | PARODD | CMSPAR);
        if (error == EINVAL && pseudo && ::tcsetattr(m_fd, TCSANOW, &tio) == 0)
            error = 0;
        if (error != 0) {
            close();
            throw EComPort(errorNumber("Unable to set com state: ", error));
        }
    }
    if (s.FlowControl.ControlDtr == DtrControl::dtrEnable)
        setDtr(true);
    else if (s.FlowControl.ControlDtr == DtrControl::dtrDisable)
        setDtr(false);
    if (s.FlowControl.ControlRts == RtsControl::rtsEnable)
        setRts(true);
    else if (s.FlowControl.ControlRts == RtsControl::rtsDisable)
        setRts(false);
}

void TComPort::close()
{
    if (m_fd < 0)
        return;
    ::tcflush(m_fd, TCIOFLUSH);
    // The terminal keeps its exclusive mode past the close while anyone else holds it
    // open (a cable's driver, a simulator): give it back, or the next open is refused.
    ::ioctl(m_fd, TIOCNXCL);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

void TComPort::requireOpen(const char* prefix) const
{
    if (m_fd < 0)
        throw EComPort(errorNumber(prefix, EBADF));
}

void TComPort::purgeAll()
{
    requireOpen("Operation failed: ");
    ::tcflush(m_fd, TCIOFLUSH);
}

void TComPort::purgeInput()
{
    requireOpen("Operation failed: ");
    ::tcflush(m_fd, TCIFLUSH);
}

int TComPort::inputCount()
{
    requireOpen("Unable to read com status: ");
    int count = 0;
    if (::ioctl(m_fd, FIONREAD, &count) != 0)
        throw EComPort(errorNumber("Unable to read com status: ", errno));
    return count;
}

void TComPort::setModemLine(int line, bool on, const char* name)
{
    requireOpen("Operation failed: ");
    if (::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0 || noModemLines(errno))
        return;
    throw EComPort(QString::fromLatin1(name) + QStringLiteral(" Unable to set signal: ")
                   + QString::fromLocal8Bit(std::strerror(errno)));
}

void TComPort::setDtr(bool on)
{
    setModemLine(TIOCM_DTR, on, "DTR");
}

void TComPort::setRts(bool on)
{
    setModemLine(TIOCM_RTS, on, "RTS");
}

bool TComPort::dsr()
{
    requireOpen("Unable to read com status: ");
    int lines = 0;
    if (::ioctl(m_fd, TIOCMGET, &lines) != 0) {
        if (noModemLines(errno))
            return false;
        throw EComPort(errorNumber("Unable to read com status: ", errno));
    }
    return (lines & TIOCM_DSR) != 0;
}

int TComPort::write(const QByteArray& bytes, bool wait)
{
    requireOpen("Operation failed: ");
    const TComTimeouts& t = settings().Timeouts;
    const qint64 limit = qint64(t.WriteTotalMultiplier) * bytes.size() + t.WriteTotalConstant;
    QElapsedTimer clock;
    clock.start();
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw EComPort(errorNumber("Operation failed: ", errno));
        // The line takes no more for now: wait for room, but never past the write time-out.
        const qint64 left = (limit > 0 ? limit : 5000) - clock.elapsed();
        if (left <= 0)
            throw EComPort(errorNumber("Operation failed: ", ETIMEDOUT));
        pollfd p{m_fd, POLLOUT, 0};
        ::poll(&p, 1, int(std::min<qint64>(left, 100)));
    }
    if (wait)
        ::tcdrain(m_fd);
    return int(sent);
}

QByteArray TComPort::read(int count, bool wait)
{
    (void)wait; // reads return what has arrived: the downloads poll the input count
    requireOpen("Operation aborted: ");
    QByteArray bytes;
    if (count <= 0)
        return bytes;
    bytes.resize(count);
    qsizetype got = 0;
    while (got < count) {
        const ssize_t n = ::read(m_fd, bytes.data() + got, size_t(count - got));
        if (n > 0) {
            got += n;
            continue;
        }
        if (n == 0 || errno == EAGAIN)
            break;
        if (errno == EINTR)
            continue;
        throw EComPort(errorNumber("Operation aborted: ", errno));
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace zaf::divecomputer
