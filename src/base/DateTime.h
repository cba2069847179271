#pragma once

#include "base/Enums.h"

#include <QtGlobal>

class QDate;
class QDateTime;
class QTime;

// A point in time as the system stores and sends it: days since 1899-12-30 00:00 in local time,
// the fraction being the time of day. A duration is a fraction of days. In memory 0 means "not set".
using TDateTime = double;

namespace DateTime {

inline constexpr double SecondsPerDay = 86400.0;
inline constexpr double MSecsPerDay = 86400000.0;

// The parts of a TDateTime to the millisecond: the day number and the milliseconds into that day.
// The fraction is rounded to the nearest millisecond, which absorbs the error of the double.
struct Parts
{
    qint64 days = 0;
    qint64 msecsOfDay = 0;
};
Parts split(TDateTime value);
TDateTime join(Parts parts);

TDateTime fromQDateTime(const QDateTime &value);
QDateTime toQDateTime(TDateTime value);
TDateTime fromDate(const QDate &date);
QDate toDate(TDateTime value);
TDateTime encodeTime(int hours, int minutes, int seconds, int msecs = 0);
TDateTime fromQTime(const QTime &time);
QTime toQTime(TDateTime value);

// The date part (midnight) and the time of day of a value.
TDateTime dateOf(TDateTime value);
TDateTime timeOf(TDateTime value);
// The same day and time with the milliseconds replaced (0 to 999).
TDateTime replaceMilliseconds(TDateTime value, int msecs);
TDateTime fromSeconds(double seconds);
TDateTime fromMinutes(double minutes);

// Weekday with Monday first.
TWeekDay weekDay(TDateTime value);

// Whole seconds from Earlier to Later, never negative: both get their milliseconds set to 999
// first, so that a time a hair below a whole second through rounding still counts as that second.
qint64 WholeSecondsBetween(TDateTime later, TDateTime earlier);

} // namespace DateTime
