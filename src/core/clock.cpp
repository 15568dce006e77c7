/*
 * Keeps the clock the program reads time from: the system clock by default, replaceable through
 * setClock.
 */
#include "core/clock.h"

namespace zaf {
namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock kSystemClock;
const Clock* installed = &kSystemClock;

} // namespace

const Clock& clock()
{
    return *installed;
}

void setClock(const Clock* value)
{
    // Passing nullptr restores the system clock instead of leaving no clock.
    installed = value ? value : &kSystemClock;
}

} // namespace zaf
