/*
 * Copies a program price's file name, billable flag and price.
 */
#include "tariff/TAppPricingItem.h"

void TAppPricingItem::Assign(const TAppPricingItem &source)
{
    m_FileName = source.m_FileName;
    m_Billable = source.m_Billable;
    m_OncePrice = source.m_OncePrice;
}
