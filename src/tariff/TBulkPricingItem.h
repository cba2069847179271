#pragma once

#include "base/Currency.h"
#include "base/OwnedCollection.h"
#include "tariff/PricingCharge.h"

// One time block of a block list: BlockTime minutes for BlockRate, charged whole once begun.
class TBulkPricingItem final : public TCollectionItem<TBulkPricingItem>
{
public:
    // Minutes. A negative time is kept as 0: a block that went backwards in time would stop the
    // walk through an interval from ever reaching its end.
    int BlockTime() const { return m_BlockTime; }
    void setBlockTime(int value);
    // The price of the whole block.
    Currency BlockRate() const { return m_BlockRate; }
    void setBlockRate(Currency value) { m_BlockRate = value; }

    void Assign(const TBulkPricingItem &source);

    // The block applied as often as the minutes need; a block of 0 minutes charges nothing.
    PricingCharge CalcMinutes(qint64 minutes) const;

private:
    int m_BlockTime = 0;
    Currency m_BlockRate;
};
