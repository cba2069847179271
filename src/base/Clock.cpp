/*
 * Both clocks reduce "now" to milliseconds since day 0 and pass them through
 * fromMSecsSinceDayZero(), which yields a day and a non-negative time of day for DateTime::join().
 */
#include "base/Clock.h"

#include <QDateTime>

namespace {

constexpr qint64 MSecsPerDay = 86400000;
// 1970-01-01, where the system counts from, in the days since day 0 (1899-12-30).
constexpr qint64 UnixEpochDays = 25569;

// Milliseconds since day 0 on a straight line through it: the negative day -1 covers
// [-MSecsPerDay, 0).
TDateTime fromMSecsSinceDayZero(qint64 msecs)
{
    qint64 days = msecs / MSecsPerDay;
    qint64 msecsOfDay = msecs % MSecsPerDay;
    // Division truncates towards zero, so -1 ms first gives day 0 and -1 ms; the fix-up makes it
    // day -1 at 86399999 ms.
    if (msecsOfDay < 0) {
        msecsOfDay += MSecsPerDay;
        --days;
    }
    return DateTime::join({days, msecsOfDay});
}

} // namespace

TDateTime SystemClock::now() const
{
    const qint64 utcMSecs = QDateTime::currentMSecsSinceEpoch();
    // Flooring keeps the cache key correct before 1970, where the millisecond remainder is
    // negative.
    const qint64 second = utcMSecs / 1000 - (utcMSecs % 1000 < 0 ? 1 : 0);
    qint64 offsetMSecs = 0;
    {
        const std::lock_guard lock(m_offsetMutex);
        if (second != m_offsetSecond) {
            m_offsetSecond = second;
            // The offset is recomputed under the mutex only when the second changes; callers
            // within the same second reuse it.
            m_offsetMSecs = qint64(QDateTime::fromMSecsSinceEpoch(utcMSecs).offsetFromUtc()) * 1000;
        }
        offsetMSecs = m_offsetMSecs;
    }
    return fromMSecsSinceDayZero(utcMSecs + offsetMSecs + UnixEpochDays * MSecsPerDay);
}

ManualClock::ManualClock(TDateTime start)
{
    set(start);
}

TDateTime ManualClock::now() const
{
    return fromMSecsSinceDayZero(m_msecs);
}

void ManualClock::set(TDateTime value)
{
    const DateTime::Parts parts = DateTime::split(value);
    // Rebuilds a straight-line count from split's parts: -1.25 (day -1, 06:00) becomes -64800000
    // ms, which now() turns back into day -1 at 06:00.
    m_msecs = parts.days * MSecsPerDay + parts.msecsOfDay;
}
