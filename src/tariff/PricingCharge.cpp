#include "tariff/PricingCharge.h"

PricingCharge &PricingCharge::operator+=(const PricingCharge &other)
{
    Minutes += other.Minutes;
    Cost = SaturatedSum(Cost, other.Cost);
    return *this;
}

Currency SaturatedSum(Currency a, Currency b)
{
    // Two 64-bit integers add exactly in the 64-bit mantissa of long double; fromRawRounded clamps.
    return Currency::fromRawRounded(static_cast<long double>(a.raw()) + static_cast<long double>(b.raw()));
}
