#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace zaf::divecomputer {

/// The time a bit-clocked download measures its waits with. The program runs on the real
/// clock; tests and the simulated computer run on a virtual one, so a whole memory walk
/// takes no real time and every time-out can be reached at once.
class LineClock {
public:
    virtual ~LineClock() = default;
    /// Microseconds since the clock began.
    virtual qint64 micros() = 0;
    /// A moment passes while a wait polls the line. `events`: the wait is one the diver may
    /// end with Cancel, so the window's pending messages run.
    virtual void idle(bool events) = 0;
};

/// The real clock: busy waits spin on it, waits the diver may cancel keep the window alive.
class SystemLineClock : public LineClock {
public:
    SystemLineClock() { m_timer.start(); }
    qint64 micros() override { return m_timer.nsecsElapsed() / 1000; }
    void idle(bool events) override;

private:
    QElapsedTimer m_timer;
    qint64 m_lastEvents = 0;
};

/// Virtual time: every poll moves it on by one step. `eventsEvery` lets the window run its
/// messages now and then (the program's simulated computer); 0 never does (tests).
class VirtualLineClock : public LineClock {
public:
    explicit VirtualLineClock(int stepMicros = 100, int eventsEvery = 0)
        : m_step(stepMicros), m_eventsEvery(eventsEvery)
    {
    }
    qint64 micros() override { return m_now; }
    void idle(bool events) override;
    /// Moves the clock on by `us` microseconds.
    void advance(qint64 us) { m_now += us; }

private:
    qint64 m_now = 0;
    int m_step;
    int m_eventsEvery;
    qint64 m_idles = 0;
};

/// Waits until more than `ms` milliseconds have passed or the cancel flag is set.
void busyWait(LineClock& clock, int ms, bool events = false);

} // namespace zaf::divecomputer
