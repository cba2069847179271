/*
 * A single time block keeps its length non-negative, copies itself, and charges as many whole
 * blocks as the minutes need.
 */
#include "tariff/TBulkPricingItem.h"

#include "tariff/CeilDiv.h"

#include <algorithm>

void TBulkPricingItem::setBlockTime(int value)
{
    m_BlockTime = std::max(value, 0);
}

void TBulkPricingItem::Assign(const TBulkPricingItem &source)
{
    m_BlockTime = source.m_BlockTime;
    m_BlockRate = source.m_BlockRate;
}

PricingCharge TBulkPricingItem::CalcMinutes(qint64 minutes) const
{
    // The block time is checked before it is used as a divisor.
    if (m_BlockTime == 0)
        return {minutes, Currency()};
    // For example, 25 minutes with 10-minute blocks give 3 blocks, billing 30 minutes at three
    // times the block rate.
    const qint64 blocks = CeilDiv(minutes, m_BlockTime);
    return {blocks * m_BlockTime, m_BlockRate.multipliedBy(blocks)};
}
