/*
 * Tests how orders placed from stations are listed, billed at the cash desk and deleted. Two
 * post-paid sessions run on fake stations against a fake console, and orders are written straight
 * into the data set. When a session bills an order, the console's DoBillClient opens the cash desk
 * on the bill and hands it to a callback set by the test, which books or cancels it. The
 * constructor points the console at the desk before starting the sessions, because billing reaches
 * the desk only through that pointer.
 */
#include "billing/sales/SalesFixture.h"
#include "billing/sales/TAccountSales.h"
#include "billing/sessions/SessionServer.h"
#include "billing/sessions/SessionStation.h"
#include "billing/sessions/TPostPaidSession.h"
#include "cashdesk/CashDeskModel.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A station that passes every login check, prices both modes with pricing 1 and drops whatever it
// is sent. It keeps its own TAccountSales on the test clock, so each session bills into separate
// sales.
class FakeStation final : public SessionStation
{
public:
    FakeStation(int clientId, const Clock &clock) : m_clientId(clientId), m_accountSales(clock) {}

    int ClientId() const override { return m_clientId; }
    QString Guid() const override { return {}; }
    int PostPricingId() const override { return 1; }
    int PrePricingId() const override { return 1; }
    void Send(const QByteArray &) override {}
    void SendResult(TLoginResult, const QString &) override {}
    TLoginResult CheckCode(const QString &, LoginChecks) override { return TLoginResult::lrSuccess; }
    bool TakePasswordHash() override { return true; }
    TAccountSales &AccountSales() override { return m_accountSales; }
    void EndSession(TSession &) override {}

private:
    int m_clientId;
    TAccountSales m_accountSales;
};

// The console's side of billing: every bill opens the cash desk, which the test then books or
// cancels.
class FakeConsole final : public SessionServer
{
public:
    const TServerSettingRec &ServerSettings() const override { return m_settings; }
    void FillClientList(QList<TClientRec> &) const override {}
    void DoNewServerMessage(SessionStation &, const TMessageRec &) override {}
    void DoNewOrder(SessionStation &) override {}
    void DoLogOutBillableSession(SessionStation &) override {}
    void DoOrderChange() override { ++orderChanges; }
    void DoInputRefused(SessionStation &, const QString &) override {}
    void DoBooking(SessionStation &, const Booking &) override {}
    // The callback runs inside the billing call, so the bill is already booked or closed when the
    // session's BillOrder returns. atCashDesk must be set before any bill, since calling an empty
    // std::function throws std::bad_function_call.
    void DoBillClient(SessionStation &, TBillType billType, TSaleList &list, TSales &sales) override
    {
        cashDesk->Open(sales, list, billType);
        atCashDesk(*cashDesk);
    }

    CashDeskModel *cashDesk = nullptr;
    std::function<void(CashDeskModel &)> atCashDesk;
    // Counts DoOrderChange calls. The booking case expects one and the cancelling case none.
    int orderChanges = 0;

private:
    TServerSettingRec m_settings;
};

// Price is the unit price, so 3 Cola at 1.20 make the 3.60 that the tests expect as the line
// amount.
TOrderRec orderLine(int prodId, const QString &name, int quantity, Currency price)
{
    TOrderRec line;
    line.ProdID = prodId;
    line.ProdName = name;
    line.Quantity = quantity;
    line.Price = price;
    line.PercentVAT = Currency::fromUnits(19);
    return line;
}

class Orders : public SalesFixture
{
protected:
    Orders()
    {
        // Client 1 is named "PC 2" and client 2 "PC 1", so a list sorted by station name puts the
        // second session's order first.
        sql("INSERT INTO Clients (ClientID, ClientName) VALUES (?, ?)", 1, "PC 2");
        sql("INSERT INTO Clients (ClientID, ClientName) VALUES (?, ?)", 2, "PC 1");
        console.cashDesk = &cashDesk;
        // Each session starts on its own station. If a start fails, its orders would belong to no
        // running session.
        for (const auto &session : {first.get(), second.get()})
            EXPECT_TRUE(session->Start(session == first.get() ? firstStation : secondStation, &console, &dataSet));
    }

    int orderRows(int orderId)
    {
        // Counts lines by order id only, whatever the session. Here order 0 belongs only to the
        // first session and order 1 only to the second.
        SQLite::Statement query(db(), "SELECT COUNT(*) FROM Orders WHERE OrderID = ?");
        query.bind(1, orderId);
        query.executeStep();
        return query.getColumn(0).getInt();
    }

