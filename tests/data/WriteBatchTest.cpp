#include "DataSetFixture.h"
#include "WriteBatch.h"

#include <vector>

namespace {

class WriteBatches : public DataSetFixture
{
protected:
    WriteBatches()
    {
        // A product the database refuses, so that a write can fail half-way.
        sql("CREATE TEMP TRIGGER RefuseProduct BEFORE INSERT ON Orders WHEN NEW.ProdName = 'refused'"
            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        sqlite3_commit_hook(db().getHandle(), [](void *self) {
            auto &batches = *static_cast<WriteBatches *>(self);
            ++batches.commits;
            return batches.refuseCommits ? 1 : 0; // non-zero turns the commit into a rollback
        }, this);
    }

    static TOrderRec line(const QString &name)
    {
        TOrderRec line{};
        line.ProdID = 1;
        line.Quantity = 1;
        line.ProdName = name;
        return line;
    }

    int commits = 0;
    bool refuseCommits = false;
};

TEST_F(WriteBatches, TheWritesOfABatchAreCommittedOnceAndAFailedWriteLeavesNoneOfItsRows)
{
    {
        WriteBatch batch(&dataSet);
        dataSet.AddOrder(7, {line(QStringLiteral("Cola"))});
        {
            // A batch inside another joins it.
            WriteBatch inner(&dataSet);
            dataSet.AddOrder(7, {line(QStringLiteral("Tea")), line(QStringLiteral("refused"))});
            EXPECT_TRUE(inner.commit());
        }
        dataSet.AddOrder(8, {line(QStringLiteral("Chips"))});
        EXPECT_EQ(commits, 0);
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(commits, 1);
    // The order with the refused line is gone whole, "Tea" with it; the others stay.
    EXPECT_EQ(count("Orders"), 2);
    EXPECT_EQ(db().execAndGet("SELECT COUNT(*) FROM Orders WHERE ProdName = 'Tea'").getInt(), 0);

    // Outside a batch each write is its own transaction.
    dataSet.AddOrder(9, {line(QStringLiteral("Water"))});
    EXPECT_EQ(commits, 2);
}

TEST_F(WriteBatches, WhatWaitsForAStoredStepLearnsTheOutermostCommit)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "commit refused" : "commit stored");
        refuseCommits = refused;
        std::vector<bool> heard;
        {
            WriteBatch tick(&dataSet);
            {
                WriteBatch step(&dataSet);
                dataSet.AddOrder(7, {line(QStringLiteral("Cola"))});
                step.whenStored([&heard](bool stored) { heard.push_back(stored); });
                EXPECT_TRUE(step.commit());
            }
            // An inner step's end is not the commit: nothing is told yet.
            EXPECT_TRUE(heard.empty());
        }
        EXPECT_EQ(heard, std::vector<bool>{!refused});
    }
    // The refused commit left nothing behind.
    EXPECT_EQ(count("Orders"), 1);

    // Without a data set a step has nothing to wait for.
    bool told = false;
    WriteBatch alone(nullptr);
    alone.whenStored([&told](bool stored) { told = stored; });
    alone.commit();
    EXPECT_TRUE(told);
}

} // namespace
