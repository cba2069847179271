/*
 * Checks how a running postpaid session answers the messages a station sends. The cases cover
 * session information, operator messages, orders, sales statements, history requests, the station
 * list, and short or unknown payloads. The fixture starts a postpaid session before each test.
 * answer() then feeds one payload to HandleMessage and returns only what the station was sent in
 * reply, so each check sees the reply to a single message.
 */
#include "billing/sessions/TEmployeeSession.h"
#include "billing/sessions/TUserSession.h"
#include "link/ServerMessages.h"
#include "SessionFixture.h"

using namespace Qt::StringLiterals;

namespace {

class SessionMessages : public SessionFixture
{
protected:
    // Every test starts with a postpaid session at the fixture's start time.
    SessionMessages() { start(TPostPaidSession::Create(clock)); }

    // Answers the message and returns what the station got for it.
    QList<QByteArray> answer(const QByteArray &payload)
    {
        // Clearing first keeps the replies to earlier messages out of the result.
        station.sent.clear();
        session->HandleMessage(payload);
        return station.sent;
    }
    // Books an open item: a sale paid by debit stays due until the final bill.
    void sellOpen(const char *name, double amount)
    {
        TSaleRec sale = SaleRecord(TWareType::wtAnother, -1, QString::fromLatin1(name), 1, {}, money(amount));
        sale.PayType = TPayType::ptDebit;
        session->HandleMessage(StationMessages::sale(sale));
    }
};

// 30 minutes cost 1.00, the open cola adds 2.50, and the total cost is 3.50.
TEST_F(SessionMessages, SessionInformationTellsTimeCostAndOpenItems)
{
    sellOpen("Cola", 2.50);
    runMinutes(30);

    const QList<QByteArray> sent = answer(StationMessages::sessionInfoRequest());

    ASSERT_EQ(sent.size(), 1);
    const std::optional<TSessionInfoRec> info = StationMessages::readSessionInfo(sent[0]);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->StartTime.get(), at(10, 0, 30));
    EXPECT_EQ(timeText(info->Duration), timeText(DateTime::encodeTime(0, 30, 0)));
    EXPECT_EQ(info->SalesTotal.get(), money(2.50));
    EXPECT_EQ(info->TimeCost.get(), money(1.00));
    EXPECT_EQ(info->Cost.get(), money(3.50));
    EXPECT_FALSE(info->TimeFree);
}

// A message addressed to the server's GUID becomes a server event carrying its text, and the
// station gets no reply. Any other GUID is echoed back to the station as a server message.
TEST_F(SessionMessages, AMessageToTheOperatorGoesToTheConsoleAnyOtherComesBack)
{
    TMessageRec toOperator;
    toOperator.Guid = ServerGuid;
    toOperator.Text = u"Help"_s;
    TMessageRec toStation = toOperator;
    toStation.Guid = u"{00000000-0000-0000-0000-000000000001}"_s;

    EXPECT_TRUE(answer(StationMessages::message(toOperator)).isEmpty());
    EXPECT_EQ(answer(StationMessages::message(toStation)), QList<QByteArray>{ServerMessages::message(toStation)});
    EXPECT_EQ(server.events, QStringList{u"NewServerMessage Help"_s});
}

// Both order lines are stored under order 0. The amount is 2 × 1.20 = 2.40 in raw units.
// BillOrder(0) bills them as bltOrder, deletes them, and clears the current order.
TEST_F(SessionMessages, AnOrderIsStoredBilledAndThenDeleted)
{
    TOrderRec cola;
    cola.ProdID = 4;
    cola.Quantity = 2;
    cola.Price = money(1.20);
    cola.ProdName = u"Cola"_s;
    TOrderRec chips = cola;
    chips.ProdID = 5;
    chips.ProdName = u"Chips"_s;
    const TOrderRec lines[] = {cola, chips};
    answer(StationMessages::order(lines));
    ASSERT_EQ(rows("SELECT SessionID, OrderID, ProdName, Amount FROM Orders"),
              (QStringList{u"%1 0 Cola 24000"_s.arg(session->Item().Id()), u"%1 0 Chips 24000"_s.arg(session->Item().Id())}));

    TSaleList billed;
    server.cashDesk = [&](TBillType type, TSaleList &list, TSales &sales) {
        EXPECT_EQ(type, TBillType::bltOrder);
        billed = list;
        sales.SellList(TPayType::ptCash, list);
    };
    session->BillOrder(0);

    EXPECT_EQ(billed.size(), 2);
    EXPECT_EQ(count("Orders"), 0);
    // The events come in order: the order is announced, billed, then reported changed.
    EXPECT_EQ(server.events, (QStringList{u"NewOrder"_s, u"BillClient"_s, u"OrderChange"_s}));
    EXPECT_EQ(session->CurrentOrderId(), -1);
}

