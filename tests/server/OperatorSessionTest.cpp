// The operator ends a station's session without a bill, or logs it out: each as one step of the
// station, stored with all it wrote and told to the station after the commit, or not done at all.

#include "billing/sessions/TSession.h"
#include "link/StationMessages.h"
#include "ServerFixture.h"

#include <QSignalSpy>

namespace {

using enum TStationMessageType;

class OperatorSessionTest : public ServerFixture
{
protected:
    // A pay-later session that owes ten minutes.
    std::unique_ptr<TestStation> owingPayLater()
    {
        auto station = admit();
        station->send(StationMessages::postpaidStart());
        EXPECT_TRUE(station->nextOf(smSessionSales));
        // Ten minutes on the test clock, made known to the server by one tick, are the 600 seconds
        // the summary of a cancelled session reports.
        clock.advanceMinutes(10);
        tick(*station);
        return station;
    }
};

TEST_F(OperatorSessionTest, CancellingWritesTheHistoryAndBillsNothing)
{
    auto station = owingPayLater();
    TClient &client = clientOf(*station);
    // The id is read before the cancel, since Session() is null once the session ends.
    const int sessionId = client.Session()->Item().Id();
    // The spy is attached before the call, so an emission during FinishSession() is counted.
    QSignalSpy ends(&server, &TServer::sessionEnd);

    ASSERT_TRUE(client.FinishSession());

    EXPECT_EQ(client.Session(), nullptr);
    ASSERT_EQ(ends.size(), 1);
    // Argument 1 of sessionEnd is the summary: 10 minutes × 60 = 600 seconds, though nothing is
    // billed.
    EXPECT_EQ(ends.at(0).at(1).value<SessionSummary>().Seconds, 600);
    // The live row is gone and exactly one history row holds its id, with no receipt beside it.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Sessions"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM SessionHistory WHERE SessionID = ?", sessionId), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Receipts"), 0);
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stNone));
    EXPECT_FALSE(client.FinishSession()) << "no session is left to cancel";
}

TEST_F(OperatorSessionTest, ACancelThatCannotBeStoredLeavesTheSessionRunning)
{
    auto station = owingPayLater();
    TClient &client = clientOf(*station);
    const int sessionId = client.Session()->Item().Id();
    QSignalSpy ends(&server, &TServer::sessionEnd);
    // query_only fails every write on the server's own connection, which sql() shares, while reads
    // still answer.
    sql("PRAGMA query_only = 1");

    EXPECT_FALSE(client.FinishSession());

    // Lifted before the checks so the server can write again; the failed cancel must have left
    // both row and object as they were.
    sql("PRAGMA query_only = 0");
    ASSERT_NE(client.Session(), nullptr);
    EXPECT_EQ(client.Session()->Item().Id(), sessionId);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Sessions WHERE SessionID = ?", sessionId), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM SessionHistory"), 0);
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(OperatorSessionTest, LoggingOutWaitsForTheBillOfWhatIsOwed)
{
    auto station = owingPayLater();
    TClient &client = clientOf(*station);
    QSignalSpy billable(&server, &TServer::logOutBillableSession);

    // With something owed, a logout succeeds but keeps the session, marked logged out, until it is
    // billed.
    ASSERT_TRUE(client.RequestLogout());

    ASSERT_NE(client.Session(), nullptr);
    EXPECT_TRUE(client.Session()->Item().LogedOut());
    // The flag is stored in the row as well as in memory.
    EXPECT_EQ(value("SELECT LogedOut FROM Sessions"), 1);
    EXPECT_EQ(billable.size(), 1);
    EXPECT_EQ(station->nextOf(smLoggedOut), ServerMessages::loggedOut(true));
}

TEST_F(OperatorSessionTest, LoggingOutASessionThatOwesNothingEndsIt)
{
    auto station = admit();
    station->send(StationMessages::guestStart());
    ASSERT_TRUE(station->nextOf(smSessionSales));

    ASSERT_TRUE(clientOf(*station).RequestLogout());

    EXPECT_EQ(clientOf(*station).Session(), nullptr);
    // The session ended at once, so a second logout has nothing to act on.
    EXPECT_FALSE(clientOf(*station).RequestLogout());
}

} // namespace
