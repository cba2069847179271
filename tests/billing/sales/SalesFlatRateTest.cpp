/*
 * Checks how a flat-rate duration is normalised, how its sale line is named, and which fields the
 * booked sale line gets.
 */
#include "billing/sales/FlatRateDuration.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// Lets googletest print a FlatRateDuration in failure messages as days, hours and minutes.
inline void PrintTo(const FlatRateDuration &duration, std::ostream *out)
{
    *out << duration.Days << " d " << duration.Hours << " h " << duration.Minutes << " min";
}

namespace {

// Normalised carries excess units upward. 90 minutes become 1 h 30 min, and the 25 + 1 = 26 hours
// become 1 day 2 h, giving 1 d 2 h 30 min, or 26.5 × 3600 = 95400 seconds.
TEST(SalesFlatRate, ASavedDurationCarriesMinutesIntoHoursAndHoursIntoDays)
{
    struct Case
    {
        FlatRateDuration typed;
        FlatRateDuration saved;
        int seconds;
    };
    const Case cases[] = {
        {{0, 25, 90}, {1, 2, 30}, 95400},
        {{0, 1, 0}, {0, 1, 0}, 3600},
        {{2, 23, 60}, {3, 0, 0}, 259200},
        {{0, 0, 1500}, {1, 1, 0}, 90000},
    };
    for (const Case &c : cases) {
        const FlatRateDuration saved = c.typed.Normalised();
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(saved.Seconds(), c.seconds);
    }
}

// Hours are not folded into days and are padded to at least two digits, so 432000 seconds shows as
// 120 hours.
TEST(SalesFlatRate, TheLineIsNamedByHoursMinutesAndSecondsWithAsManyHourDigitsAsNeeded)
{
    struct Case
    {
        int seconds;
        const char16_t *name;
    };
    const Case cases[] = {
        {86400, u"Flat: 24:00:00 h"},
        {432000, u"Flat: 120:00:00 h"},
        {95400, u"Flat: 26:30:00 h"},
        {3661, u"Flat: 01:01:01 h"},
        {0, u"Flat: 00:00:00 h"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FlatRateLineName(c.seconds), QString::fromUtf16(c.name));
}

// The first currency argument becomes both Amount and PayAmount, and the second becomes
// PercentVAT. The line has WareID -1, quantity 1 and the given date.
TEST(SalesFlatRate, TheBookedLineIsAnOtherItemPaidFromCreditAtTheServersVat)
{
    const TSaleRec line = FlatRateSaleLine(86400, Currency::fromUnits(5), Currency::fromUnits(19), 46083.5);

    EXPECT_EQ(line.WareName.text(), u"Flat: 24:00:00 h"_s);
    EXPECT_EQ(line.WareType.value(), TWareType::wtAnother);
    EXPECT_EQ(line.PayType.value(), TPayType::ptCredit);
    EXPECT_EQ(int(line.WareID), -1);
    EXPECT_EQ(int(line.Quantity), 1);
    EXPECT_EQ(line.PercentVAT.get(), Currency::fromUnits(19));
    EXPECT_EQ(line.Amount.get(), Currency::fromUnits(5));
    EXPECT_EQ(line.PayAmount.get(), Currency::fromUnits(5));
    EXPECT_EQ(line.Date.get(), 46083.5);
}

} // namespace
