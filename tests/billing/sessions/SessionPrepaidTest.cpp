/*
 * Checks sessions whose time is paid in advance: plain prepaid sessions and user sessions drawing
 * on an account. It covers how credit turns into paid minutes, when the session ends for lack of
 * credit, what is booked, and how top-ups and sales change the credit. With the test tariff of
 * 1.00 per hour begun, 2.00 of credit buys 120 minutes. The whole paid time is booked as one time
 * line when the session ends.
 */
#include "billing/sessions/TPrePaidSession.h"
#include "billing/sessions/TUserSession.h"
#include "SessionFixture.h"

using namespace Qt::StringLiterals;

namespace {

class SessionPrepaid : public SessionFixture
{
protected:
    TPrePaidSession &startPrepaid(Currency credit) { return start(TPrePaidSession::Create(clock, credit)); }
    // Creates an account with the given credit, limit and unlimited flag, remembers its id in
    // `user`, and starts a session on it.
    TUserSession &startUser(Currency credit, Currency creditLimit = {}, bool noLimitCredit = false)
    {
        user = addUser(credit, creditLimit, noLimitCredit);
        return start(TUserSession::Create(clock, user));
    }
    // The time lines booked, each as "name amount pay type".
    QStringList timeLines()
    {
        // Only lines of the minutes ware type are returned, so credit or product sales in the same
        // receipts are left out.
        return rows("SELECT t.WareName, t.Amount, r.PayType FROM Transactions t JOIN Receipts r ON r.ReceiptID = t.ReceiptID "
                    "WHERE t.WareType = ?",
                    int(TWareType::wtMinutes));
    }
    TSessionStatusRec lastStatus()
    {
        // Reads the latest status sent to the station; if no status was sent or none can be read,
        // a default record is returned instead.
        return StationMessages::readSessionStatus(station.last(TStationMessageType::smSessionStatus)).value_or(TSessionStatusRec{});
    }

