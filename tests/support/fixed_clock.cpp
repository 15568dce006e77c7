/*
 * Installs the fixed clock while it lives and reinstates the previous clock afterwards.
 */
#include "support/fixed_clock.h"

namespace zaf::test {

FixedClock::FixedClock(const QDateTime& at) : m_now(at), m_previous(&clock())
{
    setClock(this);
}

FixedClock::~FixedClock()
{
    setClock(m_previous);
}

} // namespace zaf::test
