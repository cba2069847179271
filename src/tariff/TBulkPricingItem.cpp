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

PricingCharge TBulkPricingItem::CalcMinutes(qint64 Minutes) const
{
    if (m_BlockTime == 0)
        return {Minutes, Currency()};
    const qint64 blocks = CeilDiv(Minutes, m_BlockTime);
    return {blocks * m_BlockTime, m_BlockRate.multipliedBy(blocks)};
}
