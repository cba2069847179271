#pragma once

#include "tariff/TAppPricingItem.h"

// Prices for starting programs on a station: one per listed program, DefaultItem for any other.
// The console keeps and sends them to the stations; it computes nothing with them.
class TAppPricing final
{
public:
    TAppPricingItems &Items() { return m_Items; }
    const TAppPricingItems &Items() const { return m_Items; }
    TAppPricingItem &DefaultItem() { return m_DefaultItem; }
    const TAppPricingItem &DefaultItem() const { return m_DefaultItem; }
    bool NeedConfirmation() const { return m_NeedConfirmation; }
    void setNeedConfirmation(bool value) { m_NeedConfirmation = value; }
    bool Billable() const { return m_Billable; }
    void setBillable(bool value) { m_Billable = value; }

    void Assign(const TAppPricing &source);

private:
    TAppPricingItems m_Items;
    TAppPricingItem m_DefaultItem;
    bool m_NeedConfirmation = false;
    bool m_Billable = false;
};
