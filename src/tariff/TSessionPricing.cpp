#include "tariff/TSessionPricing.h"

#include "tariff/PricingWalk.h"

#include <algorithm>

TSessionPricing::TSessionPricing(const Clock *clock) : m_clock(clock) {}

void TSessionPricing::Assign(const TSessionPricing &source)
{
    m_Billable = source.m_Billable;
    m_MinPrice = source.m_MinPrice;
    m_BasicFee = source.m_BasicFee;
    m_DefaultPricing.Assign(source.m_DefaultPricing);
    m_DayPricing.Assign(source.m_DayPricing);
}

void TSessionPricing::Clear()
{
    m_MinPrice = Currency();
    m_BasicFee = Currency();
    m_Billable = true;
    m_DefaultPricing.Clear();
    m_DayPricing.Clear();
}

TPricingResult TSessionPricing::CalcCost(TDateTime StartTime, TDateTime EndTime)
{
    PricingWalk walk = walkFrom(StartTime);
    return costUntil(walk, Moment::fromDateTime(EndTime).wholeSecond());
}

TPricingResult TSessionPricing::CalcCostForMinutes(int Minutes, TDateTime StartTime)
{
    PricingWalk walk = walkFrom(StartTime);
    return costUntil(walk, walk.start().addMinutes(Minutes));
}

TPricingResult TSessionPricing::CalcFirstMinuteCost(TDateTime StartTime)
{
    return CalcCostForMinutes(1, StartTime);
}

TPricingResult TSessionPricing::CalcMinutesForAmount(TDateTime StartTime, Currency Amount)
{
    if (IsTimeFree())
        return {};
    PricingWalk walk = walkFrom(StartTime);
    const auto costFor = [&](qint64 minutes) { return costUntil(walk, walk.start().addMinutes(minutes)); };

    // Doubling while the amount covers the total, halving back towards the last count it covered
    // after a step too far. A total equal to the amount counts as covered: stopping there would
    // give the first count of a stretch of equal totals (a minimum price, a free window) rather
    // than the last.
    qint64 low = 0;
    qint64 minutes = 1;
    while (minutes != low) {
        if (costFor(minutes).Total <= Amount) {
            low = minutes;
            minutes = std::min<qint64>(2 * minutes, MaxMinutesForAmount);
        } else {
            minutes = (minutes + low) / 2;
        }
    }
    return costFor(minutes);
}

bool TSessionPricing::IsTimeFree()
{
    static const SystemClock systemClock;
    const TDateTime now = (m_clock ? *m_clock : systemClock).now();
    return CalcCost(now, now + 7).Cost.isZero();
}

bool TSessionPricing::IsFree()
{
    return m_BasicFee.isZero() && m_MinPrice.isZero() && IsTimeFree();
}

PricingWalk TSessionPricing::walkFrom(TDateTime StartTime)
{
    return PricingWalk(m_DefaultPricing, m_DayPricing, Moment::fromDateTime(StartTime).wholeSecond());
}

TPricingResult TSessionPricing::costUntil(PricingWalk &walk, Moment EndTime)
{
    if (!m_Billable)
        return {};
    const PricingCharge charge = walk.chargeUntil(EndTime);
    return {int(std::min<qint64>(charge.Minutes, std::numeric_limits<int>::max())), charge.Cost,
            std::max(m_MinPrice, SaturatedSum(charge.Cost, m_BasicFee))};
}
