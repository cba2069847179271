#include "DataSetFixture.h"
#include "TSessionItem.h"
#include "WriteBatch.h"

#include "QtPrinters.h"

#include <string_view>

namespace {

class DataSetWrites : public DataSetFixture
{
protected:
    DataSetWrites() { sqlite3_trace_v2(db().getHandle(), SQLITE_TRACE_STMT, &countStatement, &m_counts); }
    ~DataSetWrites() override
    {
        if (connection.database())
            sqlite3_trace_v2(db().getHandle(), 0, nullptr, nullptr);
    }

    // Statements run on the connection so far, reads included, savepoints not.
    int statements() const { return m_counts.statements; }
    // Savepoints opened or closed so far.
    int savepoints() const { return m_counts.savepoints; }
    bool inTransaction() { return sqlite3_get_autocommit(db().getHandle()) == 0; }

    void startSession(TSessionItem &item)
    {
        item.setClientId(3);
        item.setSessionType(TSessionType::stPostpaid);
        item.setStartTime(at(2, 10, 0, 30));
        item.setEndTime(at(2, 10, 0, 30));
        dataSet.AddSession(item);
    }

private:
    struct Counts
    {
        int statements = 0;
        int savepoints = 0;
    };

    static int countStatement(unsigned, void *counts, void *, void *sql)
    {
        // Every write runs in a savepoint of its own; opening and closing one touches no row.
        const std::string_view text = static_cast<const char *>(sql);
        Counts &counted = *static_cast<Counts *>(counts);
        ++(text.starts_with("SAVEPOINT") || text.starts_with("RELEASE") ? counted.savepoints : counted.statements);
        return 0;
    }

    Counts m_counts;
};

TEST_F(DataSetWrites, ASessionRowIsComparedWithWhatWasLastWrittenNotReadEverySecond)
{
    TSessionItem item;
    startSession(item);
    item.OnChange = [this](TSessionItem *session) { dataSet.UpdateSession(*session); };
    item.setEndTime(at(2, 10, 0, 31));
    const int statementsBefore = statements();
    const int savepointsBefore = savepoints();
    const int writesBefore = writes();
    {
        // Not even the tick's transaction is opened for it.
        const WriteBatch tick(&dataSet);
        for (int second = 32; second <= 59; ++second)
            item.setEndTime(at(2, 10, 0, second));
        EXPECT_FALSE(inTransaction());
    }
    EXPECT_EQ(statements(), statementsBefore);
    EXPECT_EQ(savepoints(), savepointsBefore);
    EXPECT_EQ(writes(), writesBefore);

    // A change made by any other statement is seen: the next save compares with the row again and
    // puts back what the session holds.
    sql("UPDATE Sessions SET LogedOut = 1 WHERE SessionID = ?", item.Id());
    item.setEndTime(at(2, 10, 1, 0));
    EXPECT_EQ(writes(), writesBefore + 2);
    EXPECT_EQ(db().execAndGet("SELECT LogedOut FROM Sessions").getInt(), 0);
    // Once a minute the stored end moves on, written without being read first.
    const int statementsAtMinute = statements();
    item.setEndTime(at(2, 10, 1, 31));
    EXPECT_EQ(writes(), writesBefore + 3);
    EXPECT_EQ(statements(), statementsAtMinute + 1);
}

TEST_F(DataSetWrites, ARowWhoseWriteWasUndoneIsWrittenAgain)
{
    TSessionItem item;
    startSession(item);
    item.OnChange = [this](TSessionItem *session) { dataSet.UpdateSession(*session); };
    item.setEndTime(at(2, 10, 0, 31));
    const double storedEnd = db().execAndGet("SELECT EndTime FROM Sessions").getDouble();

    // The batch's commit fails: its writes are undone, the row holds what it held before.
    sqlite3_commit_hook(db().getHandle(), [](void *) { return 1; }, nullptr);
    {
        WriteBatch batch(&dataSet);
        item.setEndTime(at(2, 10, 1, 31));
        EXPECT_FALSE(batch.commit());
    }
    sqlite3_commit_hook(db().getHandle(), nullptr, nullptr);
    EXPECT_EQ(db().execAndGet("SELECT EndTime FROM Sessions").getDouble(), storedEnd);

    // The same minute again is not taken for written.
    item.setEndTime(at(2, 10, 1, 32));
    EXPECT_NE(db().execAndGet("SELECT EndTime FROM Sessions").getDouble(), storedEnd);
}

} // namespace
