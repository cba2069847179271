#include "data/Sql.h"
#include "data/TSessionItem.h"
#include "data/TUserItem.h"
#include "data/WriteBatch.h"
#include "DataSetFixture.h"

#include "common/QtPrinters.h"

#include <functional>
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

// A writer's stamp spares it the row only while the row still holds what the stamp says it wrote.
TEST_F(DataSetWrites, AStampedSaveSkipsOnlyWhatTheRowStillHolds)
{
    const Currency credit = Currency::fromUnits(5);
    struct Case
    {
        const char *meanwhile;
        std::function<void(TSessionItem &)> apply;
        bool stored;
    };
    const Case cases[] = {
        {"nothing", [](TSessionItem &) {}, false},
        {"a second of the same stored minute", [](TSessionItem &item) { item.setEndTime(at(2, 10, 0, 45)); }, false},
        {"a value of the session", [](TSessionItem &item) { item.setLogedOut(true); }, true},
        {"another statement changed the row", [this](TSessionItem &item) { sql("UPDATE Sessions SET LastCredit = 0 WHERE SessionID = ?", item.Id()); }, true},
        {"another writer stored other values",
         [this](TSessionItem &item) {
             TSessionItem other;
             other.Assign(item);
             other.setLastCredit(Currency::fromUnits(1));
             dataSet.UpdateSession(other);
         },
         true},
        {"the stamped write was undone",
         [this](TSessionItem &item) {
             item.setLastCredit(Currency::fromUnits(6));
             sqlite3_commit_hook(db().getHandle(), [](void *) { return 1; }, nullptr);
             {
                 WriteBatch batch(&dataSet);
                 dataSet.UpdateSession(item);
                 EXPECT_FALSE(batch.commit());
             }
             sqlite3_commit_hook(db().getHandle(), nullptr, nullptr);
         },
         true},
    };
    for (const Case &c : cases) {
        TSessionItem item;
        startSession(item);
        item.setEndTime(at(2, 10, 0, 31));
        item.setLastCredit(credit);
        SessionRowStamp stamp;
        dataSet.UpdateSession(item, &stamp);
        c.apply(item);
        const int statementsBefore = statements();
        dataSet.UpdateSession(item, &stamp);
        EXPECT_EQ(statements() > statementsBefore, c.stored) << c.meanwhile;
        SQLite::Statement row(db(), "SELECT LastCredit, LogedOut FROM Sessions WHERE SessionID = ?");
        row.bind(1, item.Id());
        ASSERT_TRUE(row.executeStep()) << c.meanwhile;
        EXPECT_EQ(Sql::money(row.getColumn(0)), item.LastCredit()) << c.meanwhile;
        EXPECT_EQ(Sql::flag(row.getColumn(1)), item.LogedOut()) << c.meanwhile;
        dataSet.DeleteSession(item);
    }
}

TEST_F(DataSetWrites, AnAccountStampStandsForItsItemsValues)
{
    sql("INSERT INTO UserAccounts (UserID, UserName) VALUES (4, 'anna')");
    TUserItem user;
    dataSet.LoadUser(4, user);
    AccountRowStamp stamp;
    dataSet.UpdateUser(user, &stamp);
    int statementsBefore = statements();
    dataSet.UpdateUser(user, &stamp);
    EXPECT_EQ(statements(), statementsBefore);

    // The same account loaded and saved elsewhere with another credit: the stamped object's own
    // values go back, as an unstamped save would put them.
    TUserItem elsewhere;
    dataSet.LoadUser(4, elsewhere);
    elsewhere.setCredit(Currency::fromUnits(9));
    dataSet.UpdateUser(elsewhere);
    dataSet.UpdateUser(user, &stamp);
    EXPECT_EQ(db().execAndGet("SELECT Credit FROM UserAccounts WHERE UserID = 4").getInt64(), 0);

    user.setCredit(Currency::fromUnits(3));
    statementsBefore = statements();
    dataSet.UpdateUser(user, &stamp);
    EXPECT_GT(statements(), statementsBefore);
    EXPECT_EQ(Sql::money(db().execAndGet("SELECT Credit FROM UserAccounts WHERE UserID = 4")), Currency::fromUnits(3));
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
