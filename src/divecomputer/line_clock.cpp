#include "divecomputer/line_clock.h"

#include "core/cancel_flag.h"
#include "core/ui.h"

#include <QThread>

namespace zaf::divecomputer {

void SystemLineClock::idle(bool events)
{
    // The window is served every few milliseconds: often enough to stay alive, seldom
    // enough not to stretch the millisecond timing of a bit.
    if (!events)
        return;
    const qint64 now = micros();
    if (now - m_lastEvents >= 5000) {
        m_lastEvents = now;
        ui().processEvents();
    }
    // A wait the diver may cancel can be long (20 seconds for the computer to wake): it
    // lets other programs run between two looks at the line.
    QThread::yieldCurrentThread();
}

void VirtualLineClock::idle(bool events)
{
    m_now += m_step;
    if (events && m_eventsEvery > 0 && ++m_idles % m_eventsEvery == 0)
        ui().processEvents();
}

void busyWait(LineClock& clock, int ms, bool events)
{
    const qint64 end = clock.micros() + qint64(ms) * 1000;
    while (clock.micros() <= end && !cancelRequested())
        clock.idle(events);
}

} // namespace zaf::divecomputer
