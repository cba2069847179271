#include "tariff/TDayPricingItems.h"

// Returns the first matching window as a pointer into the list, or null.
TDayPricingItem *TDayPricingItems::FindDayItem(Moment cur, Moment endTime)
{
    for (TDayPricingItem &item : *this) {
        if (item.Matches(cur, endTime))
            return &item;
    }
    return nullptr;
}
