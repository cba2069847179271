/*
 * Checks TOwnedCollection, which hands out references to the items it creates. It keeps each
 * item's collection link and index current through insert, move and delete, and it copies a whole
 * collection deeply.
 */
#include "base/OwnedCollection.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct Block : TCollectionItem<Block>
{
    int minutes = 0;
    QString name;
    // Copies only the data fields; the item's collection link and index are left as they are.
    void Assign(const Block &source)
    {
        minutes = source.minutes;
        name = source.name;
    }
};

TEST(OwnedCollection, ItemsKnowTheirListAndPlace)
{
    TOwnedCollection<Block> blocks;
    Block &first = blocks.Add();
    Block &second = blocks.Add();
    Block &inserted = blocks.Insert(1);
    EXPECT_EQ(first.Collection(), &blocks);
    EXPECT_EQ(first.Index(), 0);
    EXPECT_EQ(inserted.Index(), 1);
    EXPECT_EQ(second.Index(), 2);
    // After the insert at 1 the order is first, inserted, second. Move(0, 2) puts first at the
    // end, and Delete(0) then removes inserted, leaving second at 0. The references taken earlier
    // stay usable through all these changes.
    blocks.Move(0, 2);
    EXPECT_EQ(first.Index(), 2);
    blocks.Delete(0);
    EXPECT_EQ(blocks.Count(), 2);
    EXPECT_EQ(second.Index(), 0);
}

TEST(OwnedCollection, AssignIsADeepCopyThatLeavesTheSourceAlone)
{
    TOwnedCollection<Block> source;
    source.Add().minutes = 30;
    source.Add().name = QStringLiteral("night");
    TOwnedCollection<Block> copy;
    copy.Add().minutes = 99;
    // Assign replaces the existing 99-minute item, so only the source's items remain, each linked
    // to copy.
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(0).minutes, 30);
    EXPECT_EQ(copy.Items(1).name, QStringLiteral("night"));
    EXPECT_EQ(copy.Items(1).Collection(), &copy);
    copy.Items(0).minutes = 1;
    EXPECT_EQ(source.Items(0).minutes, 30);
    // Assigning a collection to itself keeps its two items.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 2);

    int total = 0;
    for (const Block &block : copy)
        total += block.minutes;
    EXPECT_EQ(total, 1);
}

} // namespace
