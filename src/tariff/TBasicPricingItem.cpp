/*
 * Hourly pricing rounds the minutes up to whole steps, then prices them at the hour rate.
 */
#include "tariff/TBasicPricingItem.h"

#include "tariff/CeilDiv.h"

void TBasicPricingItem::Assign(const TBasicPricingItem &source)
{
    m_HourRate = source.m_HourRate;
    m_RoundEvery = source.m_RoundEvery;
}

PricingCharge TBasicPricingItem::CalcMinutes(qint64 minutes) const
{
    // With a step of 0 the minutes pass unchanged and cost a default Currency, so the time is
    // free.
    if (m_RoundEvery == 0)
        return {minutes, Currency()};
    const qint64 step = m_RoundEvery;
    // With CeilDiv rounding up, 61 minutes at a step of 15 bill 75 minutes, priced at the hour
    // rate times 75 over 60.
    const qint64 billed = CeilDiv(minutes, step) * step;
    return {billed, m_HourRate.mulDiv(billed, 60)};
}
