/*
 * After Limit counted hashes, a station is refused until Pause has passed since the last one.
 */
#include "server/PasswordAttempts.h"

bool PasswordAttempts::allows(Moment now) const
{
    return m_count < Limit || pauseOver(now);
}

bool PasswordAttempts::count(Moment now)
{
    if (pauseOver(now))
        m_count = 0;
    ++m_count;
    m_last = now;
    return m_count == Limit;
}

bool PasswordAttempts::pauseOver(Moment now) const
{
    // A negative span, from a clock that was set back, also starts afresh.
    const qint64 since = now.msecs() - m_last.msecs();
    return since >= Pause.count() || since < 0;
}
