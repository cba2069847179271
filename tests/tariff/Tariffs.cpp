/*
 * Shared builders for the tariff tests: fixed Friday times, setters that turn a rule hourly or
 * into blocks, a window adder, named sample tariffs, and referenceCost. referenceCost is a plain
 * piece-by-piece walk that the tests compare CalcCost and CalcMinutesForAmount against. Builders
 * return a TSessionPricing by value. Windows stay in the order added, and where windows overlap
 * the earlier one wins.
 */
#include "Tariffs.h"

#include <QDate>

#include <algorithm>

namespace Tariffs {

TDateTime friday(int hours, int minutes, int seconds, int msecs)
{
    // The result is a fixed Friday's day value plus the time of day, so adding or subtracting
    // whole days moves to other weekdays at the same time.
    return DateTime::fromDate(QDate(2024, 3, 15)) + DateTime::encodeTime(hours, minutes, seconds, msecs);
}

TDateTime fridayPlusDays(int days, int hours, int minutes)
{
    return friday(hours, minutes) + days;
}

void setHourly(TPricingItem &rule, double hourRate, quint32 roundEvery)
{
    // Setting the type makes the rule price by its hourly part.
    rule.setPricingType(TPricingType::ptBasic);
    rule.BasicPricingItem().setHourRate(money(hourRate));
    rule.BasicPricingItem().setRoundEvery(roundEvery);
}

void setBlocks(TPricingItem &rule, std::initializer_list<Block> blocks)
{
    rule.setPricingType(TPricingType::ptBulk);
    // Clearing first leaves the rule with exactly the given blocks, in the given order.
    rule.BulkPricingItems().Clear();
    for (const Block &block : blocks) {
        TBulkPricingItem &item = rule.BulkPricingItems().Add();
        item.setBlockTime(block.minutes);
        item.setBlockRate(money(block.rate));
    }
}

TDayPricingItem &addWindow(TSessionPricing &pricing, TWeekDays days, TDateTime start, TDateTime end)
{
    // Add appends, so a window added later loses to earlier ones where their times overlap.
    TDayPricingItem &window = pricing.DayPricing().Add();
    window.setWeekDays(days);
    window.setStartTime(start);
    window.setEndTime(end);
    return window;
}

TSessionPricing hourly(double hourRate, quint32 roundEvery)
{
    TSessionPricing pricing;
    setHourly(pricing.DefaultPricing(), hourRate, roundEvery);
    return pricing;
}

TSessionPricing defaultTariff()
{
    return hourly(1.0, 60);
}

TSessionPricing blockList(std::initializer_list<Block> blocks)
{
    TSessionPricing pricing;
    setBlocks(pricing.DefaultPricing(), blocks);
    return pricing;
}

TSessionPricing fridayEvening()
{
    TSessionPricing pricing = defaultTariff();
    TDayPricingItem &evening = addWindow(pricing, {TWeekDay::wdFriday}, DateTime::encodeTime(18, 0, 0), DateTime::encodeTime(22, 0, 0));
    setHourly(evening, 3.0, 60);
    return pricing;
}

TSessionPricing eveningsAndWeekends()
{
    using enum TWeekDay;
    TSessionPricing pricing = hourly(1.2, 15);
    TDayPricingItem &evenings = addWindow(pricing, {wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday},
                                          DateTime::encodeTime(18, 0, 0), DateTime::encodeTime(22, 0, 0));
    setBlocks(evenings, {{30, 1.0}, {15, 0.4}});
    TDayPricingItem &weekends = addWindow(pricing, {wdSaturday, wdSunday}, DateTime::encodeTime(10, 0, 0), DateTime::encodeTime(14, 0, 0));
    setHourly(weekends, 2.0, 1);
    return pricing;
}

TSessionPricing withMinimum()
{
    TSessionPricing pricing = defaultTariff();
    pricing.setBasicFee(money(0.5));
    pricing.setMinPrice(money(2.0));
    return pricing;
}

TSessionPricing overlappingWindows()
{
    TSessionPricing pricing = defaultTariff();
    setHourly(addWindow(pricing, {TWeekDay::wdFriday}, DateTime::encodeTime(20, 0, 0), DateTime::encodeTime(22, 0, 0)), 2.0, 60);
    setHourly(addWindow(pricing, {TWeekDay::wdFriday}, DateTime::encodeTime(18, 0, 0), DateTime::encodeTime(23, 0, 0)), 10.0, 60);
    return pricing;
}

TSessionPricing lateFridayWindow()
{
    TSessionPricing pricing = defaultTariff();
    // The window ends at 23:59:59 on Friday, just short of the end of the day.
    setHourly(addWindow(pricing, {TWeekDay::wdFriday}, DateTime::encodeTime(23, 30, 0), DateTime::encodeTime(23, 59, 59)), 10.0, 60);
    return pricing;
}

TPricingResult referenceCost(TSessionPricing &pricing, TDateTime start, TDateTime end)
{
    // A tariff that is not billable costs nothing, and the minimum and fee are skipped too.
    if (!pricing.Billable())
        return {};
    // Both ends are cut to whole seconds, so milliseconds never reach the walk.
    const Moment last = Moment::fromDateTime(end).wholeSecond();
    Moment cur = Moment::fromDateTime(start).wholeSecond();
    TPricingItem &defaultRule = pricing.DefaultPricing();
    // The default list starts at its first block on each call, then continues across pieces within
    // the call.
    defaultRule.BulkPricingItems().ResetCursor();
    PricingCharge sum;
    while (cur.isBefore(last)) {
        PricingCharge piece;
        // Where a window has time between cur and last, the default rule prices cur up to the
        // window's start, which is nothing when cur is already inside it. The window then prices
        // from where that rounding ended, up to its end on cur's day or to last.
        if (TDayPricingItem *window = pricing.DayPricing().FindDayItem(cur, last)) {
            piece = defaultRule.CalcSpan(cur, window->WindowStart(cur));
            piece += window->CalcSpan(cur.addMinutes(piece.Minutes), window->WindowEnd(cur, last));
        } else {
            // Without a window, the default prices up to the earlier of last and the end of cur's
            // day.
            piece = defaultRule.CalcSpan(cur, std::min(last, cur.lastMillisecondOfDay()));
        }
        sum += piece;
        // cur moves on by the charged, rounded minutes, so rounding can carry past the next
        // window's start or past midnight.
        cur = cur.addMinutes(piece.Minutes);
    }
    // The total is the larger of the minimum price and the cost plus the basic fee.
    return {int(sum.Minutes), sum.Cost, std::max(pricing.MinPrice(), sum.Cost + pricing.BasicFee())};
}

TPricingResult referenceCostForMinutes(TSessionPricing &pricing, qint64 minutes, TDateTime start)
{
    // The start is cut to its whole second first, so the minutes count from that second.
    const TDateTime from = Moment::fromDateTime(start).wholeSecond().toDateTime();
    return referenceCost(pricing, from, Moment::fromDateTime(from).addMinutes(minutes).toDateTime());
}

} // namespace Tariffs
