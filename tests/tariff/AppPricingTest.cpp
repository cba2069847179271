/*
 * Checks that TAppPricing::Assign makes a deep copy. The copy takes the source's flags, its
 * default item and its per-file items, and loses the item it held before. It keeps the copied
 * prices after the source's item and default item are changed.
 */
#include "tariff/TAppPricing.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(AppPricing, AssignIsADeepCopy)
{
    TAppPricing source;
    source.setBillable(true);
    source.setNeedConfirmation(true);
    source.DefaultItem().setBillable(true);
    source.DefaultItem().setOncePrice(Currency::fromUnits(1));
    TAppPricingItem &game = source.Items().Add();
    game.setFileName(QStringLiteral("C:\\Games\\Spiel.exe"));
    game.setBillable(true);
    game.setOncePrice(Currency::fromRaw(5000));

    TAppPricing copy;
    copy.Items().Add();
    // The copy already holds one item, so the count of 1 checked below shows that Assign replaces
    // the list rather than appending to it.
    copy.Assign(source);
    // Changing the source after Assign would show through in the copy if the two shared their
    // items.
    game.setOncePrice(Currency());
    source.DefaultItem().setOncePrice(Currency());

    EXPECT_TRUE(copy.Billable());
    EXPECT_TRUE(copy.NeedConfirmation());
    EXPECT_TRUE(copy.DefaultItem().Billable());
    EXPECT_EQ(copy.DefaultItem().OncePrice(), Currency::fromUnits(1));
    ASSERT_EQ(copy.Items().Count(), 1);
    EXPECT_EQ(copy.Items().Items(0).FileName(), QStringLiteral("C:\\Games\\Spiel.exe"));
    EXPECT_TRUE(copy.Items().Items(0).Billable());
    EXPECT_EQ(copy.Items().Items(0).OncePrice(), Currency::fromRaw(5000));
}

} // namespace
