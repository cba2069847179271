/*
 * Checks how a session moves through its life: starting, ticking the clock, logging out,
 * continuing, final billing, restoring from the stored row, and picking the session class from a
 * stored row. Each test gets a session from SessionFixture's start(), drives time with the fixture
 * clock and runMinutes, and then checks three things: the session's own answers, the rows in the
 * Sessions, SessionHistory and Transactions tables, and what the fake station and server recorded.
 * The tariff these tests rely on charges 1.00 for each hour begun. For example, 30 minutes cost
 * 1.00 and 65 minutes cost 2.00.
 */
#include "billing/sessions/SessionFactory.h"
#include "billing/sessions/TCodeFlatSession.h"
#include "billing/sessions/TEmployeeSession.h"
#include "billing/sessions/TGuestSession.h"
#include "billing/sessions/TUserFlatSession.h"
#include "SessionFixture.h"

#include <typeinfo>

using namespace Qt::StringLiterals;

namespace {

using SessionLifecycle = SessionFixture;

TEST_F(SessionLifecycle, StartingInsertsTheRowAndSendsTheStartMessagesInOrder)
{
    // start() hands the session to the fixture, which keeps it in `session` and returns a
    // reference of the created type.
    TPostPaidSession &postPaid = start(TPostPaidSession::Create(clock));

    // A positive id shows the row was inserted before the start messages went out, and IsNew turns
    // false once it is.
    ASSERT_GT(postPaid.Item().Id(), 0);
    EXPECT_FALSE(postPaid.IsNew());
    EXPECT_EQ(rows("SELECT ClientID, SessionType, LogedOut FROM Sessions WHERE SessionID = ?", postPaid.Item().Id()),
              QStringList{u"7 1 0"_s});
    // The first refresh reports the status; then smSession, smSessionStatus, smLoggedOut,
    // smAppNames and smSessionSales.
    EXPECT_EQ(station.sentTypes(), (QList<quint8>{7, 0, 7, 3, 17, 26}));
    // The session message carries the session type, and the logged-out flag starts false.
    EXPECT_EQ(StationMessages::readSession(station.sent[1]), quint8(TSessionType::stPostpaid));
    EXPECT_EQ(StationMessages::readLoggedOut(station.sent[3]), false);
    EXPECT_TRUE(StationMessages::readAppNames(station.sent[4]).isEmpty());
}

// The in-memory end time follows the clock exactly, but the stored one is rounded up to whole
// minutes after the 10:00:30 start.
TEST_F(SessionLifecycle, TheStoredEndTimeMovesUpToWholeMinutesAfterTheStart)
{
    start(TPostPaidSession::Create(clock)); // 10:00:30
    struct Case
    {
        TDateTime tick;
        TDateTime stored;
    };
    // At 10:05:10 the session has run 4 min 40 s, rounded up to 5 minutes, so 10:05:30 is stored.
    // At 10:05:40 it has run 5 min 10 s, rounded up to 6 minutes, giving 10:06:30.
    for (const Case &step : {Case{at(10, 5, 10), at(10, 5, 30)}, Case{at(10, 5, 40), at(10, 6, 30)}}) {
        clock.set(step.tick);
        session->Refresh();
        EXPECT_EQ(timeText(session->Item().EndTime()), timeText(step.tick));
        EXPECT_EQ(timeText(real("SELECT EndTime FROM Sessions WHERE SessionID = ?", session->Item().Id())), timeText(step.stored));
    }
}

// Sessions whose time costs nothing.
using SessionMaker = std::unique_ptr<TSession> (*)(const Clock &);
// Parameterised by a factory function, so the same logout test runs for every kind listed in
// INSTANTIATE_TEST_SUITE_P.
class FreeSession : public SessionFixture, public ::testing::WithParamInterface<SessionMaker>
{
};

TEST_P(FreeSession, LoggingOutWithNothingDueFinishesAtOnce)
{
    // GetParam() is the factory pointer, and it is called with the fixture clock.
    TSession &free = start(GetParam()(clock));
    runMinutes(45);
    // After 45 minutes nothing is due, which is the precondition for ending without a bill.
    ASSERT_EQ(free.AmountDue(), Currency());

    free.RequestLogout();

    // With nothing due, logout ends the session in the same call. The live row moves to
    // SessionHistory at zero cost, and the last message tells the station there is no session.
    EXPECT_EQ(station.ended, QList<TSession *>{&free});
    EXPECT_EQ(count("Sessions"), 0);
    EXPECT_EQ(rows("SELECT ClientID, Cost FROM SessionHistory WHERE SessionID = ?", free.Item().Id()), QStringList{u"7 0"_s});
    EXPECT_EQ(StationMessages::readSession(station.sent.last()), quint8(TSessionType::stNone));
    EXPECT_TRUE(server.events.isEmpty());
}

// The unary plus turns each capture-less lambda into a plain function pointer of type
// SessionMaker. The employee session is created for account 1.
INSTANTIATE_TEST_SUITE_P(GuestAndEmployee, FreeSession,
                         ::testing::Values(+[](const Clock &clock) -> std::unique_ptr<TSession> { return TGuestSession::Create(clock); },
                                           +[](const Clock &clock) -> std::unique_ptr<TSession> {
                                               return TEmployeeSession::Create(clock, 1);
                                           }));

// With an amount due, logout marks the row and waits for the operator instead of ending. The end
// time freezes at logout, so the five extra minutes cost nothing.
TEST_F(SessionLifecycle, LoggingOutWithSomethingDueWaitsForTheBillWithTheClockStopped)
{
    start(TPostPaidSession::Create(clock));
    runMinutes(10);
    const TDateTime loggedOutAt = session->Item().EndTime();

    session->RequestLogout();
    runMinutes(5);
    // A second logout request must not raise a second server event, so server.events holds exactly
    // one entry.
    session->RequestLogout();

    EXPECT_TRUE(station.ended.isEmpty());
    EXPECT_EQ(rows("SELECT LogedOut FROM Sessions"), QStringList{u"1"_s});
    EXPECT_EQ(StationMessages::readLoggedOut(station.last(TStationMessageType::smLoggedOut)), true);
    EXPECT_EQ(server.events, QStringList{u"LogOutBillableSession"_s});
    EXPECT_EQ(session->Item().EndTime(), loggedOutAt);
    TBarData bar;
    session->FillBarData(bar);
    EXPECT_TRUE(bar.LogedOut);
    // 10 minutes fall into the first hour begun, so 1.00 is due.
    EXPECT_EQ(bar.PayTotal, money(1.00));
    EXPECT_EQ(timeText(bar.DurationTime), timeText(DateTime::encodeTime(0, 10, 0)));
}

// Logging out stops the clock only until the session continues. After continuing, the 10 minutes
// it stood logged out are charged too.
TEST_F(SessionLifecycle, ContinuingChargesTheTimeTheSessionStood)
{
    start(TPostPaidSession::Create(clock));
    runMinutes(55);
    session->RequestLogout();
    clock.advanceMinutes(10);
    session->Refresh();
    // 55 minutes are still within the first hour, and the 10 logged-out minutes are not counted
    // yet.
    ASSERT_EQ(session->TimeCost(), money(1.00));

    session->ContinueSession();
    session->Refresh();

    EXPECT_FALSE(session->Item().LogedOut());
    EXPECT_EQ(StationMessages::readLoggedOut(station.last(TStationMessageType::smLoggedOut)), false);
    // 55 + 10 = 65 minutes, which is two hours begun and so 2.00.
    EXPECT_EQ(session->ElapsedSeconds(), 65 * 60);
    EXPECT_EQ(session->TimeCost(), money(2.00));
}

// TimeCost is recalculated from the in-memory tariff on every call. Raising the hour rate to 3
// reprices the same 30 minutes to 3.00.
TEST_F(SessionLifecycle, TheTimeCostFollowsAChangedTariffForTheSameSpan)
{
    start(TPostPaidSession::Create(clock));
    runMinutes(30);
    ASSERT_EQ(session->TimeCost(), money(1.00));
    session->Pricing().DefaultPricing().BasicPricingItem().setHourRate(Currency::fromUnits(3));
    EXPECT_EQ(session->TimeCost(), money(3.00));
    // A tariff read again from the database is the stored one.
    session->LoadAccount();
    EXPECT_EQ(session->TimeCost(), money(1.00));
}

// Bill(bltEnd) hands the time line and the open items to the server's cash desk callback. What the
// callback sells is booked against the session, the live row moves to history, and the end is left
// pending for the biller.
TEST_F(SessionLifecycle, TheFinalBillBooksTimeAndOpenItemsAndLeavesTheEndToTheBiller)
{
    start(TPostPaidSession::Create(clock));
    TSaleRec cola = SaleRecord(TWareType::wtAnother, -1, u"Cola"_s, 1, {}, money(2.50));
    cola.PayType = TPayType::ptDebit;
    session->HandleMessage(StationMessages::sale(cola));
    runMinutes(30);
    // 1.00 for the first hour begun plus the 2.50 cola.
    ASSERT_EQ(session->AmountDue(), money(3.50));

    TSaleList billed;
    TPayTypes offered;
    server.cashDesk = [&](TBillType, TSaleList &list, TSales &sales) {
        billed = list;
        // For the final bill of 3.50, cash is the only pay type offered.
        offered = sales.GetPayTypes(money(3.50));
        sales.SellList(TPayType::ptCash, list);
    };
    session->Bill(TBillType::bltEnd);

    ASSERT_EQ(billed.size(), 2);
    EXPECT_EQ(billed[0].WareName.text(), u"60 Min"_s);
    EXPECT_EQ(billed[0].Amount.get(), money(1.00));
    EXPECT_EQ(billed[0].PercentVAT.get(), Currency::fromUnits(19));
    EXPECT_EQ(billed[1].WareName.text(), u"Cola"_s);
    EXPECT_EQ(offered, TPayTypes{TPayType::ptCash});
    EXPECT_EQ(rows("SELECT t.WareName, r.PayType, r.SessionID FROM Transactions t JOIN Receipts r ON r.ReceiptID = t.ReceiptID"),
              (QStringList{u"60 Min 0 1"_s, u"Cola 0 1"_s}));
    // The history row holds the 60 billed minutes and the raw cost for 1.00.
    EXPECT_EQ(rows("SELECT TactDuration, Cost FROM SessionHistory"), QStringList{u"60 10000"_s});
    EXPECT_EQ(count("Sessions"), 0);
    EXPECT_TRUE(session->EndPending());
    EXPECT_TRUE(station.ended.isEmpty());
    // The bill type is reset once Bill returns.
    EXPECT_EQ(session->CurrentBillType(), TBillType::bltNone);
}

// The user's 5.00 pays 2.00 for 90 minutes (two hours begun), leaving 3.00. While the session is
// gone, 1.00 is added to the account directly in the database.
TEST_F(SessionLifecycle, ARestoredSessionKeepsItsIdentityAndGetsWhatWasPaidInMeanwhile)
{
    const int user = addUser(money(5.00));
    start(TUserSession::Create(clock, user));
    runMinutes(90);
    const int sessionId = session->Item().Id();
    const TDateTime startTime = session->Item().StartTime();
    ASSERT_EQ(accountCredit(user), money(3.00));

    // The console goes away; the account is topped up at the cash desk while it is gone.
    session.reset();
    sql("UPDATE UserAccounts SET Credit = Credit + ? WHERE UserID = ?", money(1.00).raw(), user);
    clock.advanceMinutes(5);
    TSessionItem stored;
    dataSet.LoadStationSession(FakeStation::StationId, stored);
    // CreateFromItem rebuilds the session from the stored row. Its start credit becomes 5.00 +
    // 1.00 = 6.00, and the current credit is 6.00 − 2.00 = 4.00, because 95 minutes are still two
    // hours begun.
    std::unique_ptr<TSession> restored = SessionFactory::CreateFromItem(clock, &dataSet, stored);
    ASSERT_TRUE(restored);
    TSession &running = start(std::move(restored));

    EXPECT_EQ(typeid(running), typeid(TUserSession));
    EXPECT_EQ(running.Item().Id(), sessionId);
    EXPECT_EQ(running.Item().StartTime(), startTime);
    EXPECT_EQ(running.Item().StartCredit(), money(6.00));
    EXPECT_EQ(static_cast<TUserSession &>(running).CurrentCredit(), money(4.00));
    EXPECT_EQ(accountCredit(user), money(4.00));
}

// A session that was logged out and then restored must report the same seconds, minutes, cost and
// amount due as before. The 30 minutes it spends away must add nothing.
TEST_F(SessionLifecycle, ALoggedOutSessionIsBilledAfterARestartAsBefore)
{
    struct Case
    {
        const char *what;
        TDateTime loggedOutAt;
    };
    // Started at 10:00:30.
    for (const Case &c : {Case{"after 3 seconds", at(10, 0, 33)}, Case{"just past the hour", at(11, 0, 31)},
                          Case{"just before the hour", at(11, 0, 29)}}) {
        clock.set(at(10, 0, 30));
        start(TPostPaidSession::Create(clock));
        clock.set(c.loggedOutAt);
        session->Refresh();
        session->RequestLogout();
        ASSERT_TRUE(session->Item().LogedOut()) << c.what;
        const qint64 seconds = session->ElapsedSeconds();
        const int minutes = session->BillableMinutes();
        const Currency cost = session->BillableCost();
        const Currency due = session->AmountDue();

        session.reset();
        clock.advanceMinutes(30);
        TSessionItem stored;
        dataSet.LoadStationSession(FakeStation::StationId, stored);
        TSession &restored = start(SessionFactory::CreateFromItem(clock, &dataSet, stored));

        EXPECT_EQ(restored.ElapsedSeconds(), seconds) << c.what;
        EXPECT_EQ(restored.BillableMinutes(), minutes) << c.what;
        EXPECT_EQ(restored.BillableCost(), cost) << c.what;
        EXPECT_EQ(restored.AmountDue(), due) << c.what;
        // Removes the stored row so that the next case starts with a fresh session row.
        sql("DELETE FROM Sessions");
    }
}

// The factory picks the class from the stored session type. For user and code sessions it also
// checks whether the account has a flat end time set, which yields the flat class.
TEST_F(SessionLifecycle, TheFactoryBuildsTheKindOfTheStoredRow)
{
    const int flatUser = addUser(money(1.00));
    const int plainUser = addUser(money(1.00));
    const int flatCode = addCode("FLAT", money(1.00));
    const int plainCode = addCode("PLAIN", money(1.00));
    const TFlatEndInfo flatEnd{true, at(18, 0)};
    dataSet.SetFlatEndTime(TAccountType::atUser, flatUser, flatEnd);
    dataSet.SetFlatEndTime(TAccountType::atCode, flatCode, flatEnd);

    struct Case
    {
        TSessionType kind;
        int accountId;
        const std::type_info &expected;
    };
    const Case cases[] = {
        {TSessionType::stPostpaid, 0, typeid(TPostPaidSession)},   {TSessionType::stPrepaid, 0, typeid(TPrePaidSession)},
        {TSessionType::stUser, plainUser, typeid(TUserSession)},    {TSessionType::stUser, flatUser, typeid(TUserFlatSession)},
        {TSessionType::stCode, plainCode, typeid(TCodeSession)},    {TSessionType::stCode, flatCode, typeid(TCodeFlatSession)},
        {TSessionType::stEmployee, 1, typeid(TEmployeeSession)},   {TSessionType::stGuest, 0, typeid(TGuestSession)},
    };
    for (const Case &row : cases) {
        TSessionItem stored;
        stored.setSessionType(row.kind);
        stored.setAccountId(row.accountId);
        const std::unique_ptr<TSession> created = SessionFactory::CreateFromItem(clock, &dataSet, stored);
        ASSERT_TRUE(created) << int(row.kind);
        // Through a reference: clang warns of unique_ptr's operator* inside typeid.
        const TSession &session = *created;
        EXPECT_EQ(typeid(session), row.expected) << row.expected.name();
    }
    TSessionItem none;
    // An item with no session type set yields no session.
    EXPECT_FALSE(SessionFactory::CreateFromItem(clock, &dataSet, none));
}

} // namespace
