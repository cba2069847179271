/*
 * A weekday time window stores its borders as milliseconds of the day, cut to whole seconds, and
 * turns them back into a TDateTime on reading by dividing by DateTime::MSecsPerDay. Matches
 * decides whether the window serves a walk position, and WindowStart and WindowEnd clip the window
 * to that position and to the walk's end.
 */
#include "tariff/TDayPricingItem.h"

#include <algorithm>

namespace {

// The time of day of a value in whole seconds.
qint64 wholeSecondsOfDay(TDateTime value)
{
    return Moment::fromDateTime(value).wholeSecond().msecsOfDay();
}

TDateTime timeOfDay(qint64 msecsOfDay)
{
    return static_cast<TDateTime>(msecsOfDay) / DateTime::MSecsPerDay;
}

} // namespace

TDateTime TDayPricingItem::StartTime() const
{
    return timeOfDay(m_startMSecs);
}

void TDayPricingItem::setStartTime(TDateTime value)
{
    m_startMSecs = wholeSecondsOfDay(value);
}

TDateTime TDayPricingItem::EndTime() const
{
    return timeOfDay(m_endMSecs);
}

void TDayPricingItem::setEndTime(TDateTime value)
{
    m_endMSecs = wholeSecondsOfDay(value);
}

void TDayPricingItem::Assign(const TDayPricingItem &source)
{
    TPricingItem::Assign(source);
    m_startMSecs = source.m_startMSecs;
    m_endMSecs = source.m_endMSecs;
    m_WeekDays = source.m_WeekDays;
}

bool TDayPricingItem::Matches(Moment cur, Moment endTime) const
{
    if (!m_WeekDays.contains(cur.weekDay()))
        return false;
    // A stretch that runs past midnight is cut at the end of Cur's day, because the window's
    // borders are compared on Cur's date only.
    const Moment stretchEnd = std::min(endTime, cur.lastMillisecondOfDay());
    // Both gaps must exceed 1 ms: with a 09:00 to 17:00 window, Cur at 16:59:59.999 leaves a gap
    // of exactly 1 and does not match.
    return m_endMSecs - cur.msecsOfDay() > 1 && stretchEnd.msecsOfDay() - m_startMSecs > 1;
}

Moment TDayPricingItem::WindowStart(Moment cur) const
{
    // With a start of 09:00, Cur at 07:00 gives 09:00 on the same date, while Cur at 10:00 gives
    // 10:00.
    return std::max(cur, cur.atMSecsOfDay(m_startMSecs));
}

Moment TDayPricingItem::WindowEnd(Moment from, Moment endTime) const
{
    return std::min(endTime, from.atMSecsOfDay(m_endMSecs));
}
