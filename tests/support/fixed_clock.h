#pragma once

#include "core/clock.h"

#include <QDateTime>

namespace zaf::test {

/// A clock that stands still until a test moves it. It is the clock in force while it
/// lives; the one before comes back when it goes.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& at);
    ~FixedClock() override;
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    QDateTime now() const override { return m_now; }
    /// Sets the time the clock shows.
    void set(const QDateTime& at) { m_now = at; }
    /// Moves the clock on by that many seconds.
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
    const Clock* m_previous;
};

} // namespace zaf::test
