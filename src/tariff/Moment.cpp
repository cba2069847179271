/*
 * Converts between TDateTime doubles and Moment's milliseconds; NaN gives the default Moment,
 * other values are clamped to the years 1 to 9999 before DateTime::split yields day and
 * milliseconds.
 */
#include "tariff/Moment.h"

#include <algorithm>
#include <cmath>

namespace {

// 0001-01-01 00:00 and 10000-01-01 00:00.
constexpr TDateTime FirstDateTime = -693593.0;
constexpr TDateTime EndDateTime = 2958466.0;

} // namespace

Moment Moment::fromDateTime(TDateTime value)
{
    if (std::isnan(value))
        return Moment();
    const DateTime::Parts parts = DateTime::split(std::clamp(value, FirstDateTime, EndDateTime));
    return Moment(parts.days * MSecsPerDay + parts.msecsOfDay);
}

TDateTime Moment::toDateTime() const
{
    return DateTime::join({day(), msecsOfDay()});
}

TWeekDay Moment::weekDay() const
{
    return DateTime::weekDay(static_cast<TDateTime>(day()));
}
