/*
 * Copies every program price, the fallback price and both flags from another pricing.
 */
#include "tariff/TAppPricing.h"

void TAppPricing::Assign(const TAppPricing &source)
{
    m_Items.Assign(source.m_Items);
    m_DefaultItem.Assign(source.m_DefaultItem);
    m_NeedConfirmation = source.m_NeedConfirmation;
    m_Billable = source.m_Billable;
}
