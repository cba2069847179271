#pragma once

#include "base/Currency.h"

#include <QtGlobal>

// What a rule charges for a stretch of time: the minutes it bills after its own rounding and their
// price. The building blocks of the tariff walk produce it; the minutes are counted wide because a
// rule may round a short stretch up to a very long step or block.
struct PricingCharge
{
    qint64 Minutes = 0;
    Currency Cost;

    // Adds minutes and cost; the cost stops at the ends of Currency's range instead of wrapping.
    PricingCharge &operator+=(const PricingCharge &other);
    bool operator==(const PricingCharge &) const = default;
};

// A + B that stops at the ends of Currency's range instead of wrapping.
Currency SaturatedSum(Currency a, Currency b);
