#pragma once

#include "base/Currency.h"

// The result of every tariff calculation.
struct TPricingResult
{
    // The charged minutes after all rounding (the tact minutes, `TactDuration` of a finished
    // session). A count beyond the Integer range is given as its largest value.
    int Minutes = 0;
    // The price of those minutes, before the basic fee and the minimum price.
    Currency Cost;
    // What the customer pays: the greater of MinPrice and Cost + BasicFee.
    Currency Total;

    bool operator==(const TPricingResult &) const = default;
};
