#pragma once

#include "base/DateTime.h"
#include "base/Enums.h"
#include "base/OwnedCollection.h"
#include "tariff/Moment.h"
#include "tariff/TPricingItem.h"

// A time-of-day window on chosen weekdays with a rule of its own.
class TDayPricingItem final : public TPricingItem, public TCollectionItem<TDayPricingItem>
{
public:
    // Times of day in whole seconds: the setters drop the milliseconds and any date part. A window
    // whose EndTime is not after its StartTime never charges at its own rate.
    TDateTime StartTime() const;
    void setStartTime(TDateTime value);
    TDateTime EndTime() const;
    void setEndTime(TDateTime value);
    TWeekDays WeekDays() const { return m_WeekDays; }
    void setWeekDays(TWeekDays value) { m_WeekDays = value; }

    using TPricingItem::Assign;
    void Assign(const TDayPricingItem &source);

    // Whether the window serves the walk at Cur: Cur's weekday is one of its days, Cur is before
    // the window's end, and the window starts before the earlier of EndTime and the end of Cur's
    // day (each by more than a millisecond).
    bool Matches(Moment cur, Moment endTime) const;
    // The later of Cur and the window's start on Cur's date.
    Moment WindowStart(Moment cur) const;
    // The earlier of EndTime and the window's end on From's date.
    Moment WindowEnd(Moment from, Moment endTime) const;

private:
    qint64 m_startMSecs = 0;
    qint64 m_endMSecs = 0;
    TWeekDays m_WeekDays;
};
