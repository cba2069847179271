// Tariff engine costs. Run: build/bench/tariff_bench
// CalcCost grows with the days until the walk repeats itself (a week or two), then stays flat: thirty
// days should cost little more than ten. CalcMinutesForAmount should stay within a few hundred
// microseconds for any amount, up to the largest Currency.

#include "base/Clock.h"
#include "tariff/TSessionPricing.h"

#include <QDate>

#include <benchmark/benchmark.h>

#include <limits>

namespace {

// Friday, 15 March 2024, 16:10:30.
const TDateTime Start = DateTime::fromDate(QDate(2024, 3, 15)) + DateTime::encodeTime(16, 10, 30);

void setBlocks(TPricingItem &rule, std::initializer_list<std::pair<int, double>> blocks)
{
    rule.setPricingType(TPricingType::ptBulk);
    for (const auto &[minutes, rate] : blocks) {
        TBulkPricingItem &block = rule.BulkPricingItems().Add();
        block.setBlockTime(minutes);
        block.setBlockRate(Currency::fromDouble(rate));
    }
}

TDayPricingItem &addWindow(TSessionPricing &pricing, TWeekDays days, int fromHour, int toHour)
{
    TDayPricingItem &window = pricing.DayPricing().Add();
    window.setWeekDays(days);
    window.setStartTime(DateTime::encodeTime(fromHour, 0, 0));
    window.setEndTime(DateTime::encodeTime(toHour, 0, 0));
    return window;
}

// A block list by default (an hour for 1.50, then quarters for 0.40), weekday evenings at 1.20 an
// hour in quarters, weekend mornings in half-hour blocks of 0.90.
TSessionPricing benchTariff(const Clock &clock)
{
    using enum TWeekDay;
    TSessionPricing pricing(&clock);
    setBlocks(pricing.DefaultPricing(), {{60, 1.5}, {15, 0.4}});
    TDayPricingItem &evenings = addWindow(pricing, {wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday}, 18, 22);
    evenings.BasicPricingItem().setHourRate(Currency::fromDouble(1.2));
    evenings.BasicPricingItem().setRoundEvery(15);
    setBlocks(addWindow(pricing, {wdSaturday, wdSunday}, 9, 13), {{30, 0.9}});
    return pricing;
}

void CalcCostOverDays(benchmark::State &state)
{
    const ManualClock clock(Start);
    TSessionPricing pricing = benchTariff(clock);
    const double days = static_cast<double>(state.range(0)) / 24;
    for (auto _ : state)
        benchmark::DoNotOptimize(pricing.CalcCost(Start, Start + days));
}
// Hours: one hour, one day, thirty days.
BENCHMARK(CalcCostOverDays)->Arg(1)->Arg(24)->Arg(30 * 24)->Unit(benchmark::kMicrosecond);

void CalcMinutesForAmount(benchmark::State &state)
{
    const ManualClock clock(Start);
    TSessionPricing pricing = benchTariff(clock);
    const Currency amount = Currency::fromRaw(state.range(0));
    int minutes = 0;
    for (auto _ : state) {
        minutes = pricing.CalcMinutesForAmount(Start, amount).Minutes;
        benchmark::DoNotOptimize(minutes);
    }
    state.counters["minutes"] = minutes;
}
// About a year's worth (some 525,000 minutes), and the largest Currency.
BENCHMARK(CalcMinutesForAmount)->Arg(14'000 * Currency::Scale)->Arg(std::numeric_limits<qint64>::max())->Unit(benchmark::kMicrosecond);

} // namespace
