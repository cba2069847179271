/*
 * Tests TSessionPricing's prices for whole sessions: CalcCost over intervals, CalcCostForMinutes
 * and CalcFirstMinuteCost. It checks agreement with the piece-by-piece referenceCost walk over
 * long spans, saturation on out-of-range input, Assign, Clear, and the free checks that read the
 * clock. A result holds the charged minutes, the cost of the time, and a total that is the larger
 * of the minimum price and the cost plus the basic fee. The tariffs come from the shared Tariffs
 * helpers plus four built here.
 */
#include "Tariffs.h"

#include "base/Clock.h"
#include "tariff/TSessionPricing.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Tariffs;

namespace {

TSessionPricing notBillable()
{
    TSessionPricing pricing = withMinimum();
    pricing.setBillable(false);
    return pricing;
}

TSessionPricing overnightWindow()
{
    TSessionPricing pricing = defaultTariff();
    // This adds a window from 22:00 to 06:00 on every day at 5.00 an hour over the 1.00-hourly
    // default. In both cases below, every hour is charged at 1.00.
    setHourly(addWindow(pricing, TWeekDays::all(), DateTime::encodeTime(22, 0, 0), DateTime::encodeTime(6, 0, 0)), 5.0, 60);
    return pricing;
}

TSessionPricing eveningBlocks()
{
    TSessionPricing pricing = defaultTariff();
    // Friday and Saturday evenings use a 30-minute block at 2.00, then quarters at 0.50, over the
    // 1.00-hourly default.
    setBlocks(addWindow(pricing, {TWeekDay::wdFriday, TWeekDay::wdSaturday}, DateTime::encodeTime(18, 0, 0), DateTime::encodeTime(22, 0, 0)),
              {{30, 2.0}, {15, 0.5}});
    return pricing;
}

TSessionPricing quarterBlocks()
{
    return blockList({{30, 2.0}, {15, 0.5}});
}

struct CostCase
{
    const char *what;
    std::function<TSessionPricing()> tariff;
    TDateTime start;
    TDateTime end;
    TPricingResult expected;
};

TEST(SessionPricing, CostsOfIntervals)
{
    // A day value of -1 moves friday() times back one day, to Thursday.
    const TDateTime thursday = -1;
    // Across midnight, Thursday 23:45 takes the 30-minute block at 2.00 to 00:15, and the next 30
    // minutes take two quarters at 0.50, for 3.00. Friday 18:00 to Saturday 19:00 with
    // eveningBlocks costs 32.00. That is 9.00 for the Friday window, 2.00 and 18.00 by the hour,
    // and 3.00 for Saturday's hour as its list starts again. From 17:00, overlappingWindows
    // charges 1.00 plus 10.00 to 19:00. To 21:00 the 20:00 window wins instead: three default
    // hours plus 2.00.
    const CostCase cases[] = {
        {"an hour begun costs the hour", defaultTariff, friday(10, 0), friday(10, 5), {60, money(1), money(1)}},
        {"", defaultTariff, friday(10, 0), friday(11, 0), {60, money(1), money(1)}},
        {"", defaultTariff, friday(10, 0), friday(11, 1), {120, money(2), money(2)}},
        {"by the minute", [] { return hourly(1.5, 1); }, friday(10, 0), friday(10, 1), {1, money(0.025), money(0.025)}},
        {"no step: neither rounded nor charged", [] { return hourly(1.0, 0); }, friday(10, 0), friday(10, 17), {17, {}, {}}},
        {"blocks", quarterBlocks, friday(10, 0), friday(10, 20), {30, money(2), money(2)}},
        {"", quarterBlocks, friday(10, 0), friday(10, 40), {45, money(2.5), money(2.5)}},
        {"the last block repeats", quarterBlocks, friday(10, 0), friday(11, 10), {75, money(3.5), money(3.5)}},
        {"the default blocks continue across midnight", quarterBlocks, thursday + friday(23, 45), friday(0, 45), {60, money(3), money(3)}},
        {"a window's blocks start again in every piece", eveningBlocks, friday(18, 0), fridayPlusDays(1, 19), {1500, money(32), money(32)}},
        {"cut at midnight, the next piece starts where the rounding ended", defaultTariff, thursday + friday(23, 30), friday(0, 30), {60, money(1), money(1)}},
        {"less than a second across a second's border", defaultTariff, friday(10, 0, 0, 900), friday(10, 0, 1, 100), {60, money(1), money(1)}},
        {"milliseconds are dropped", defaultTariff, friday(10, 0, 0, 100), friday(10, 0, 0, 900), {0, {}, {}}},
        {"empty: the greater of minimum and fee", withMinimum, friday(10, 0), friday(10, 0), {0, {}, money(2)}},
        {"", withMinimum, friday(11, 0), friday(10, 0), {0, {}, money(2)}},
        {"the minimum price", withMinimum, friday(10, 0), friday(10, 30), {60, money(1), money(2)}},
        {"the basic fee", withMinimum, friday(10, 0), friday(13, 0), {180, money(3), money(3.5)}},
        {"not billable", notBillable, friday(10, 0), friday(13, 0), {0, {}, {}}},
        {"a cleared tariff", [] { return TSessionPricing(); }, friday(10, 0), friday(11, 30), {90, {}, {}}},
        {"before and inside the Friday window", fridayEvening, friday(17, 0), friday(19, 0), {120, money(4), money(4)}},
        {"on Thursday", fridayEvening, thursday + friday(17, 0), thursday + friday(19, 0), {120, money(2), money(2)}},
        {"a window ending before its start", overnightWindow, friday(21, 0), fridayPlusDays(1, 1), {240, money(4), money(4)}},
        {"", overnightWindow, fridayPlusDays(1, 0), fridayPlusDays(1, 23), {1380, money(23), money(23)}},
        {"overlapping: the earlier in the list wins", overlappingWindows, friday(20, 30), friday(21, 30), {60, money(2), money(2)}},
        {"", overlappingWindows, friday(17, 0), friday(19, 0), {120, money(11), money(11)}},
        // The first window of the list serves from where it starts; before it the default rule.
        {"", overlappingWindows, friday(17, 0), friday(21, 0), {240, money(5), money(5)}},
        // The rounded default part reaches Saturday: the Friday window has no part left.
        {"a window ends on its own day", lateFridayWindow, friday(23, 0), fridayPlusDays(1, 2), {180, money(3), money(3)}},
    };
    // With withMinimum, half an hour rounds to an hour at 1.00, and 1.00 plus the 0.50 fee is
    // below the 2.00 minimum. Three hours give 3.00 plus 0.50. The milliseconds case is empty
    // because both ends drop to the same whole second, while 00.900 to 01.100 spans two seconds
    // and costs a started hour.
    for (const CostCase &c : cases) {
        TSessionPricing pricing = c.tariff();
        EXPECT_EQ(pricing.CalcCost(c.start, c.end), c.expected) << c.what << " from " << c.start << " to " << c.end;
    }
}

TEST(SessionPricing, CostForMinutesCountsFromTheStartsWholeSecond)
{
    TSessionPricing pricing = fridayEvening();
    // The start is taken from 17:00:00, so 17:00 to 18:00 costs 1.00 and the window hour costs
    // 3.00.
    EXPECT_EQ(pricing.CalcCostForMinutes(120, friday(17, 0, 0, 700)), (TPricingResult{120, money(4), money(4)}));
    // The first minute inside the window rounds up to its 60-minute step at 3.00.
    EXPECT_EQ(pricing.CalcFirstMinuteCost(friday(18, 30)), (TPricingResult{60, money(3), money(3)}));
    // A negative count gives an empty result.
    EXPECT_EQ(pricing.CalcCostForMinutes(-5, friday(18, 30)), TPricingResult{});
}

TEST(SessionPricing, LongIntervalsCostWhatThePieceByPieceWalkGives)
{
    const std::function<TSessionPricing()> tariffs[] = {
        defaultTariff,
        quarterBlocks,
        fridayEvening,
        eveningsAndWeekends,
        overlappingWindows,
        lateFridayWindow,
        [] {
            TSessionPricing pricing = eveningsAndWeekends();
            // A 97-minute step does not divide a day, so each midnight is crossed at a different
            // point of the rounding.
            setHourly(pricing.DefaultPricing(), 1.0, 97);
            return pricing;
        },
        [] {
            TSessionPricing pricing = eveningsAndWeekends();
            // 1439 is a day less a minute, so almost every rounded piece reaches into the next
            // day.
            setHourly(pricing.DefaultPricing(), 1.0, 1439);
            return pricing;
        },
        // Blocks longer than a day, and a list that takes many days to use up.
        [] { return blockList({{1500, 1.0}, {2000, 3.0}}); },
        [] {
            TSessionPricing pricing = fridayEvening();
            // This list has blocks longer than a day and a block of no time, so using it up takes
            // many days.
            setBlocks(pricing.DefaultPricing(), {{600, 1.0}, {900, 2.0}, {1200, 3.0}, {2000, 4.0}, {30, 5.0}, {0, 6.0}, {7000, 7.0}, {45, 0.25}});
            return pricing;
        },
    };
    // The starts are midnight, just before midnight with milliseconds, and early on the following
    // Monday.
    const TDateTime starts[] = {friday(0, 0), friday(23, 37, 12, 345), fridayPlusDays(3, 5, 59)};
    const double lengthsInDays[] = {1, 3.3, 8, 45.7, 400.1, 3000.9};
    for (std::size_t t = 0; t < std::size(tariffs); ++t) {
        TSessionPricing pricing = tariffs[t]();
        TSessionPricing reference = tariffs[t]();
        for (TDateTime start : starts) {
            for (double days : lengthsInDays) {
                EXPECT_EQ(pricing.CalcCost(start, start + days), referenceCost(reference, start, start + days))
                    << "tariff " << t << " from " << start << " for " << days << " days";
                // Both walks must also leave the continuing default list at the same block.
                EXPECT_EQ(pricing.DefaultPricing().BulkPricingItems().BlockCursor(), reference.DefaultPricing().BulkPricingItems().BlockCursor());
            }
        }
    }
}

TEST(SessionPricing, OutOfRangeValuesSaturateInsteadOfOverflowing)
{
    // A NaN start counts from the default moment and an infinite end from the last one. The
    // minutes stop at the largest int, while the cost still covers every hour.
    TSessionPricing pricing = defaultTariff();
    // From 1899-12-30 to the end of the year 9999: 2958466 days.
    EXPECT_EQ(pricing.CalcCost(std::nan(""), std::numeric_limits<double>::infinity()),
              (TPricingResult{std::numeric_limits<int>::max(), money(2958466.0 * 24), money(2958466.0 * 24)}));

    // With the hour rate and the fee both at the largest raw value, cost and total stay there
    // instead of wrapping. Friday 10:00 to Monday 00:00 is three days less 600 minutes.
    const Currency most = Currency::fromRaw(std::numeric_limits<qint64>::max());
    setHourly(pricing.DefaultPricing(), 0, 1);
    pricing.DefaultPricing().BasicPricingItem().setHourRate(most);
    pricing.setBasicFee(most);
    EXPECT_EQ(pricing.CalcCost(friday(10, 0), fridayPlusDays(3, 0)), (TPricingResult{3 * 1440 - 600, most, most}));
}

TEST(SessionPricing, AssignCopiesEverythingButTheClock)
{
    const ManualClock clock(friday(9, 0));
    TSessionPricing source = eveningsAndWeekends();
    source.setMinPrice(money(0.7));
    source.setBasicFee(money(0.3));
    source.setBillable(false);
    TSessionPricing copy(&clock);
    addWindow(copy, {TWeekDay::wdMonday}, 0, 0.5);
    // Before Assign, the copy has its own clock and a Monday window, which Assign must replace.
    copy.Assign(source);
    // The source is changed after Assign to show that the copy shares none of its windows.
    source.DayPricing().Items(0).BulkPricingItems().Items(0).setBlockRate(money(9));
    source.DayPricing().Delete(1);

    EXPECT_EQ(copy.clock(), &clock);
    EXPECT_FALSE(copy.Billable());
    EXPECT_EQ(copy.MinPrice(), money(0.7));
    EXPECT_EQ(copy.BasicFee(), money(0.3));
    // Billable is switched back on so the copy's cost can be compared with a fresh tariff built
    // the same way.
    copy.setBillable(true);
    TSessionPricing original = eveningsAndWeekends();
    original.setMinPrice(money(0.7));
    original.setBasicFee(money(0.3));
    EXPECT_EQ(copy.CalcCost(friday(9, 0), fridayPlusDays(2, 13)), original.CalcCost(friday(9, 0), fridayPlusDays(2, 13)));
    // Assign keeps the continuing role of the default list and the non-continuing role of the
    // windows.
    EXPECT_TRUE(copy.DefaultPricing().BulkPricingItems().ContinueBlocks());
    EXPECT_FALSE(copy.DayPricing().Items(0).BulkPricingItems().ContinueBlocks());
}

TEST(SessionPricing, ClearLeavesAFreeBillableTariff)
{
    TSessionPricing pricing = withMinimum();
    pricing.setBillable(false);
    // A window is added so that Clear has one to remove.
    pricing.DayPricing().Add();
    pricing.Clear();
    EXPECT_TRUE(pricing.Billable());
    EXPECT_TRUE(pricing.MinPrice().isZero());
    EXPECT_TRUE(pricing.BasicFee().isZero());
    EXPECT_EQ(pricing.DefaultPricing().PricingType(), TPricingType::ptBasic);
    EXPECT_EQ(pricing.DefaultPricing().BasicPricingItem().RoundEvery(), 0u);
    EXPECT_TRUE(pricing.DefaultPricing().BasicPricingItem().HourRate().isZero());
    EXPECT_TRUE(pricing.DayPricing().isEmpty());
    EXPECT_TRUE(pricing.IsFree());
}

TEST(SessionPricing, IsTimeFreeLooksAtTheSevenDaysFromTheClocksNow)
{
    // Free but for half an hour on Fridays, in steps of ten hours: the ten hours begun before the
    // window may carry the walk past it.
    ManualClock clock(friday(8, 0));
    TSessionPricing pricing(&clock);
    setHourly(pricing.DefaultPricing(), 0, 600);
    setHourly(addWindow(pricing, {TWeekDay::wdFriday}, DateTime::encodeTime(18, 0, 0), DateTime::encodeTime(18, 30, 0)), 6.0, 1);
    // At 08:00 the default's first 600-minute step ends exactly at 18:00, so the walk enters the
    // window and its half hour at 6.00 is charged.
    EXPECT_FALSE(pricing.IsTimeFree());
    clock.set(friday(9, 0));
    // From 09:00, the 540 minutes to 18:00 round up to 600 and carry the walk to 19:00, past the
    // window's end.
    EXPECT_TRUE(pricing.IsTimeFree());
    EXPECT_TRUE(pricing.IsFree());
    pricing.setMinPrice(money(0.5));
    // A minimum price changes only IsFree, not whether the time itself costs anything.
    EXPECT_TRUE(pricing.IsTimeFree());
    EXPECT_FALSE(pricing.IsFree());

    TSessionPricing withoutClock = notBillable();
    // Without a clock and not billable, the time counts as free, yet IsFree is false while the
    // minimum and fee remain set.
    EXPECT_TRUE(withoutClock.IsTimeFree());
    EXPECT_FALSE(withoutClock.IsFree());
}

} // namespace
