#pragma once

// Tariffs, times and a plain reference walk shared by the billing tests.

#include "base/Currency.h"
#include "base/DateTime.h"
#include "common/Money.h"
#include "tariff/TSessionPricing.h"

#include <initializer_list>
#include <ostream>

inline void PrintTo(const TPricingResult &result, std::ostream *out)
{
    *out << "{Minutes " << result.Minutes << ", Cost " << result.Cost.raw() << ", Total " << result.Total.raw() << '}';
}

inline void PrintTo(const PricingCharge &charge, std::ostream *out)
{
    *out << "{Minutes " << charge.Minutes << ", Cost " << charge.Cost.raw() << '}';
}

namespace Tariffs {

// Friday, 15 March 2024, at a time of day; negative days go back from there.
TDateTime friday(int hours, int minutes = 0, int seconds = 0, int msecs = 0);
TDateTime fridayPlusDays(int days, int hours, int minutes = 0);

struct Block
{
    int minutes;
    double rate;
};

void setHourly(TPricingItem &rule, double hourRate, quint32 roundEvery);
void setBlocks(TPricingItem &rule, std::initializer_list<Block> blocks);
TDayPricingItem &addWindow(TSessionPricing &pricing, TWeekDays days, TDateTime start, TDateTime end);

TSessionPricing hourly(double hourRate, quint32 roundEvery);
// The default document's tariff: 1.00 for every hour begun.
TSessionPricing defaultTariff();
TSessionPricing blockList(std::initializer_list<Block> blocks);
// 1.00 an hour begun; Fridays 18:00 to 22:00 3.00 an hour begun.
TSessionPricing fridayEvening();
// 1.20 an hour in quarters; weekday evenings 18:00 to 22:00 at 30 minutes for 1.00 then 15 for
// 0.40; weekends 10:00 to 14:00 2.00 an hour by the minute.
TSessionPricing eveningsAndWeekends();

// The default tariff with a basic fee of 0.50 and a minimum price of 2.00.
TSessionPricing withMinimum();
// 1.00 an hour begun; Fridays 20:00 to 22:00 at 2.00 and, later in the list, 18:00 to 23:00 at 10.00.
TSessionPricing overlappingWindows();
// 1.00 an hour begun; Fridays 23:30 to 23:59:59 10.00 an hour begun.
TSessionPricing lateFridayWindow();

// Algorithm 7 piece by piece through the public building blocks, without any shortcut.
TPricingResult referenceCost(TSessionPricing &pricing, TDateTime start, TDateTime end);
TPricingResult referenceCostForMinutes(TSessionPricing &pricing, qint64 minutes, TDateTime start);

} // namespace Tariffs
