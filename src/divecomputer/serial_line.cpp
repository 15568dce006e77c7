/*
 * Maps the serial line's rate enum to bits per second, waits while keeping the window responsive
 * and stoppable by cancel, and turns "COM1" … "COM8" into port numbers.
 */
#include "divecomputer/serial_line.h"

#include "core/cancel_flag.h"
#include "core/ui.h"

#include <QElapsedTimer>
#include <QThread>

namespace zaf::divecomputer {

int baudValue(BaudRate rate)
{
    // Entries follow the BaudRate enumerators in order, so br110 gives 110 and br115200 gives
    // 115200.
    static const int values[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
    return values[int(rate)];
}

void EventLoopPause::wait(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    ui().processEvents();
    while (clock.elapsed() < milliseconds && !cancelRequested()) {
        // Sleeps at most 5 ms and never past the deadline: with 12 ms asked and 9 passed, it
        // sleeps 3.
        QThread::msleep(std::min<qint64>(5, milliseconds - clock.elapsed()));
        ui().processEvents();
    }
}

int comPortNumber(const QString& portName)
{
    static const QString prefix = QStringLiteral("COM");
    if (portName.size() != 4 || !portName.startsWith(prefix))
        return -1;
    const int n = portName.at(3).digitValue();
    // "COM3" gives 2; "COM0", "COM9" and "COMX" give -1.
    return n >= 1 && n <= 8 ? n - 1 : -1;
}

} // namespace zaf::divecomputer
