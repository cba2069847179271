#pragma once

#include "base/Currency.h"
#include "profiles/ProfileTypes.h"

#include <QString>

#include <optional>

class QLocale;

// Money and times of day as configuration documents and the editors show them: in the regional
// format of a locale, so that a café's documents read like the rest of its console.
namespace RegionalFormat {

// The shortest form of the amount with the locale's decimal separator and no grouping: "0,5" under
// a decimal comma, "0.5" under a decimal point, "12" for twelve units; at most four decimals.
// Currency::parse(text, locale) reads it back.
QString moneyText(Currency amount, const QLocale &locale);

// The time of day in the locale's long time format without a time zone, which means nothing for a
// time of day: "18:05:00", or "6:05:00 PM" under a 12-hour clock.
QString timeText(TTime time, const QLocale &locale);
// A time in the locale's long or short format; a 12-hour locale also takes the 24-hour form, as
// people type it. Nothing for any other text.
std::optional<TTime> parseTime(QStringView text, const QLocale &locale);

} // namespace RegionalFormat
