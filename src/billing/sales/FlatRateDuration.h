#pragma once

#include "base/Currency.h"
#include "data/DataRecords.h"

#include <QString>

// The length of a flat rate as its row keeps it: days, hours and minutes.
struct FlatRateDuration
{
    int Days = 0;
    int Hours = 0;
    int Minutes = 0;

    // Carries whole hours out of the minutes and whole days out of the hours, as a flat rate is
    // saved: 0 d 25 h 90 min becomes 1 d 2 h 30 min.
    FlatRateDuration Normalised() const;
    // The length in seconds; beyond the Integer range it is that range's largest value.
    int Seconds() const;

    bool operator==(const FlatRateDuration &) const = default;
};

// The name of the sale line of a booked flat rate: "Flat: 24:00:00 h", the hours with as many
// digits as they need.
QString FlatRateLineName(int lengthSeconds);

// The line a booked flat rate is sold into its session with: paid from credit at the server's VAT,
// at now.
TSaleRec FlatRateSaleLine(int seconds, Currency price, Currency serverVatPercent, TDateTime now);