    // Order 0 of three lines on the first station, order 1 on the second.
    void placeOrders()
    {
        dataSet.AddOrder(first->Item().Id(), {orderLine(1, u"Cola"_s, 3, money(1.20)), orderLine(2, u"Chips"_s, 1, money(1.50)),
                                              orderLine(3, u"Coffee"_s, 2, money(1))});
        dataSet.AddOrder(second->Item().Id(), {orderLine(1, u"Cola"_s, 1, money(1.20))});
    }

    FakeStation firstStation{1, clock};
    FakeStation secondStation{2, clock};
    FakeConsole console;
    CashDeskModel cashDesk{dataSet, *languages, clock, {u"0.00"_s, QLocale::c(), Currency()}};
    std::unique_ptr<TPostPaidSession> first = TPostPaidSession::Create(clock);
    std::unique_ptr<TPostPaidSession> second = TPostPaidSession::Create(clock);
};

TEST_F(Orders, TheOrderListShowsEachOrderOfARunningSessionWithItsTotalByStationName)
{
    placeOrders();
    // An order left behind by a session that has ended.
    dataSet.AddOrder(999, {orderLine(1, u"Cola"_s, 1, money(1.20))});

    QList<OrderListRow> list;
    dataSet.LoadOrderList(list);

    // Two rows, not three: the order of session 999 is left out because no running session has
    // that id.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].ClientName, u"PC 1"_s);
    EXPECT_EQ(list[0].ClientID, 2);
    EXPECT_EQ(list[0].OrderID, 1);
    EXPECT_EQ(list[0].SessionID, second->Item().Id());
    EXPECT_EQ(list[0].Total, money(1.20));
    EXPECT_EQ(list[1].ClientName, u"PC 2"_s);
    EXPECT_EQ(list[1].OrderID, 0);
    // The total sums quantity times price over the lines: 3 × 1.20 + 1 × 1.50 + 2 × 1 = 7.10.
    EXPECT_EQ(list[1].Total, money(3.60 + 1.50 + 2));
}

TEST_F(Orders, BookingABilledOrderDeletesItCancellingKeepsIt)
{
    placeOrders();
    ASSERT_EQ(orderRows(0), 3);
    struct Case
    {
        const char *action;
        std::function<void(CashDeskModel &)> atCashDesk;
        int rowsLeft;
        int receipts;
        int orderChanges;
    };
    // The cases must run in this order. Cancelling has to leave the three lines of order 0 so that
    // the book case can still bill them, and booking deletes them, writes one receipt and signals
    // one order change.
    const Case cases[] = {
        {"cancel", [](CashDeskModel &desk) { desk.Close(); }, 3, 0, 0},
        {"book", [](CashDeskModel &desk) { desk.Book(); }, 0, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        TSaleList shown;
        // Copies the desk's lines before the case acts on the desk, so the test can check what the
        // bill showed even after booking has removed the order.
        console.atCashDesk = [&](CashDeskModel &desk) {
            shown = desk.Lines();
            c.atCashDesk(desk);
        };

        // Bills order 0 of the first session; this reaches FakeConsole::DoBillClient, which runs
        // the callback above.
        first->BillOrder(0);

        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown[0].Amount.get(), money(3.60));
        EXPECT_EQ(orderRows(0), c.rowsLeft);
        // The second session's order 1 stays in both cases.
        EXPECT_EQ(orderRows(1), 1);
        EXPECT_EQ(count("Receipts"), c.receipts);
        EXPECT_EQ(console.orderChanges, c.orderChanges);
    }
    EXPECT_EQ(count("Transactions"), 3);
}

TEST_F(Orders, DeletingFromTheListTakesOnlyThatOrderOfThatSession)
{
    placeOrders();

    // Order 0 under the second session's id matches nothing, because that session holds only order
    // 1. The first session's three lines therefore stay.
    dataSet.DeleteSessionOrder(0, second->Item().Id());
    EXPECT_EQ(orderRows(0), 3);
    dataSet.DeleteSessionOrder(0, first->Item().Id());
    EXPECT_EQ(orderRows(0), 0);
    EXPECT_EQ(orderRows(1), 1);
}

} // namespace
