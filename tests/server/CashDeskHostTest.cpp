// The cash desk as an injected host: a bill asked for on a station is handed over without waiting,
// and booked later as one step of the station that stores the sale and what follows from it, or
// nothing. A bill is booked once, follows its session to another station, and is not lost when its
// booking cannot be stored.

#include "billing/sessions/TSession.h"
#include "cashdesk/CashDeskBill.h"
#include "link/StationMessages.h"
#include "server/CashDeskHost.h"
#include "ServerFixture.h"

#include <QSignalSpy>

namespace {

using enum TStationMessageType;

// Keeps every bill it is handed, as a cash desk left open would.
class OpenBills final : public CashDeskHost
{
public:
    void OpenBill(TClient &client, std::shared_ptr<CashDeskBill> bill) override
    {
        stations.append(&client);
        bills.append(std::move(bill));
    }

    QList<TClient *> stations;
    QList<std::shared_ptr<CashDeskBill>> bills;
};

class CashDeskHostTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        server.setCashDesk(&host);
    }

    // A pay-later session of ten minutes, logged out and waiting for its bill.
    std::unique_ptr<TestStation> loggedOutPayLater(const QString &name = QStringLiteral("PC-01"))
    {
        auto station = admit(name);
        station->send(StationMessages::postpaidStart());
        EXPECT_TRUE(station->nextOf(smSessionSales));
        clock.advanceMinutes(10);
        tick(*station);
        station->send(StationMessages::logoutRequest());
        EXPECT_EQ(station->nextOf(smLoggedOut), ServerMessages::loggedOut(true));
        return station;
    }

    // The final bill of the station, as handed to the host.
    CashDeskBill &finalBill(TestStation &station)
    {
        const OperationResult asked = clientOf(station).BillClient(TBillType::bltEnd);
        EXPECT_TRUE(asked) << asked.Error.toStdString();
        EXPECT_FALSE(host.bills.isEmpty());
        return *host.bills.last();
    }

    // The smSession messages the station received up to the end of the next tick: what it was told
    // of its session since, and the tick's own.
    QList<QByteArray> sessionMessagesUntilTick(TestStation &station)
    {
        server.Tick();
        QList<QByteArray> told;
        while (const std::optional<QByteArray> message = station.next()) {
            if (TypeOf(*message) == T(smSession))
                told.append(*message);
            if (TypeOf(*message) == T(smTick))
                break;
        }
        return told;
    }

    qint64 receipts() { return value("SELECT COUNT(*) FROM Receipts"); }
    qint64 sessionRows() { return value("SELECT COUNT(*) FROM Sessions"); }

    OpenBills host;
};

TEST_F(CashDeskHostTest, AFinalBillIsHandedOverAtOnceAndEndsTheSessionWhenBookedOnce)
{
    auto station = loggedOutPayLater();
    QSignalSpy waiting(&server, &TServer::billClient);
    QSignalSpy ends(&server, &TServer::sessionEnd);

    CashDeskBill &bill = finalBill(*station);

    EXPECT_EQ(host.stations, (QList<TClient *>{&clientOf(*station)}));
    EXPECT_TRUE(waiting.isEmpty()) << "the host has the bill: nothing waits for the console";
    ASSERT_NE(clientOf(*station).Session(), nullptr) << "handing the bill over books nothing";
    EXPECT_EQ(receipts(), 0);
    ASSERT_EQ(bill.Lines().size(), 1);
    EXPECT_EQ(bill.Lines()[0].Amount.get(), money(1));
    // The cash desk, open later, sees the session as within its final bill: nothing may be left open.
    TPayTypes offered;
    bill.Consult([&](TSales &sales) { offered = sales.GetPayTypes(money(1)); });
    EXPECT_EQ(offered, TPayTypes{TPayType::ptCash});

    const OperationResult booked = bill.Book(TPayType::ptCash, bill.Lines(), [] {});

    EXPECT_TRUE(booked) << booked.Error.toStdString();
    EXPECT_EQ(clientOf(*station).Session(), nullptr);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(sessionRows(), 0);

    const OperationResult again = bill.Book(TPayType::ptCash, bill.Lines(), [] {});
    EXPECT_FALSE(again);
    EXPECT_FALSE(again.Error.isEmpty());
    EXPECT_EQ(receipts(), 1) << "a bill is booked once";
}

TEST_F(CashDeskHostTest, ABillFollowsItsSessionToAnotherStation)
{
    auto from = loggedOutPayLater(QStringLiteral("PC-01"));
    auto to = admit(QStringLiteral("PC-02"));
    CashDeskBill &bill = finalBill(*from);

    ASSERT_TRUE(server.SwapSession(clientOf(*from), clientOf(*to)));
    ASSERT_NE(clientOf(*to).Session(), nullptr);

    EXPECT_NE(bill.Sales(), nullptr);
    EXPECT_TRUE(bill.Book(TPayType::ptCash, bill.Lines(), [] {}));
    EXPECT_EQ(clientOf(*to).Session(), nullptr);
    EXPECT_EQ(value("SELECT ClientID FROM Receipts"), clientOf(*to).Item().Id());
}

