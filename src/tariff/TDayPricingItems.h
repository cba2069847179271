#pragma once

#include "base/OwnedCollection.h"
#include "tariff/Moment.h"
#include "tariff/TDayPricingItem.h"

// The windows of a tariff; list order is priority order.
class TDayPricingItems final : public TOwnedCollection<TDayPricingItem>
{
public:
    // The first window in list order that serves the walk at Cur (TDayPricingItem::Matches), or
    // none.
    TDayPricingItem *FindDayItem(Moment cur, Moment endTime);
};