// Without an account, the statement is the session's own receipts. The open cola is left out
// because it is not yet paid.
TEST_F(SessionMessages, TheStatementOfASessionWithoutAccountIsItsOwnReceipts)
{
    session->Sales().SellOne(SaleRecord(TWareType::wtCredit, -1, u"1.00"_s, 1, {}, money(1.00)));
    sellOpen("Cola", 2.50);

    const QList<QByteArray> sent = answer(StationMessages::salesRequest());

    ASSERT_EQ(sent.size(), 1);
    const QList<TSaleRec> statement = StationMessages::readSales(sent[0]);
    ASSERT_EQ(statement.size(), 1) << "open items are no part of a statement";
    EXPECT_EQ(statement[0].WareName.text(), u"1.00"_s);
}

// The postpaid session ignores a history request. An employee session answers with two messages,
// first the log history and then the sales.
TEST_F(SessionMessages, OnlyKindsWithAnAccountAnswerForTheirHistory)
{
    EXPECT_TRUE(answer(StationMessages::historyAndSalesRequest()).isEmpty());

    session->Finish();
    // Clears the ended list left by the first session so that the fixture can start the next one.
    station.ended.clear();
    start(TEmployeeSession::Create(clock, 1));
    const QList<QByteArray> sent = answer(StationMessages::historyAndSalesRequest());
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(quint8(sent[0][0]), quint8(TStationMessageType::smLogHistory));
    EXPECT_EQ(quint8(sent[1][0]), quint8(TStationMessageType::smSales));
}

// The station list in the reply is whatever the server reports.
TEST_F(SessionMessages, TheStationsListComesFromTheServer)
{
    TClientRec other;
    other.Name = u"PC 2"_s;
    server.stations = {other};

    const QList<QByteArray> sent = answer(StationMessages::stationsRequest());

    ASSERT_EQ(sent.size(), 1);
    const QList<TClientRec> stations = StationMessages::readStations(sent[0]);
    ASSERT_EQ(stations.size(), 1);
    EXPECT_EQ(stations[0].Name.text(), u"PC 2"_s);
}

// Each payload is either empty, of an unknown type, only a type byte, or a sale cut short at 100
// bytes. None of them may send a reply, book a transaction, change the credit, or rename the
// account.
TEST_F(SessionMessages, ShortOrUnknownMessagesAreIgnored)
{
    const int user = addUser(money(5.00));
    session->Finish();
    start(TUserSession::Create(clock, user));
    const int transactions = count("Transactions");
    const Currency credit = session->Item().StartCredit();
    const auto typeOnly = [](TStationMessageType type) { return QByteArray(1, char(type)); };

    for (const QByteArray &payload : {QByteArray(), QByteArray(1, char(30)), typeOnly(TStationMessageType::smMessage),
                                      typeOnly(TStationMessageType::smSale), typeOnly(TStationMessageType::smCashCredit),
                                      typeOnly(TStationMessageType::smCodeCredit), typeOnly(TStationMessageType::smAccountDataSave),
                                      StationMessages::sale(SaleRecord(TWareType::wtCredit, -1, u"x"_s, 1, {}, money(1.00))).left(100)}) {
        EXPECT_TRUE(answer(payload).isEmpty()) << payload.toHex().toStdString();
    }
    EXPECT_EQ(count("Transactions"), transactions);
    EXPECT_EQ(session->Item().StartCredit(), credit);
    EXPECT_EQ(rows("SELECT UserName FROM UserAccounts WHERE UserID = ?", user), QStringList{u"anna"_s});
}

} // namespace
