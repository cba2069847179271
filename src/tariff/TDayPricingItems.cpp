#include "tariff/TDayPricingItems.h"

TDayPricingItem *TDayPricingItems::FindDayItem(Moment Cur, Moment EndTime)
{
    for (TDayPricingItem &item : *this) {
        if (item.Matches(Cur, EndTime))
            return &item;
    }
    return nullptr;
}
