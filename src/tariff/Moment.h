#pragma once

#include "base/DateTime.h"

#include <QtGlobal>

#include <compare>

// A point in time as whole milliseconds on a straight line from 1899-12-30 00:00: the unit in which
// the tariff walk steps. Adding minutes to a TDateTime collects the error of the double at every
// step; whole milliseconds land exactly, also years of minutes later, and let the walk recognise a
// time of day it has been at before.
class Moment final
{
public:
    static constexpr qint64 MSecsPerSecond = 1000;
    static constexpr qint64 MSecsPerMinute = 60 * MSecsPerSecond;
    static constexpr qint64 MSecsPerDay = 1440 * MSecsPerMinute;

    constexpr Moment() = default;
    // To the nearest millisecond. A time before the year 1 or after the year 9999 is taken as that
    // boundary and NaN as 1899-12-30 00:00, so that no value from outside can overflow the walk.
    static Moment fromDateTime(TDateTime value);
    TDateTime toDateTime() const;

    constexpr qint64 msecs() const { return m_msecs; }
    // The day number (0 is 1899-12-30) and the milliseconds into that day.
    constexpr qint64 day() const { return floorDiv(m_msecs, MSecsPerDay); }
    constexpr qint64 msecsOfDay() const { return m_msecs - day() * MSecsPerDay; }
    TWeekDay weekDay() const;

    // The same date at another time of day.
    constexpr Moment atMSecsOfDay(qint64 msecsOfDay) const { return Moment(day() * MSecsPerDay + msecsOfDay); }
    // 23:59:59.999 of the same day: where the walk cuts a piece at midnight.
    constexpr Moment lastMillisecondOfDay() const { return atMSecsOfDay(MSecsPerDay - 1); }
    constexpr Moment nextMidnight() const { return atMSecsOfDay(MSecsPerDay); }
    // The milliseconds set to 0.
    constexpr Moment wholeSecond() const { return Moment(floorDiv(m_msecs, MSecsPerSecond) * MSecsPerSecond); }
    constexpr Moment addMinutes(qint64 minutes) const { return Moment(m_msecs + minutes * MSecsPerMinute); }
    constexpr Moment addDays(qint64 days) const { return Moment(m_msecs + days * MSecsPerDay); }

    // Earlier than Other by more than one millisecond: the tolerance with which the tariff walk
    // compares times.
    constexpr bool isBefore(Moment other) const { return other.m_msecs - m_msecs > 1; }

    // DateTime::WholeSecondsBetween on moments: both truncated to their whole second, never negative.
    static constexpr qint64 wholeSecondsBetween(Moment later, Moment earlier)
    {
        const qint64 seconds = floorDiv(later.m_msecs, MSecsPerSecond) - floorDiv(earlier.m_msecs, MSecsPerSecond);
        return seconds > 0 ? seconds : 0;
    }

    constexpr auto operator<=>(const Moment &) const = default;

private:
    constexpr explicit Moment(qint64 msecs) : m_msecs(msecs) {}
    static constexpr qint64 floorDiv(qint64 value, qint64 divisor)
    {
        return value / divisor - (value % divisor < 0 ? 1 : 0);
    }

    qint64 m_msecs = 0;
};
