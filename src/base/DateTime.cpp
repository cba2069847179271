#include "base/DateTime.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace DateTime {

namespace {

constexpr qint64 MSecsPerDayInt = 86400000;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

} // namespace

// As in the original's arithmetic, a negative value counts its day towards zero and its time of
// day away from it: -1.25 is 1899-12-29 06:00.
Parts split(TDateTime value)
{
    double wholeDays = 0;
    const double fraction = std::modf(value, &wholeDays);
    Parts parts{static_cast<qint64>(wholeDays), std::llround(std::fabs(fraction) * MSecsPerDay)};
    if (parts.msecsOfDay == MSecsPerDayInt) {
        parts.msecsOfDay = 0;
        parts.days += value < 0 ? -1 : 1;
    }
    return parts;
}

TDateTime join(Parts parts)
{
    const double time = static_cast<double>(parts.msecsOfDay) / MSecsPerDay;
    const double days = static_cast<double>(parts.days);
    return parts.days < 0 ? days - time : days + time;
}

TDateTime fromQDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return 0;
    const QDateTime local = value.toLocalTime();
    return join({epoch().daysTo(local.date()), local.time().msecsSinceStartOfDay()});
}

QDateTime toQDateTime(TDateTime value)
{
    const Parts parts = split(value);
    return QDateTime(epoch().addDays(parts.days), QTime::fromMSecsSinceStartOfDay(int(parts.msecsOfDay)));
}

TDateTime fromDate(const QDate &date)
{
    return static_cast<double>(epoch().daysTo(date));
}

QDate toDate(TDateTime value)
{
    return epoch().addDays(split(value).days);
}

TDateTime encodeTime(int hours, int minutes, int seconds, int msecs)
{
    return static_cast<double>(((hours * 60LL + minutes) * 60 + seconds) * 1000 + msecs) / MSecsPerDay;
}

TDateTime fromQTime(const QTime &time)
{
    return time.msecsSinceStartOfDay() / MSecsPerDay;
}

QTime toQTime(TDateTime value)
{
    return QTime::fromMSecsSinceStartOfDay(int(split(value).msecsOfDay));
}

TDateTime dateOf(TDateTime value)
{
    return static_cast<double>(split(value).days);
}

TDateTime timeOf(TDateTime value)
{
    return static_cast<double>(split(value).msecsOfDay) / MSecsPerDay;
}

TDateTime replaceMilliseconds(TDateTime value, int msecs)
{
    Parts parts = split(value);
    parts.msecsOfDay += std::clamp(msecs, 0, 999) - parts.msecsOfDay % 1000;
    return join(parts);
}

TDateTime fromSeconds(double seconds)
{
    return seconds / SecondsPerDay;
}

TDateTime fromMinutes(double minutes)
{
    return minutes / (SecondsPerDay / 60);
}

TWeekDay weekDay(TDateTime value)
{
    // Day 0, 1899-12-30, was a Saturday.
    const qint64 fromMonday = (split(value).days % 7 + 7 + qint64(TWeekDay::wdSaturday)) % 7;
    return static_cast<TWeekDay>(fromMonday);
}

qint64 WholeSecondsBetween(TDateTime later, TDateTime earlier)
{
    // Truncating each split value to its whole second is what setting both to 999 ms achieves, and
    // unlike truncating the difference of the doubles it cannot lose a second to their error.
    const auto wholeSeconds = [](TDateTime value) {
        const Parts parts = split(value);
        return parts.days * 86400 + parts.msecsOfDay / 1000;
    };
    return std::max<qint64>(0, wholeSeconds(later) - wholeSeconds(earlier));
}

} // namespace DateTime
