#include "tariff/TBulkPricingItems.h"

#include <algorithm>

TBulkPricingItems &TBulkPricingItems::operator=(const TBulkPricingItems &source)
{
    Assign(source);
    return *this;
}

void TBulkPricingItems::setBlockCursor(int value)
{
    m_BlockCursor = std::max(value, 0);
}

PricingCharge TBulkPricingItems::CalcMinutes(qint64 minutes)
{
    if (isEmpty())
        return {minutes, Currency()};
    if (!m_ContinueBlocks)
        ResetCursor();

    PricingCharge charge;
    qint64 remaining = minutes;
    for (; remaining > 0 && m_BlockCursor < Count(); ++m_BlockCursor) {
        // A block of 0 minutes is still charged its rate, and the walk goes on.
        const TBulkPricingItem &block = Items(m_BlockCursor);
        charge += {block.BlockTime(), block.BlockRate()};
        remaining -= block.BlockTime();
    }
    // Past the end of the list the last block repeats; the cursor stays past the end.
    if (remaining > 0)
        charge += Items(Count() - 1).CalcMinutes(remaining);
    return charge;
}
