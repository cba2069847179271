/*
 * Tests CalcMinutesForAmount, which finds how many minutes from a start a given amount pays for.
 * Fixed cases cover edges such as minimum prices and free windows. A brute-force table over the
 * first 2000 minutes checks amounts around every reachable total. A tariff whose cost falls as
 * time grows shows that the search keeps to its doubling and halving steps. Two further tests
 * check very large amounts, which end at MaxMinutesForAmount. Each pricing under test gets a
 * ManualClock set at the start.
 */
#include "Tariffs.h"

#include "base/Clock.h"
#include "tariff/TSessionPricing.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <vector>

using namespace Tariffs;

namespace {

// The 2000-minute horizon from this start crosses the Friday evening windows and reaches into
// Saturday.
const TDateTime Start = friday(16, 10, 30);

// Free from 18:00 to 22:00 on Fridays, 1.00 an hour in quarters otherwise.
TSessionPricing freeFridayEvening()
{
    TSessionPricing pricing = hourly(1.0, 15);
    // A zero hour rate with a 60-minute step makes the Friday window free.
    setHourly(addWindow(pricing, {TWeekDay::wdFriday}, DateTime::encodeTime(18, 0, 0), DateTime::encodeTime(22, 0, 0)), 0, 60);
    return pricing;
}

// 2.00 an hour by the minute with a minimum price of 1.00: the first 30 minutes cost the minimum.
TSessionPricing minimumByTheMinute()
{
    TSessionPricing pricing = hourly(2.0, 1);
    pricing.setMinPrice(money(1.0));
    return pricing;
}

struct AmountCase
{
    const char *what;
    std::function<TSessionPricing()> tariff;
    TDateTime start;
    Currency amount;
    // The expected result is compared whole: minutes, cost of the time, and total.
    TPricingResult expected;
};

TEST(MinutesForAmount, BuysTheMostMinutesTheAmountCovers)
{
    // At 1.00 an hour by the hour, 2.50 buys 120 minutes, since 180 would cost 3.00. With
    // withMinimum, 1.90 buys no minutes, yet the result still carries the 2.00 minimum as its
    // total. From Friday 17:00 with the free evening, 1.00 pays the hour to 18:00 and the free
    // window runs to 22:00, giving 300 minutes.
    const AmountCase cases[] = {
        {"", defaultTariff, friday(10, 0), money(2.5), {120, money(2), money(2)}},
        {"an amount equal to a total", defaultTariff, friday(10, 0), money(2.0), {120, money(2), money(2)}},
        {"less than the first minute", defaultTariff, friday(10, 0), money(0.5), {0, {}, {}}},
        {"", withMinimum, friday(10, 0), money(1.9), {0, {}, money(2)}},
        {"the minimum price covers a stretch", minimumByTheMinute, friday(10, 0), money(1.0), {30, money(1), money(1)}},
        {"a free window is used to its end", freeFridayEvening, friday(17, 0), money(1.0), {300, money(1), money(1)}},
        {"a free tariff", [] { return TSessionPricing(); }, friday(10, 0), money(5), {}},
        {"not billable", [] {
             TSessionPricing pricing = withMinimum();
             pricing.setBillable(false);
             return pricing;
         },
         friday(10, 0), money(5), {}},
    };
    for (const AmountCase &c : cases) {
        const ManualClock clock(c.start);
        TSessionPricing pricing = c.tariff();
        pricing.setClock(&clock);
        EXPECT_EQ(pricing.CalcMinutesForAmount(c.start, c.amount), c.expected) << c.what << ", amount " << c.amount.raw();
    }
}

TEST(MinutesForAmount, AgreesWithAMinuteByMinuteSearchOnSmallAmounts)
{
    const std::function<TSessionPricing()> tariffs[] = {
        defaultTariff, [] { return hourly(1.5, 1); }, [] { return blockList({{30, 2.0}, {15, 0.5}}); },
        fridayEvening, eveningsAndWeekends, withMinimum, minimumByTheMinute, freeFridayEvening, lateFridayWindow,
    };
    // Horizon is the number of minutes the brute-force table covers for each tariff.
    constexpr int Horizon = 2000;
    const ManualClock clock(Start);
    for (std::size_t t = 0; t < std::size(tariffs); ++t) {
        TSessionPricing reference = tariffs[t]();
        std::vector<TPricingResult> byMinutes;
        std::set<qint64> amounts;
        for (int minutes = 0; minutes <= Horizon; ++minutes) {
            byMinutes.push_back(referenceCostForMinutes(reference, minutes, Start));
            const qint64 total = byMinutes.back().Total.raw();
            // Amounts one raw unit below, at and above each reachable total probe both sides of
            // every price step.
            amounts.insert({total - 1, total, total + 1});
        }

        TSessionPricing pricing = tariffs[t]();
        pricing.setClock(&clock);
        for (qint64 raw : amounts) {
            const Currency amount = Currency::fromRaw(raw);
            // The set is ordered, so once an amount reaches the horizon's total, every later
            // amount lies beyond the table and the loop stops.
            if (amount >= byMinutes.back().Total)
                break;
            // The last count whose total fits is taken, not the first, because rounded steps give
            // many counts the same total. If even zero minutes cost more than the amount, as with
            // a minimum price, the zero-minute result is expected.
            int most = 0;
            for (int minutes = 0; minutes <= Horizon; ++minutes) {
                if (byMinutes[std::size_t(minutes)].Total <= amount)
                    most = minutes;
            }
            EXPECT_EQ(pricing.CalcMinutesForAmount(Start, amount), byMinutes[std::size_t(most)]) << "tariff " << t << ", amount " << raw;
        }
    }
}

// The doubling and halving of the search over the plain walk, with a total equal to the amount
// counted as covered.
TPricingResult doublingAndHalving(TSessionPricing &pricing, TDateTime start, Currency amount)
{
    qint64 low = 0;
    qint64 minutes = 1;
    // The loop stops when minutes falls back onto the last count that fitted. If totals fit up to
    // 5 minutes, it tries 1, 2, 4 (fit), 8, 6 (fail), 5 (fit), then 10, 7, 6 (fail), and stops at
    // 5.
    while (minutes != low) {
        if (referenceCostForMinutes(pricing, minutes, start).Total <= amount) {
            low = minutes;
            minutes *= 2;
        } else {
            minutes = (minutes + low) / 2;
        }
    }
    // The full result for the count found is returned, so minutes, cost and total can all be
    // compared.
    return referenceCostForMinutes(pricing, minutes, start);
}

TEST(MinutesForAmount, WhereMoreTimeCanCostLessTheSearchStillDoublesAndHalves)
{
    // From 17:00, two hours reach only the expensive window (11.00), four hours reach the cheap
    // one that comes first in the list (5.00).
    TSessionPricing reference = overlappingWindows();
    const TDateTime start = friday(17, 0);
    // This asserts the premise of the test: the totals here are not monotone in the minutes.
    ASSERT_GT(referenceCostForMinutes(reference, 120, start).Total, referenceCostForMinutes(reference, 240, start).Total);

    const ManualClock clock(start);
    TSessionPricing pricing = overlappingWindows();
    pricing.setClock(&clock);
    // From 17:00, counts 1 to 32 cost 1.00 and 64 costs 11.00. The halving then settles at 60
    // without trying four hours, so 6.00 buys 60 minutes although 240 would cost only 5.00.
    EXPECT_EQ(pricing.CalcMinutesForAmount(start, money(6)), (TPricingResult{60, money(1), money(1)}));
    for (int cents = 0; cents <= 3000; cents += 25) {
        const Currency amount = money(cents / 100.0);
        EXPECT_EQ(pricing.CalcMinutesForAmount(start, amount), doublingAndHalving(reference, start, amount)) << cents;
    }
}

TEST(MinutesForAmount, AYearOfMinutesIsTheLastCountTheAmountCovers)
{
    const ManualClock clock(Start);
    TSessionPricing pricing = eveningsAndWeekends();
    pricing.setClock(&clock);
    const Currency amount = money(12345.67);
    const TPricingResult result = pricing.CalcMinutesForAmount(Start, amount);
    // This is far past the 2000-minute table, so the result is checked against the plain walk, at
    // its own count and at one minute more.
    EXPECT_GT(result.Minutes, 300'000);

    // The result's own count may be rounded up; the count searched for lies just below it.
    TSessionPricing reference = eveningsAndWeekends();
    EXPECT_EQ(result, referenceCostForMinutes(reference, result.Minutes, Start));
    EXPECT_LE(result.Total, amount);
    // One more minute already costs more than the amount, so the result lies at the edge of what
    // the amount covers.
    EXPECT_GT(referenceCostForMinutes(reference, result.Minutes + 1, Start).Total, amount);
}

TEST(MinutesForAmount, StopsAtTheLargestIntegerCount)
{
    const ManualClock clock(Start);
    const Currency most = Currency::fromRaw(std::numeric_limits<qint64>::max());
    constexpr int Bound = TSessionPricing::MaxMinutesForAmount;
    // An hour rate of 0.0001 is one raw unit an hour, so even the largest raw amount is not used
    // up before the bound.
    TSessionPricing tiny = hourly(0.0001, 1);
    tiny.setClock(&clock);
    EXPECT_EQ(tiny.CalcMinutesForAmount(Start, most), tiny.CalcCostForMinutes(Bound, Start));
    // The bound in minutes costs one raw unit for each whole hour, which is Bound / 60 raw units.
    EXPECT_EQ(tiny.CalcMinutesForAmount(Start, most), (TPricingResult{Bound, Currency::fromRaw(Bound / 60), Currency::fromRaw(Bound / 60)}));

    // The first hour costs, then time is free for ever.
    TSessionPricing firstHour = blockList({{60, 1.0}, {60, 0}});
    firstHour.setClock(&clock);
    // The first hour costs, so time is not free. After it, nothing more is charged, so 2.00
    // carries the search to the bound for 1.00.
    EXPECT_FALSE(firstHour.IsTimeFree());
    EXPECT_EQ(firstHour.CalcMinutesForAmount(Start, money(2)), (TPricingResult{Bound, money(1), money(1)}));
}

} // namespace