TEST_F(CashDeskHostTest, ABookingThatFailsMidwayStoresNothingAndTheBillCanBeBookedAgain)
{
    auto station = loggedOutPayLater();
    CashDeskBill &bill = finalBill(*station);
    const int sessionId = clientOf(*station).Session()->Item().Id();
    TSaleList lines = bill.Lines();
    lines.append(SaleRecord(TWareType::wtAnother, -1, QStringLiteral("Refused"), 1, Currency(), money(2)));
    // The receipt and the time line are written, then the second line fails.
    sql("CREATE TRIGGER RefuseLine BEFORE INSERT ON Transactions WHEN NEW.WareName = 'Refused' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    QSignalSpy ends(&server, &TServer::sessionEnd);

    const OperationResult failed = bill.Book(TPayType::ptCash, lines, [] {});

    EXPECT_FALSE(failed);
    EXPECT_TRUE(failed.Error.contains(QStringLiteral("disk full"))) << failed.Error.toStdString();
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Transactions"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM SessionHistory"), 0);
    EXPECT_TRUE(ends.isEmpty());
    const TSession *session = clientOf(*station).Session();
    ASSERT_NE(session, nullptr) << "the session stays as stored: logged out, waiting for its bill";
    EXPECT_EQ(session->Item().Id(), sessionId);
    EXPECT_TRUE(session->Item().LogedOut());
    EXPECT_EQ(sessionRows(), 1);
    EXPECT_EQ(sessionMessagesUntilTick(*station), (QList<QByteArray>{ServerMessages::session(TSessionType::stPostpaid)}))
        << "the station hears nothing of a booking that was not stored";

    sql("DROP TRIGGER RefuseLine");
    EXPECT_TRUE(bill.Book(TPayType::ptCash, bill.Lines(), [] {}));
    EXPECT_EQ(clientOf(*station).Session(), nullptr);
    EXPECT_EQ(receipts(), 1);
}

TEST_F(CashDeskHostTest, AnOrderIsBilledOnceHoweverManyOfItsBillsAreOpen)
{
    auto station = admit();
    station->send(StationMessages::postpaidStart());
    ASSERT_TRUE(station->nextOf(smSessionSales));
    const int sessionId = clientOf(*station).Session()->Item().Id();
    TOrderRec line{};
    line.ProdID = 1;
    line.ProdName = QStringLiteral("Cola");
    line.Quantity = 2;
    line.Price = money(1.5);
    dataSet.AddOrder(sessionId, {line});
    QSignalSpy orderChanges(&server, &TServer::orderChange);

    ASSERT_TRUE(clientOf(*station).BillOrder(0));
    ASSERT_TRUE(clientOf(*station).BillOrder(0));
    ASSERT_EQ(host.bills.size(), 2);
    ASSERT_EQ(host.bills[0]->Lines().size(), 1);

    EXPECT_TRUE(host.bills[0]->Book(TPayType::ptCash, host.bills[0]->Lines(), [] {}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Orders"), 0);
    EXPECT_EQ(orderChanges.size(), 1);
    EXPECT_FALSE(host.bills[1]->Book(TPayType::ptCash, host.bills[1]->Lines(), [] {}));
    EXPECT_EQ(receipts(), 1);
    EXPECT_NE(clientOf(*station).Session(), nullptr);
}

TEST_F(CashDeskHostTest, AStationsCashSalesAreBilledOnTheStation)
{
    auto station = admit();
    ASSERT_TRUE(clientOf(*station).BillClient(TBillType::bltProduct));
    ASSERT_EQ(host.bills.size(), 1);
    CashDeskBill &bill = *host.bills[0];
    EXPECT_EQ(bill.Sales(), &clientOf(*station).CashSales());

    EXPECT_TRUE(bill.Book(TPayType::ptCash, {SaleRecord(TWareType::wtAnother, -1, QStringLiteral("Print"), 1, Currency(), money(0.5))}, [] {}));
    EXPECT_EQ(value("SELECT ClientID FROM Receipts"), clientOf(*station).Item().Id());
}

TEST_F(CashDeskHostTest, ASwapThatCannotBeStoredLeavesBothStationsAsTheyWere)
{
    auto from = admit(QStringLiteral("PC-01"));
    auto to = admit(QStringLiteral("PC-02"));
    from->send(StationMessages::postpaidStart());
    ASSERT_TRUE(from->nextOf(smSessionSales));
    const int sessionId = clientOf(*from).Session()->Item().Id();
    // The row moves; then the second station, taking the session up, cannot store its clock.
    clock.advanceMinutes(1);
    sql("CREATE TRIGGER RefuseClock BEFORE UPDATE OF EndTime ON Sessions BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    QSignalSpy starts(&server, &TServer::newSession);
    QSignalSpy ends(&server, &TServer::sessionEnd);

    const OperationResult moved = server.SwapSession(clientOf(*from), clientOf(*to));

    EXPECT_FALSE(moved);
    EXPECT_FALSE(moved.Error.isEmpty());
    ASSERT_NE(clientOf(*from).Session(), nullptr);
    EXPECT_EQ(clientOf(*from).Session()->Item().Id(), sessionId);
    EXPECT_EQ(clientOf(*to).Session(), nullptr);
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(value("SELECT ClientID FROM Sessions WHERE SessionID = ?", sessionId), clientOf(*from).Item().Id());
    sql("DROP TRIGGER RefuseClock");
    EXPECT_EQ(sessionMessagesUntilTick(*to), (QList<QByteArray>{ServerMessages::session(TSessionType::stNone)}))
        << "the second station was told of no session";
}

} // namespace
