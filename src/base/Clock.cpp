#include "Clock.h"

#include <QDateTime>

namespace {

constexpr qint64 MSecsPerDay = 86400000;

} // namespace

TDateTime SystemClock::now() const
{
    return DateTime::fromQDateTime(QDateTime::currentDateTime());
}

ManualClock::ManualClock(TDateTime start)
{
    set(start);
}

// m_msecs runs on a straight line through day 0: the negative day -1 covers [-MSecsPerDay, 0).
TDateTime ManualClock::now() const
{
    qint64 days = m_msecs / MSecsPerDay;
    qint64 msecsOfDay = m_msecs % MSecsPerDay;
    if (msecsOfDay < 0) {
        msecsOfDay += MSecsPerDay;
        --days;
    }
    return DateTime::join({days, msecsOfDay});
}

void ManualClock::set(TDateTime value)
{
    const DateTime::Parts parts = DateTime::split(value);
    m_msecs = parts.days * MSecsPerDay + parts.msecsOfDay;
}
