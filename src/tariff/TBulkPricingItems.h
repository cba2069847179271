#pragma once

#include "base/OwnedCollection.h"
#include "tariff/PricingCharge.h"
#include "tariff/TBulkPricingItem.h"

// An ordered list of time blocks: each block is charged once in turn, and the last one repeats for
// whatever time is left. BlockCursor is the next block to charge. A list that continues its blocks
// (the tariff's default rule) carries the cursor from one piece of an interval to the next; any
// other list (a window's rule) starts again at its first block with every piece.
class TBulkPricingItems final : public TOwnedCollection<TBulkPricingItem>
{
public:
    // Whether the list continues is its role, fixed when its owner creates it: Assign() and
    // assignment copy the blocks only, so that a window copied from the default rule still starts
    // its blocks afresh.
    explicit TBulkPricingItems(bool continueBlocks = false) : m_ContinueBlocks(continueBlocks) {}
    TBulkPricingItems(const TBulkPricingItems &) = default;
    TBulkPricingItems &operator=(const TBulkPricingItems &source);
    ~TBulkPricingItems() override = default;

    bool ContinueBlocks() const { return m_ContinueBlocks; }
    int BlockCursor() const { return m_BlockCursor; }
    // A negative cursor is taken as 0; one past the last block means the last block repeats.
    void setBlockCursor(int value);
    void ResetCursor() { m_BlockCursor = 0; }

    // Charges the blocks from the cursor on, moving it past every block begun. An empty list
    // charges nothing for the minutes.
    PricingCharge CalcMinutes(qint64 minutes);

private:
    bool m_ContinueBlocks = false;
    int m_BlockCursor = 0;
};
