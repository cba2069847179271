#include "data/WriteBatch.h"
#include "DataSetFixture.h"

#include <vector>

namespace {

class WriteBatches : public DataSetFixture
{
protected:
    WriteBatches()
    {
        // Products the database refuses, so that a write can fail half-way: one undoes the
        // statement, the other the whole transaction, as SQLite may do itself on a full disk.
        sql("CREATE TEMP TRIGGER RefuseProduct BEFORE INSERT ON Orders WHEN NEW.ProdName = 'refused'"
            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        sql("CREATE TEMP TRIGGER RollBackProduct BEFORE INSERT ON Orders WHEN NEW.ProdName = 'rolled back'"
            " BEGIN SELECT RAISE(ROLLBACK, 'rolled back'); END");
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

TEST_F(WriteBatches, TheWritesOfABatchAreCommittedOnce)
{
    {
        WriteBatch batch(&dataSet);
        dataSet.AddOrder(7, {line(QStringLiteral("Cola"))});
        {
            // A batch inside another joins it.
            WriteBatch inner(&dataSet);
            dataSet.AddOrder(7, {line(QStringLiteral("Tea"))});
        }
        dataSet.AddOrder(8, {line(QStringLiteral("Chips"))});
        EXPECT_EQ(commits, 0);
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(count("Orders"), 3);

    // Outside a batch each write is its own transaction.
    dataSet.AddOrder(9, {line(QStringLiteral("Water"))});
    EXPECT_EQ(commits, 2);
}

TEST_F(WriteBatches, AFailedWriteUndoesItsWholeBatchAndNoLaterWriteOfItIsStored)
{
    for (const char *refused : {"refused", "rolled back"}) {
        SCOPED_TRACE(refused);
        const quint64 writesBefore = dataSet.Tally().writes;
        {
            WriteBatch batch(&dataSet);
            dataSet.AddOrder(7, {line(QStringLiteral("Cola"))});
            {
                WriteBatch inner(&dataSet);
                dataSet.AddOrder(7, {line(QStringLiteral("Tea")), line(QString::fromUtf8(refused))});
            }
            // A write after the failure: a transaction of its own if it ran once SQLite has undone
            // the batch's.
            dataSet.AddOrder(8, {line(QStringLiteral("Chips"))});
            EXPECT_FALSE(batch.commit());
        }
        EXPECT_EQ(count("Orders"), 0);
        EXPECT_EQ(dataSet.StoreError(), QString::fromUtf8(refused));
        // Every write the batch was asked for counts, the refused ones too.
        EXPECT_EQ(dataSet.Tally().writes - writesBefore, 3U);
    }
    // The failure stays with its batch: the next write is stored.
    dataSet.AddOrder(9, {line(QStringLiteral("Water"))});
    EXPECT_EQ(count("Orders"), 1);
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

TEST_F(WriteBatches, AFailedBatchKeepsNoneOfItsWritesAndTellsItsInnerBatchesAndWhy)
{
    WriteBatch batch(&dataSet);
    dataSet.AddOrder(7, {line(QStringLiteral("Cola"))});
    {
        WriteBatch inner(&dataSet);
        dataSet.AddOrder(7, {line(QStringLiteral("refused"))});
        EXPECT_FALSE(inner.commit()) << "the step inside learns that its writes will not be stored";
    }
    EXPECT_FALSE(batch.commit());
    EXPECT_EQ(batch.Error(), QStringLiteral("refused"));
    EXPECT_EQ(count("Orders"), 0);

    // An error that ends a step midway fails what it wrote so far.
    WriteBatch failed(&dataSet);
    dataSet.AddOrder(8, {line(QStringLiteral("Tea"))});
    failed.fail(QStringLiteral("the receipt could not be printed"));
    EXPECT_FALSE(failed.commit());
    EXPECT_EQ(failed.Error(), QStringLiteral("the receipt could not be printed"));
    EXPECT_EQ(count("Orders"), 0);
}

} // namespace
