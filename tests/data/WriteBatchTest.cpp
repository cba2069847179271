#include "DataSetFixture.h"
#include "WriteBatch.h"

namespace {

class WriteBatches : public DataSetFixture
{
protected:
    WriteBatches()
    {
        // A product the database refuses, so that a write can fail half-way.
        sql("CREATE TEMP TRIGGER RefuseProduct BEFORE INSERT ON Orders WHEN NEW.ProdName = 'refused'"
            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        sqlite3_commit_hook(db().getHandle(), [](void *counter) {
            ++*static_cast<int *>(counter);
            return 0; // the commit goes ahead
        }, &commits);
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

} // namespace
