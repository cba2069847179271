#pragma once

#include <QtGlobal>

// Value / Divisor rounded up, for a positive divisor and a value of either sign.
constexpr qint64 CeilDiv(qint64 value, qint64 divisor)
{
    return value / divisor + (value % divisor > 0 ? 1 : 0);
}
