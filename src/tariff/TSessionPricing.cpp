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

TPricingResult TSessionPricing::CalcCost(TDateTime startTime, TDateTime endTime)
{
    PricingWalk walk = walkFrom(startTime);
    return costUntil(walk, Moment::fromDateTime(endTime).wholeSecond());
}

TPricingResult TSessionPricing::CalcCostForMinutes(int minutes, TDateTime startTime)
{
    PricingWalk walk = walkFrom(startTime);
    return costUntil(walk, walk.start().addMinutes(minutes));
}

TPricingResult TSessionPricing::CalcFirstMinuteCost(TDateTime startTime)
{
    return CalcCostForMinutes(1, startTime);
}

TPricingResult TSessionPricing::CalcMinutesForAmount(TDateTime startTime, Currency amount)
{
    if (IsTimeFree())
        return {};
    PricingWalk walk = walkFrom(startTime);
    const auto costFor = [&](qint64 minutes) { return costUntil(walk, walk.start().addMinutes(minutes)); };

    // Doubling while the amount covers the total, halving back towards the last count it covered
    // after a step too far. A total equal to the amount counts as covered: stopping there would
    // give the first count of a stretch of equal totals (a minimum price, a free window) rather
    // than the last.
    qint64 low = 0;
    qint64 minutes = 1;
    while (minutes != low) {
        if (costFor(minutes).Total <= amount) {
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

PricingWalk TSessionPricing::walkFrom(TDateTime startTime)
{
    return PricingWalk(m_DefaultPricing, m_DayPricing, Moment::fromDateTime(startTime).wholeSecond());
}

TPricingResult TSessionPricing::costUntil(PricingWalk &walk, Moment endTime)
{
    if (!m_Billable)
        return {};
    const PricingCharge charge = walk.chargeUntil(endTime);
    return {int(std::min<qint64>(charge.Minutes, std::numeric_limits<int>::max())), charge.Cost,
            std::max(m_MinPrice, SaturatedSum(charge.Cost, m_BasicFee))};
}