    int user = 0;
};

// After 61 minutes both paid hours have begun, so the shown credit is 0.00. The remaining time is
// 120 − 61 = 59 minutes, which is 3540 seconds.
TEST_F(SessionPrepaid, TwoEurosBuyTwoHoursBegunAndEndWithOneReceiptFromCredit)
{
    TPrePaidSession &prepaid = startPrepaid(money(2.00));
    EXPECT_EQ(prepaid.PaidMinutes(), 120);

    runMinutes(61);
    EXPECT_EQ(prepaid.CurrentCredit(), money(0.00));
    EXPECT_EQ(prepaid.RemainingSeconds(), 3540);
    EXPECT_EQ(timeText(lastStatus().TimeValue), timeText(DateTime::encodeTime(0, 59, 0)));
    TBarData bar;
    prepaid.FillBarData(bar);
    EXPECT_EQ(bar.Credit, money(0.00));
    EXPECT_EQ(bar.StartCredit, money(2.00));
    EXPECT_EQ(timeText(bar.DurationTime), timeText(DateTime::encodeTime(0, 59, 0)));

    // At exactly 120 minutes the paid time is used up but the session still runs. One minute later
    // it ends, and the 120 minutes are booked in one line for 2.00.
    runMinutes(59);
    EXPECT_EQ(prepaid.AvailableCredit(), money(0.00));
    EXPECT_FALSE(ended());

    runMinutes(1);
    EXPECT_TRUE(ended());
    EXPECT_EQ(timeLines(), QStringList{u"120 Min 20000 1"_s});
    EXPECT_EQ(prepaid.Item().LastCredit(), money(0.00));
}

// 1.00 pays for 60 minutes, and the 120 minutes away use all of it. The restored session's Start
// returns false, ends the session at once, skips the start messages, and books the hour.
TEST_F(SessionPrepaid, ASessionWhoseCreditRanOutWhileTheConsoleWasAwayEndsWhenRestored)
{
    startPrepaid(money(1.00));
    runMinutes(30);
    session.reset();
    clock.advanceMinutes(120);
    station.sent.clear();

    TSessionItem stored;
    dataSet.LoadStationSession(FakeStation::StationId, stored);
    std::unique_ptr<TPrePaidSession> restored = TPrePaidSession::CreateFromItem(clock, stored);
    TPrePaidSession &prepaid = *restored;
    session = std::move(restored);

    EXPECT_FALSE(prepaid.Start(station, &server, &dataSet));
    EXPECT_EQ(station.ended, QList<TSession *>{&prepaid});
    EXPECT_EQ(station.countOf(TStationMessageType::smAppNames), 0) << "no start messages for an ended session";
    EXPECT_EQ(count("Sessions"), 0);
    EXPECT_EQ(timeLines(), QStringList{u"60 Min 10000 1"_s});
}

// 5.00 of credit plus a limit of −3.00 gives 8.00 to spend, which buys 480 minutes. The shown
// credit stops at −3.00 even after the time runs past that.
TEST_F(SessionPrepaid, AUserRunsDownToTheCreditLimitAndTheAccountKeepsTheBalance)
{
    TUserSession &session = startUser(money(5.00), money(-3.00));
    EXPECT_EQ(session.PaidMinutes(), 480);

    runMinutes(479);
    EXPECT_EQ(session.CurrentCredit(), money(-3.00));
    EXPECT_FALSE(ended());
    runMinutes(10);
    EXPECT_EQ(session.CurrentCredit(), money(-3.00)) << "never shown below the limit";
    EXPECT_TRUE(ended());

    EXPECT_EQ(timeLines(), QStringList{u"480 Min 80000 1"_s});
    EXPECT_EQ(accountCredit(user), money(-3.00));
}

// With no credit limit the session keeps running, and the remaining time stays at 86399 seconds,
// one second short of a day. Ten hours take the credit to −10.00.
TEST_F(SessionPrepaid, UnlimitedCreditNeverEndsForLackOfCredit)
{
    TUserSession &session = startUser(money(0.00), {}, /*noLimitCredit=*/true);
    runMinutes(10 * 60);

    EXPECT_FALSE(ended());
    EXPECT_EQ(session.RemainingSeconds(), 86399);
    EXPECT_EQ(session.CurrentCredit(), money(-10.00));
    EXPECT_FALSE(lastStatus().CreditLimited);
}

// While the final bill is open, neither more time nor a debit payment is offered. While the
// session is running, both are.
TEST_F(SessionPrepaid, TheFinalBillOffersNeitherTimeNorPaymentLater)
{
    TPrePaidSession &prepaid = startPrepaid(money(2.00));
    const auto offers = [&] { return std::pair(prepaid.Sales().GetWareTypes(), prepaid.Sales().GetPayTypes(money(1.00))); };
    const auto running = offers();
    std::pair<TWareTypes, TPayTypes> billing;
    server.cashDesk = [&](TBillType, TSaleList &, TSales &) { billing = offers(); };
    prepaid.Bill(TBillType::bltEnd);

    EXPECT_TRUE(running.first.contains(TWareType::wtMinutes));
    EXPECT_EQ(running.second, (TPayTypes{TPayType::ptCash, TPayType::ptCredit, TPayType::ptDebit}));
    EXPECT_FALSE(billing.first.contains(TWareType::wtMinutes));
    EXPECT_EQ(billing.second, (TPayTypes{TPayType::ptCash, TPayType::ptCredit}));
}

// Credit bought for cash raises the start credit. Products paid from credit lower it. Any other
// pairing leaves it unchanged.
TEST_F(SessionPrepaid, CreditBoughtRaisesAndCreditSpentLowersTheStartCredit)
{
    struct Case
    {
        TWareType ware;
        TPayType pay;
        double change;
    };
    const Case cases[] = {
        {TWareType::wtCredit, TPayType::ptCash, +1.50},
        {TWareType::wtCredit, TPayType::ptCredit, 0.00},
        {TWareType::wtProduct, TPayType::ptCredit, -1.50},
        {TWareType::wtProduct, TPayType::ptCash, 0.00},
    };
    TUserSession &session = startUser(money(5.00));
    for (const Case &sale : cases) {
        const Currency before = session.Item().StartCredit();
        session.Sales().SellOneAs(sale.pay, SaleRecord(sale.ware, -1, u"line"_s, 1, {}, money(1.50)));
        EXPECT_EQ(session.Item().StartCredit() - before, money(sale.change)) << int(sale.ware) << ' ' << int(sale.pay);
    }
    // The net change is +1.50 − 1.50, so 5.00 remains, which pays for 300 minutes.
    EXPECT_EQ(session.PaidMinutes(), 5 * 60) << "recalculated from the new credit";
}

// Cash inserted at the station is booked as machine cash and confirmed with one credit-booked
// message. A negative amount is ignored.
TEST_F(SessionPrepaid, MoneyInsertedAtTheStationIsCreditedAndConfirmed)
{
    TPrePaidSession &prepaid = startPrepaid(money(1.00));

    prepaid.HandleMessage(StationMessages::cashCredit(money(1.00)));
    prepaid.HandleMessage(StationMessages::cashCredit(money(-5.00)));

    EXPECT_EQ(prepaid.Item().StartCredit(), money(2.00));
    EXPECT_EQ(prepaid.PaidMinutes(), 120);
    const std::optional<TCreditBookedRec> booked = StationMessages::readCreditBooked(station.last(TStationMessageType::smCreditBooked));
    ASSERT_TRUE(booked);
    EXPECT_EQ(booked->PayType.value(), TPayType::ptMachineCash);
    EXPECT_EQ(booked->Amount.get(), money(1.00));
    EXPECT_EQ(station.countOf(TStationMessageType::smCreditBooked), 1) << "a negative sum is no money";
    EXPECT_EQ(rows("SELECT t.WareName, t.WareType, r.PayType FROM Transactions t JOIN Receipts r ON r.ReceiptID = t.ReceiptID"),
              QStringList{u"1.00 EUR 3 3"_s});
}

// After the first paid hour the second hour has already begun, 30 seconds in. Money inserted
// before any tick notices keeps the session going. The shown credit is 2.00 less two hours begun,
// which is 0.00, and no time line is booked yet.
TEST_F(SessionPrepaid, MoneyInsertedJustAfterTheCreditRanOutKeepsTheSessionRunning)
{
    TPrePaidSession &prepaid = startPrepaid(money(1.00));
    runMinutes(60);
    ASSERT_FALSE(ended());
    // Half a minute later the second hour has begun, but no tick has noticed yet.
    clock.advanceSeconds(30);

    prepaid.HandleMessage(StationMessages::cashCredit(money(1.00)));

    EXPECT_FALSE(ended());
    EXPECT_EQ(prepaid.CurrentCredit(), money(0.00));
    EXPECT_TRUE(timeLines().isEmpty());
}

// Machine cash that arrives from inside the cash desk callback is still added to the start credit.
TEST_F(SessionPrepaid, MoneyInsertedDuringTheOperatorsBillIsStillCredited)
{
    TPrePaidSession &prepaid = startPrepaid(money(1.00));
    server.cashDesk = [&](TBillType, TSaleList &, TSales &) { prepaid.HandleMessage(StationMessages::cashCredit(money(1.00))); };

    prepaid.Bill(TBillType::bltEnd);

    EXPECT_EQ(prepaid.Item().StartCredit(), money(2.00));
}

// The whole 120 paid minutes are booked even though only 30 were used. The second Finish books
// nothing more and does not end the session again.
TEST_F(SessionPrepaid, FinishingTwiceChargesTheTimeOnce)
{
    TPrePaidSession &prepaid = startPrepaid(money(2.00));
    runMinutes(30);

    prepaid.Finish();
    prepaid.Finish();

    EXPECT_EQ(timeLines(), QStringList{u"120 Min 20000 1"_s});
    EXPECT_EQ(station.ended.size(), 1);
}

// 1.50 pays for one full hour and leaves 0.50 over. Asking for 30 more minutes prices a whole hour
// begun at 1.00, and the first minute carries no extra charge.
TEST_F(SessionPrepaid, MoreTimeIsPricedAfterThePaidMinutesWithoutASecondFee)
{
    TPrePaidSession &prepaid = startPrepaid(money(1.50)); // one hour paid, half an hour of credit left over
    TCostInfo1 cost;
    prepaid.Sales().CalcDurationCost(30, cost);

    EXPECT_EQ(cost.Minutes, 60);
    EXPECT_EQ(cost.Cost, money(1.00));
    EXPECT_EQ(cost.Total, money(1.00));
    EXPECT_EQ(cost.FirstMinuteCost, money(1.00));
}

} // namespace
