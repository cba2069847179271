/*
 * Tests how the data set stores, updates, loads, moves and deletes session rows and session
 * history, reading the Sessions table directly to see what was really written. The fixture stores
 * a user session of station 3 with its end on its start, and reads a row's EndTime back by id.
 * While a session runs, its stored end is a whole number of minutes after its start, counted up to
 * the next minute and written only when that minute changes. A logged-out session keeps its exact
 * end. Items whose OnChange calls UpdateSession save themselves on each change.
 */
#include "data/TSessionItem.h"
#include "DataSetFixture.h"

#include "common/QtPrinters.h"

namespace {

class DataSetSessions : public DataSetFixture
{
protected:
    // A session of station 3 started at `start`, stored.
    void startSession(TSessionItem &item, TDateTime start)
    {
        item.setClientId(3);
        item.setSessionType(TSessionType::stUser);
        item.setAccountId(12);
        item.setStartTime(start);
        // The end starts on the start, so each test begins from a known stored end before making
        // its own change.
        item.setEndTime(start);
        dataSet.AddSession(item);
    }
    TDateTime storedEndTime(int sessionId)
    {
        // Reads the table rather than the item, so the test sees what UpdateSession wrote and not
        // what the item holds.
        SQLite::Statement query(db(), "SELECT EndTime FROM Sessions WHERE SessionID = ?");
        query.bind(1, sessionId);
        // Gives -1 when no row has that id, a value no case expects.
        return query.executeStep() ? query.getColumn(0).getDouble() : -1;
    }
};

TEST_F(DataSetSessions, StoredEndTimeIsAWholeNumberOfMinutesAfterTheStart)
{
    struct Case
    {
        const char *what;
        TDateTime start;
        TDateTime end;
        TDateTime stored;
    };
    // Start 10:00:30 and end 10:05:31 is 5 min 1 s in, which counts as 6 minutes, giving 10:06:30;
    // end 10:05:29 is 4 min 59 s in, giving 10:05:30. Milliseconds inside the start's second add
    // no minute. Start 23:58:30 and end 23:59:45 is 1 min 15 s in, so 2 minutes, which is 00:00:30
    // with the first argument moved from 2 to 3.
    const Case cases[] = {
        {"a second past the start's second", at(2, 10, 0, 30), at(2, 10, 5, 31), at(2, 10, 6, 30)},
        {"a second before it", at(2, 10, 0, 30), at(2, 10, 5, 29), at(2, 10, 5, 30)},
        {"on it", at(2, 10, 0, 30), at(2, 10, 5, 30), at(2, 10, 5, 30)},
        {"milliseconds follow the start", at(2, 10, 0, 30, 250), at(2, 10, 5, 30, 900), at(2, 10, 5, 30, 250)},
        {"across midnight", at(2, 23, 58, 30), at(2, 23, 59, 45), at(3, 0, 0, 30)},
    };
    for (const Case &c : cases) {
        TSessionItem item;
        startSession(item, c.start);
        item.setEndTime(c.end);
        dataSet.UpdateSession(item);
        EXPECT_EQ(DateTime::toQDateTime(storedEndTime(item.Id())), DateTime::toQDateTime(c.stored)) << c.what;
        // Each case removes its row so that no row is left behind for the next case.
        dataSet.DeleteSession(item);
    }
}

TEST_F(DataSetSessions, ALoggedOutSessionIsStoredWithTheEndItStoppedAt)
{
    TSessionItem item;
    startSession(item, at(2, 10, 0, 30));
    // With this handler every setter that changes a value saves the row, so setLogedOut below
    // writes on its own.
    item.OnChange = [this](TSessionItem *session) { dataSet.UpdateSession(*session); };
    item.setEndTime(at(2, 10, 0, 33, 500));

    item.setLogedOut(true);
    // Logged out, the end is kept to the millisecond and not moved to a whole minute.
    EXPECT_EQ(DateTime::toQDateTime(storedEndTime(item.Id())), DateTime::toQDateTime(at(2, 10, 0, 33, 500)));
    // Back on the clock, the end is stored a whole number of minutes after the start again.
    item.setLogedOut(false);
    // 3.5 s after the start counts as one minute, so the stored end is 10:01:30.
    EXPECT_EQ(DateTime::toQDateTime(storedEndTime(item.Id())), DateTime::toQDateTime(at(2, 10, 1, 30)));
}

TEST_F(DataSetSessions, ARunningSessionIsWrittenOnceAMinute)
{
    TSessionItem item;
    startSession(item, at(2, 10, 0, 30));
    item.OnChange = [this](TSessionItem *session) { dataSet.UpdateSession(*session); };
    const int before = writes();
    // Second 1 moves the stored end to one minute in and second 61 to two minutes; every other
    // second leaves it unchanged, which makes 2 writes.
    for (int second = 1; second <= 120; ++second)
        item.setEndTime(at(2, 10, 0, 30) + DateTime::fromSeconds(second));
    EXPECT_EQ(writes() - before, 2);
    // A change to any value other than the end is written at once.
    item.setLastCredit(Currency::fromUnits(3));
    EXPECT_EQ(writes() - before, 3);
}

TEST_F(DataSetSessions, AddLoadMoveAndDelete)
{
    TSessionItem item;
    startSession(item, at(2, 10, 0));
    item.setStartCredit(Currency::fromUnits(10));
    item.setLogedOut(true);
    // Start credit and the logged-out flag were set after AddSession, so they reach the row only
    // through this update.
    dataSet.UpdateSession(item);
    ASSERT_GT(item.Id(), 0);

    TSessionItem loaded;
    dataSet.LoadStationSession(3, loaded);
    EXPECT_EQ(loaded.Id(), item.Id());
    EXPECT_EQ(loaded.SessionType(), TSessionType::stUser);
    EXPECT_EQ(loaded.AccountId(), 12);
    EXPECT_EQ(loaded.StartTime(), at(2, 10, 0));
    EXPECT_EQ(loaded.StartCredit(), Currency::fromUnits(10));
    EXPECT_TRUE(loaded.LogedOut());

    dataSet.MoveSession(item.Id(), 4);
    dataSet.LoadStationSession(3, loaded);
    // Station 3 no longer has a session, so the reused item is loaded with id -1.
    EXPECT_EQ(loaded.Id(), -1);
    dataSet.LoadStationSession(4, loaded);
    EXPECT_EQ(loaded.Id(), item.Id());

    dataSet.DeleteSession(item);
    EXPECT_EQ(count("Sessions"), 0);

    // A session without type belongs to no station.
    TSessionItem untyped;
    untyped.setClientId(5);
    dataSet.AddSession(untyped);
    // setClientId(5) is ignored: a session without a type is stored with a NULL ClientID.
    EXPECT_TRUE(db().execAndGet("SELECT ClientID FROM Sessions").isNull());
    const int before = writes();
    // Updating such a session writes nothing.
    dataSet.UpdateSession(untyped);
    EXPECT_EQ(writes(), before);
}

TEST_F(DataSetSessions, HistoryIsKeyedByTheSessionAndSignedByTheAdministrator)
{
    dataSet.setAdminId(7);
    TLogHistoryRec rec;
    rec.SessionID = 41;
    rec.ClientID = 3;
    rec.AccountID = 12;
    rec.SessionType = TSessionType::stUser;
    rec.StartTime = at(2, 9, 0);
    rec.EndTime = at(2, 10, 0);
    rec.TactDuration = 60;
    rec.Cost = Currency::fromUnits(2);
    dataSet.SaveSessionHistory(rec);
    rec.Cost = Currency::fromUnits(3);
    // The second save has the same SessionID, so it replaces the first record: one row remains,
    // with cost 3.
    dataSet.SaveSessionHistory(rec);

    TLogHistoryList history;
    dataSet.LoadLogHistory(12, TSessionType::stUser, history);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(int(history[0].SessionID), 41);
    // The AdminID comes from setAdminId(7) on the data set and not from the record.
    EXPECT_EQ(int(history[0].AdminID), 7);
    EXPECT_EQ(history[0].Cost.get(), Currency::fromUnits(3));
    EXPECT_EQ(int(history[0].TactDuration), 60);

    // The same account under another session type has no history.
    dataSet.LoadLogHistory(12, TSessionType::stCode, history);
    EXPECT_TRUE(history.isEmpty());
}

} // namespace
