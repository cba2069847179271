#pragma once

#include "base/Clock.h"
#include "base/Currency.h"
#include "base/DateTime.h"
#include "tariff/TDayPricingItems.h"
#include "tariff/TPricingItem.h"
#include "tariff/TPricingResult.h"

#include <limits>

class PricingWalk;

// A tariff: what the time of a session costs. A default rule, windows that take over at chosen
// times of chosen weekdays, a basic fee and a minimum price.
//
// An interval is priced in pieces: it is cut at every midnight and at every window border, each
// piece is rounded by its own rule, and the next piece starts where the rounded charge of the
// previous one ended. The default rule's block list continues across the pieces of one
// calculation; a window's rule starts its blocks again in every piece. That block position is the
// only state a calculation changes, so one object serves one calculation at a time.
class TSessionPricing final
{
public:
    // The most minutes CalcMinutesForAmount() gives: the largest Integer count, over 4000 years.
    // An amount that buys more gets the result for this many minutes.
    static constexpr int MaxMinutesForAmount = std::numeric_limits<int>::max();

    // The clock tells IsTimeFree() and IsFree() when "now" is; without one they ask the system
    // clock. Every other calculation takes its times as arguments.
    explicit TSessionPricing(const Clock *clock = nullptr);

    const Clock *clock() const { return m_clock; }
    void setClock(const Clock *clock) { m_clock = clock; }

    bool Billable() const { return m_Billable; }
    void setBillable(bool value) { m_Billable = value; }
    Currency MinPrice() const { return m_MinPrice; }
    void setMinPrice(Currency value) { m_MinPrice = value; }
    Currency BasicFee() const { return m_BasicFee; }
    void setBasicFee(Currency value) { m_BasicFee = value; }
    TPricingItem &DefaultPricing() { return m_DefaultPricing; }
    const TPricingItem &DefaultPricing() const { return m_DefaultPricing; }
    TDayPricingItems &DayPricing() { return m_DayPricing; }
    const TDayPricingItems &DayPricing() const { return m_DayPricing; }

    // Copies every property and the rules; the clock stays this object's own.
    void Assign(const TSessionPricing &source);
    // Billable, no fee, no minimum, a default rule that charges nothing and no windows: free.
    void Clear();

    // The price of the time from StartTime to EndTime (milliseconds dropped). Not Billable: all 0.
    TPricingResult CalcCost(TDateTime startTime, TDateTime endTime);
    // CalcCost over Minutes minutes from StartTime.
    TPricingResult CalcCostForMinutes(int minutes, TDateTime startTime);
    // What the first minute from StartTime costs: whether a credit suffices to start.
    TPricingResult CalcFirstMinuteCost(TDateTime startTime);
    // The calculation for the most minutes from StartTime whose Total does not exceed Amount, at
    // most MaxMinutesForAmount; all 0 when the time is free. An amount below the first minute gives
    // the empty interval (0 minutes, Total the greater of MinPrice and BasicFee).
    TPricingResult CalcMinutesForAmount(TDateTime startTime, Currency amount);
    // The seven days from now cost nothing (a fee or minimum price may still be due).
    bool IsTimeFree();
    // IsTimeFree(), and neither a basic fee nor a minimum price.
    bool IsFree();

private:
    PricingWalk walkFrom(TDateTime startTime);
    TPricingResult costUntil(PricingWalk &walk, Moment endTime);

    const Clock *m_clock = nullptr;
    bool m_Billable = true;
    Currency m_MinPrice;
    Currency m_BasicFee;
    TPricingItem m_DefaultPricing{/*continueBlocks=*/true};
    TDayPricingItems m_DayPricing;
};
