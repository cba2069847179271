#pragma once

#include "base/Currency.h"

// What a stretch of prepaid time costs, as the cash desk shows it before selling the time: the
// tact minutes and the price, and whether the tariff charges anything at all.
struct TCostInfo1
{
    int Minutes = 0;
    Currency Cost;
    Currency Total;
    bool IsFree = false;
    bool IsTimeFree = false;
    Currency FirstMinuteCost;
};
