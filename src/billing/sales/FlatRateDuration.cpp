/*
 * Brings flat-rate durations into normal form and turns a length in seconds into a priced sale
 * line. Normalised() carries minutes into hours and hours into days, and Seconds() totals the
 * parts. The line name shows the length as hours, minutes and seconds.
 */
#include "billing/sales/FlatRateDuration.h"

#include "billing/sales/TSales.h"

#include <algorithm>
#include <limits>

// Example: 0 days, 23 hours and 150 minutes give 25 hours, so the result is 1 day, 1 hour and 30
// minutes.
FlatRateDuration FlatRateDuration::Normalised() const
{
    // In 64 bits, so that a row with absurd numbers carries without overflowing; the days keep what
    // does not fit.
    const qint64 hours = qint64(Hours) + Minutes / 60;
    const qint64 days = qint64(Days) + hours / 24;
    FlatRateDuration result;
    result.Days = int(std::clamp<qint64>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    result.Hours = int(hours % 24);
    result.Minutes = Minutes % 60;
    return result;
}

int FlatRateDuration::Seconds() const
{
    const qint64 seconds = qint64(Days) * 86400 + qint64(Hours) * 3600 + qint64(Minutes) * 60;
    // The total is computed in 64 bits and then clamped, so the int never wraps.
    return int(std::clamp<qint64>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString FlatRateLineName(int lengthSeconds)
{
    // Negative lengths count as zero. For example, 3725 seconds gives "Flat: 01:02:05 h"; hours
    // above 99 take more digits, since the width is only a minimum.
    const qint64 seconds = std::max(lengthSeconds, 0);
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("Flat: ") + twoDigits(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':'
        + twoDigits(seconds % 60) + QStringLiteral(" h");
}

TSaleRec FlatRateSaleLine(int seconds, Currency price, Currency serverVatPercent, TDateTime now)
{
    TSaleRec line = SaleRecord(TWareType::wtAnother, -1, FlatRateLineName(seconds), 1, serverVatPercent, price);
    line.Date = now;
    line.PayType = TPayType::ptCredit;
    // The whole price is recorded as paid from credit.
    line.PayAmount = price;
    return line;
}
