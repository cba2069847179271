/*
 * Tests the single pricing rules a session tariff is built from. These are the hourly rule that
 * rounds time up to steps, a single repeated block, and a list of blocks. It also checks the
 * cursor a continuing list keeps between calls, and what Assign and copy-assignment carry over.
 * Finally it checks how CalcSpan counts minutes between two moments.
 */
#include "tariff/TBasicPricingItem.h"
#include "tariff/TBulkPricingItems.h"
#include "tariff/TPricingItem.h"
#include "Tariffs.h"

#include "common/QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Tariffs;

namespace {

struct BasicCase
{
    qint64 hourRateRaw;
    quint32 roundEvery;
    qint64 minutes;
    PricingCharge expected;
};

TEST(BasicPricingItem, RoundsUpToStepsAndPricesTheRoundedMinutes)
{
    // The charge is the rounded minutes times the hour rate over 60, in raw units where 10000 is
    // 1.00. So 61 minutes at step 60 become 120 and cost 2.00, and 15000 raw an hour by the minute
    // is 250 raw.
    const BasicCase cases[] = {
        {10000, 60, 5, {60, money(1.0)}},
        {10000, 60, 60, {60, money(1.0)}},
        {10000, 60, 61, {120, money(2.0)}},
        {10000, 60, 0, {0, {}}},
        {15000, 1, 1, {1, Currency::fromRaw(250)}},
        // 150 / 60 is 2.5 raw units: ties go to the even unit.
        {150, 1, 1, {1, Currency::fromRaw(2)}},
        {90, 1, 1, {1, Currency::fromRaw(2)}},
        // Without a step the time is neither rounded nor charged.
        {10000, 0, 17, {17, {}}},
    };
    for (const BasicCase &c : cases) {
        TBasicPricingItem rule;
        rule.setHourRate(Currency::fromRaw(c.hourRateRaw));
        rule.setRoundEvery(c.roundEvery);
        EXPECT_EQ(rule.CalcMinutes(c.minutes), c.expected) << c.hourRateRaw << " per hour, step " << c.roundEvery << ", " << c.minutes << " min";
    }
}

TEST(BulkPricingItem, RepeatsTheBlockAndANegativeTimeIsNone)
{
    TBulkPricingItem block;
    block.setBlockTime(30);
    block.setBlockRate(money(2.0));
    // 70 minutes take three 30-minute blocks, so 90 minutes are charged at 6.00.
    EXPECT_EQ(block.CalcMinutes(70), (PricingCharge{90, money(6.0)}));
    EXPECT_EQ(block.CalcMinutes(0), (PricingCharge{0, {}}));

    // A negative block time is stored as 0, and a block of no time then lets the minutes pass
    // uncharged.
    block.setBlockTime(-10);
    EXPECT_EQ(block.BlockTime(), 0);
    EXPECT_EQ(block.CalcMinutes(25), (PricingCharge{25, {}}));
}

struct ListCase
{
    std::initializer_list<Block> blocks;
    qint64 minutes;
    PricingCharge expected;
};

TEST(BulkPricingItems, ChargesEachBlockOnceThenRepeatsTheLast)
{
    // With a zero-length block last, 50 minutes take the 30 and 15 blocks at 2.50, then that
    // block's 1.00. The 5 minutes left are counted but not charged, giving 50 minutes at 3.50. An
    // empty list passes the time for free.
    const ListCase cases[] = {
        {{{30, 2.0}, {15, 0.5}}, 20, {30, money(2.0)}},
        {{{30, 2.0}, {15, 0.5}}, 40, {45, money(2.5)}},
        // The 15-minute block repeats twice for the 25 minutes left.
        {{{30, 2.0}, {15, 0.5}}, 70, {75, money(3.5)}},
        // A block of no time is charged its rate and the walk goes on.
        {{{30, 2.0}, {0, 1.0}, {15, 0.5}}, 40, {45, money(3.5)}},
        {{{30, 2.0}, {15, 0.5}, {0, 1.0}}, 50, {50, money(3.5)}},
        {{}, 40, {40, {}}},
    };
    for (const ListCase &c : cases) {
        TPricingItem rule;
        setBlocks(rule, c.blocks);
        EXPECT_EQ(rule.CalcMinutes(c.minutes), c.expected) << c.minutes << " min over " << c.blocks.size() << " blocks";
        // A second call on the same rule gives the same charge, because a list that does not
        // continue starts again at its first block.
        EXPECT_EQ(rule.CalcMinutes(c.minutes), c.expected) << "a window's list starts again every time";
    }
}

TEST(BulkPricingItems, AContinuingListCarriesItsCursorUntilReset)
{
    // This list keeps its block position from one call to the next.
    TPricingItem rule(/*continueBlocks=*/true);
    setBlocks(rule, {{30, 2.0}, {15, 0.5}});
    EXPECT_EQ(rule.CalcMinutes(20), (PricingCharge{30, money(2.0)}));
    EXPECT_EQ(rule.BulkPricingItems().BlockCursor(), 1);
    // With the cursor at 1, another 20 minutes take the 15-minute block twice, for 30 minutes at
    // 1.00. The cursor then stands past the list, and later minutes keep charging its last block.
    EXPECT_EQ(rule.CalcMinutes(20), (PricingCharge{30, money(1.0)}));
    EXPECT_EQ(rule.BulkPricingItems().BlockCursor(), 2);
    EXPECT_EQ(rule.CalcMinutes(5), (PricingCharge{15, money(0.5)}));
    // ResetCursor sends the next call back to the first block.
    rule.BulkPricingItems().ResetCursor();
    EXPECT_EQ(rule.CalcMinutes(20), (PricingCharge{30, money(2.0)}));
}

TEST(BulkPricingItems, AssignCopiesTheBlocksButNotTheRole)
{
    TPricingItem defaultRule(/*continueBlocks=*/true);
    setBlocks(defaultRule, {{30, 2.0}, {15, 0.5}});
    TPricingItem window;
    window.Assign(defaultRule);
    // Assign takes the blocks and the pricing type, but the target keeps its own ContinueBlocks,
    // here false.
    EXPECT_FALSE(window.BulkPricingItems().ContinueBlocks());
    ASSERT_EQ(window.BulkPricingItems().Count(), 2);
    EXPECT_EQ(window.BulkPricingItems().Items(1).BlockRate(), money(0.5));
    EXPECT_EQ(window.PricingType(), TPricingType::ptBulk);

    // The blocks are copied, not shared, so editing the copy leaves the source's 30 minutes.
    window.BulkPricingItems().Items(0).setBlockTime(60);
    EXPECT_EQ(defaultRule.BulkPricingItems().Items(0).BlockTime(), 30);
    // Copy-assignment of the list also leaves the target's ContinueBlocks as it was.
    defaultRule.BulkPricingItems() = window.BulkPricingItems();
    EXPECT_TRUE(defaultRule.BulkPricingItems().ContinueBlocks());
}

struct SpanCase
{
    TDateTime from;
    TDateTime to;
    qint64 minutes;
};

TEST(PricingItem, SpanCountsEveryStartedMinuteAndAnyTimeAboveAMillisecond)
{
    // Any time above a millisecond counts as a started minute: .002 gives 1 and .001 gives 0. A
    // reversed span gives 0, and 23:30 to 23:59:59.999 gives 30.
    const SpanCase cases[] = {
        {friday(10, 0), friday(10, 1), 1},
        {friday(10, 0), friday(10, 1, 1), 2},
        {friday(10, 0), friday(10, 0, 0, 500), 1},
        {friday(10, 0), friday(10, 0, 0, 2), 1},
        {friday(10, 0), friday(10, 0, 0, 1), 0},
        // Whole seconds are counted from the second each time lies in.
        {friday(10, 0, 0, 999), friday(10, 0, 1, 0), 1},
        {friday(10, 0, 59, 999), friday(10, 1, 0, 0), 1},
        {friday(10, 5), friday(10, 0), 0},
        {friday(23, 30), friday(23, 59, 59, 999), 30},
    };
    for (const SpanCase &c : cases) {
        TPricingItem rule; // cleared: counts the minutes and charges nothing
        EXPECT_EQ(rule.CalcSpan(Moment::fromDateTime(c.from), Moment::fromDateTime(c.to)).Minutes, c.minutes)
            << DateTime::toQDateTime(c.from).toString(Qt::ISODateWithMs).toStdString() << " to "
            << DateTime::toQDateTime(c.to).toString(Qt::ISODateWithMs).toStdString();
    }
}

} // namespace
