#pragma once

#include "base/Enums.h"
#include "tariff/Moment.h"
#include "tariff/PricingCharge.h"
#include "tariff/TBasicPricingItem.h"
#include "tariff/TBulkPricingItems.h"

// A pricing rule: an hourly rate or a block list, as PricingType chooses.
class TPricingItem
{
public:
    // continueBlocks: whether the block list carries its cursor across pieces (the default rule of
    // a tariff does, windows do not).
    explicit TPricingItem(bool continueBlocks = false) : m_BulkPricingItems(continueBlocks) {}

    TBasicPricingItem &BasicPricingItem() { return m_BasicPricingItem; }
    const TBasicPricingItem &BasicPricingItem() const { return m_BasicPricingItem; }
    TBulkPricingItems &BulkPricingItems() { return m_BulkPricingItems; }
    const TBulkPricingItems &BulkPricingItems() const { return m_BulkPricingItems; }
    TPricingType PricingType() const { return m_PricingType; }
    void setPricingType(TPricingType value) { m_PricingType = value; }

    void Assign(const TPricingItem &source);
    // An hourly rule of rate 0 without rounding and without blocks: it charges nothing.
    void Clear();

    // The chosen part's charge for a number of minutes.
    PricingCharge CalcMinutes(qint64 minutes);
    // The charge for the time from FromTime to ToTime: its whole seconds rounded up to minutes, and
    // at least one minute for any time of more than a millisecond.
    PricingCharge CalcSpan(Moment fromTime, Moment toTime);

private:
    TBasicPricingItem m_BasicPricingItem;
    TBulkPricingItems m_BulkPricingItems;
    TPricingType m_PricingType = TPricingType::ptBasic;
};
