#pragma once

// Amounts as the tests write them, and printed readably in failure messages.

#include "base/Currency.h"

#include <ostream>

inline Currency money(double amount)
{
    return Currency::fromDouble(amount);
}

inline void PrintTo(const Currency &amount, std::ostream *out)
{
    *out << amount.toDouble() << " (raw " << amount.raw() << ')';
}
