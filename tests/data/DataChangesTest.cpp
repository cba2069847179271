/*
 * Checks when and how the data set announces stored changes through its rowChanged, dataChanged
 * and settingsChanged signals. The fixture records each rowChanged as "table:row", or "table:all"
 * for a notice on a whole table. It counts dataChanged once per commit and also counts
 * settingsChanged. It can make SQLite refuse an insert, through a trigger, or refuse a commit,
 * through a commit hook. The tests show that notices wait for the commit of a WriteBatch, that
 * rolled back writes are never announced, that too many rows of one table collapse into one
 * whole-table notice, and that touching the Setting row or a tax raises settingsChanged.
 */
#include "data/WriteBatch.h"
#include "DataSetFixture.h"

#include "common/QtPrinters.h"

#include <QStringList>

namespace {

class DataChangeAnnouncements : public DataSetFixture
{
protected:
    DataChangeAnnouncements()
    {
        // An order the database refuses, so that a write fails half-way through its batch.
        sql("CREATE TEMP TRIGGER RefuseOrder BEFORE INSERT ON Orders WHEN NEW.ProdName = 'refused'"
            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The hook returns non-zero while refuseCommits is true, and SQLite then turns that commit
        // into a rollback; the flag is read through the pointer at every commit, so a test can
        // flip it between cases.
        sqlite3_commit_hook(db().getHandle(), [](void *refuse) { return *static_cast<bool *>(refuse) ? 1 : 0; }, &refuseCommits);
        QObject::connect(&dataSet, &TkxDataSet::rowChanged, [this](const QString &table, qint64 rowId) {
            // A notice for the whole table carries WholeTable instead of a row ID and is recorded
            // as "all".
            rows.append(table + u':' + (rowId == DataChanges::WholeTable ? QStringLiteral("all") : QString::number(rowId)));
        });
        QObject::connect(&dataSet, &TkxDataSet::dataChanged, [this](const DataChanges &) { ++commits; });
        QObject::connect(&dataSet, &TkxDataSet::settingsChanged, [this] { ++settings; });
    }

    // An order line of product 1, quantity one, under the given name; the name "refused" sets off
    // the RAISE of the trigger above.
    static TOrderRec line(const char *name)
    {
        TOrderRec line{};
        line.ProdID = 1;
        line.Quantity = 1;
        line.ProdName = QString::fromLatin1(name);
        return line;
    }

    bool refuseCommits = false;
    QStringList rows;
    int commits = 0;
    int settings = 0;
};

TEST_F(DataChangeAnnouncements, ABatchTellsEveryRowItChangedOnceItIsCommitted)
{
    // This row is written through plain SQL rather than through the data set, so it must raise no
    // notice.
    sql("INSERT INTO UserAccounts (UserName) VALUES ('anna')");
    EXPECT_TRUE(rows.isEmpty()) << "what others write is not the data set's to tell";
    {
        WriteBatch batch(&dataSet);
        // The two lines become Orders rows 1 and 2; the two password updates both touch
        // UserAccounts row 1, which the expected list holds only once.
        dataSet.AddOrder(7, {line("Cola"), line("Tea")});
        dataSet.UpdateUserPassword(1, QStringLiteral("hash"));
        dataSet.UpdateUserPassword(1, QStringLiteral("other hash"));
        EXPECT_TRUE(rows.isEmpty()) << "nothing is told before the commit";
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Orders:1"), QStringLiteral("Orders:2"), QStringLiteral("UserAccounts:1")}));
    // One dataChanged for the whole batch, however many rows it wrote.
    EXPECT_EQ(commits, 1);

    // A write on its own is its own commit.
    rows.clear();
    // Outside a batch the delete commits at once, so it counts as the second commit and tells both
    // order rows.
    dataSet.DeleteOrder(0);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Orders:1"), QStringLiteral("Orders:2")}));
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(settings, 0);
}

TEST_F(DataChangeAnnouncements, NothingIsToldOfWritesThatWereNotStored)
{
    const struct
    {
        const char *name;
        bool inBatch;
        const char *product;
        bool refuseCommit;
    } cases[] = {
        {"the batch's commit fails", true, "Cola", true},
        {"a write on its own fails", false, "refused", false},
        {"the commit of a write on its own fails", false, "Cola", true},
        {"a write of the batch fails", true, "refused", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        refuseCommits = c.refuseCommit;
        {
            // With a null data set the batch does nothing, so each AddOrder below is stored by
            // itself.
            WriteBatch batch(c.inBatch ? &dataSet : nullptr);
            dataSet.AddOrder(7, {line("Water")});
            dataSet.AddOrder(7, {line(c.product)});
        }
        // Only the case with no batch and no refused commit keeps the first "Water" order; inside
        // a batch, a failed write or a failed commit rolls back both orders.
        EXPECT_EQ(count("Orders"), c.inBatch ? 0 : (c.refuseCommit ? 0 : 1));
        if (!c.inBatch && !c.refuseCommit) {
            // The write before the failing one was stored on its own, and only it is told.
            EXPECT_EQ(rows, QStringList{QStringLiteral("Orders:1")});
            sql("DELETE FROM Orders");
        } else {
            EXPECT_TRUE(rows.isEmpty()) << rows.join(u' ').toStdString();
        }
        rows.clear();
    }
    // The rows undone stay untold when the next commit changes nothing.
    refuseCommits = false;
    // No order 99 exists, so this commit changes nothing, and the rows rolled back earlier must
    // not come out with it.
    dataSet.DeleteOrder(99);
    EXPECT_TRUE(rows.isEmpty()) << rows.join(u' ').toStdString();
}

TEST_F(DataChangeAnnouncements, ACommitOfManyRowsOfATableTellsTheWholeTable)
{
    TOrderList lines;
    // The loop runs up to MaxRowsPerTable inclusive, one line more than the limit, which turns the
    // row notices into a single "Orders:all".
    for (qsizetype i = 0; i <= DataChanges::MaxRowsPerTable; ++i)
        lines.append(line("Cola"));
    dataSet.AddOrder(7, lines);
    EXPECT_EQ(rows, QStringList{QStringLiteral("Orders:all")});
}

TEST_F(DataChangeAnnouncements, AChangeOfTheSettingRowOrATaxTellsOfTheSettings)
{
    sql("INSERT INTO Taxes (PercentVAT) VALUES (19)");
    sql("INSERT INTO Setting (TaxID) VALUES (1)");
    // No write of the data set names the Setting row or a tax yet: triggers stand for one.
    sql("CREATE TEMP TRIGGER TitleChange AFTER INSERT ON Orders WHEN NEW.ProdName = 'title'"
        " BEGIN UPDATE Setting SET ReceiptTitle = 'new title'; END");
    sql("CREATE TEMP TRIGGER TaxChange AFTER INSERT ON Orders WHEN NEW.ProdName = 'tax'"
        " BEGIN UPDATE Taxes SET PercentVAT = 7; END");
    dataSet.AddOrder(7, {line("Cola")});
    // A plain order touches neither the Setting row nor a tax.
    EXPECT_EQ(settings, 0);
    dataSet.AddOrder(7, {line("title")});
    // The trigger's update of the Setting row raises settingsChanged once and is also told as row
    // 1 of Setting.
    EXPECT_EQ(settings, 1);
    EXPECT_TRUE(rows.contains(QStringLiteral("Setting:1"))) << rows.join(u' ').toStdString();
    dataSet.AddOrder(7, {line("tax")});
    EXPECT_EQ(settings, 2);
    EXPECT_TRUE(rows.contains(QStringLiteral("Taxes:1"))) << rows.join(u' ').toStdString();
}

} // namespace
