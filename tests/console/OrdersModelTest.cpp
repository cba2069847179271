// The orders page's list: the orders of running sessions as stations send them, kept current by
// rereading, applied on their station and deleted.

#include "billing/sessions/TSession.h"
#include "console/OrdersModel.h"
#include "link/StationMessages.h"

#include "server/ServerFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <span>

using namespace Qt::StringLiterals;

namespace {

using enum TStationMessageType;

// Each test gets a fresh server that writes money as "1.00 EUR", with a model over it.
// QAbstractItemModelTester aborts the test at the first breach of the item model rules during any
// change.
class OrdersModelTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        sql("UPDATE Setting SET CurrencySymbol = 'EUR', CurrencyPlacement = 1, CurrencyDigits = 2");
        // Without the refresh the server keeps its old currency settings, and the totals checked
        // below would not end in " EUR".
        server.RefreshSettings();
    }

    // A station with a pay-later session.
    std::unique_ptr<TestStation> payLater(const QString &name)
    {
        auto station = admit(name);
        station->send(StationMessages::postpaidStart());
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a function with a value;
        // a failure is reported and the station is returned anyway.
        EXPECT_TRUE(station->nextOf(smSessionSales));
        return station;
    }

    // Sends an order of one line (a product the server does not know, taken as the station names
    // it) and waits until the server has stored it.
    void order(TestStation &station, int quantity, Currency price)
    {
        TOrderRec line{};
        line.ProdID = 77;
        line.ProdName = QStringLiteral("Cola");
        line.Quantity = quantity;
        line.Price = price;
        // The spy exists before the message is sent, so a newOrder emitted while the send is
        // handled is not missed; wait() gives false after TimeoutMs without one.
        QSignalSpy orders(&server, &TServer::newOrder);
        station.send(StationMessages::order(std::span<const TOrderRec>(&line, 1)));
        ASSERT_TRUE(orders.wait(TestStation::TimeoutMs));
    }

    QStringList shown(int row)
    {
        QStringList texts;
        // The display texts of one row, in column order.
        for (int column = 0; column < model.columnCount(); ++column)
            texts.append(model.index(row, column).data().toString());
        return texts;
    }

    OrdersModel model{server};
    // Declared after the model, so it is built over a model that already exists.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(OrdersModelTest, ListsTheOrdersOfRunningSessionsByStationName)
{
    // Stations are admitted out of name order, one in lower case, to show that rows sort by name
    // regardless of case: pc-01 comes before PC-02.
    auto second = payLater(u"PC-02"_s);
    auto first = payLater(u"pc-01"_s);
    auto ended = payLater(u"PC-03"_s);
    order(*second, 2, money(1.5));
    order(*first, 2, money(600));
    order(*ended, 1, money(1));
    // PC-03's session is finished, so its order must not be listed.
    ASSERT_TRUE(clientOf(*ended).FinishSession());

    // requery() with no row returns 0, the row to show after rereading.
    EXPECT_EQ(model.requery(), 0);

    EXPECT_EQ(model.objectName(), u"qrOrders"_s);
    ASSERT_EQ(model.rowCount(), 2);
    // Quantity times price: 2 × 600 = 1,200.00 with a thousands separator, and 2 × 1.5 = 3.00.
    EXPECT_EQ(shown(0), (QStringList{u"1"_s, u"pc-01"_s, u"1,200.00 EUR"_s}));
    EXPECT_EQ(shown(1), (QStringList{u"0"_s, u"PC-02"_s, u"3.00 EUR"_s}));
    EXPECT_EQ(model.order(1).SessionID, clientOf(*second).Session()->Item().Id());
    EXPECT_EQ(model.order(1).ClientID, clientOf(*second).Item().Id());

    // While the server is inactive, the total is written without the currency symbol.
    server.setActive(false);
    EXPECT_EQ(shown(0).last(), u"1,200.00"_s) << "while the server is inactive";
}

TEST_F(OrdersModelTest, RequeryingKeepsTheOrderShown)
{
    auto station = payLater(u"PC-05"_s);
    auto earlier = payLater(u"PC-01"_s);
    // -1: there is no row to show while no order exists.
    EXPECT_EQ(model.requery(), -1);
    order(*station, 1, money(2));
    order(*station, 1, money(3));
    ASSERT_EQ(model.requery(), 0);

    order(*earlier, 1, money(4));
    // Orders 0 and 1 are PC-05's and order 2 is PC-01's. Sorted by name, PC-01 takes row 0, so
    // PC-05's second order moves from row 1 to row 2.
    EXPECT_EQ(model.requery(1), 2) << "the second order of PC-05, now below PC-01's";
    EXPECT_EQ(model.order(2).OrderID, 1);
    // deleteOrder removes the row's order from the Orders table and returns the row to show next.
    EXPECT_EQ(model.deleteOrder(2), 0) << "the order shown is gone: the first row";
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Orders WHERE OrderID = 1"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Orders"), 2);
}

TEST_F(OrdersModelTest, AnOrderIsAppliedOnItsStation)
{
    auto station = payLater(u"PC-01"_s);
    order(*station, 2, money(1.5));
    ASSERT_EQ(model.requery(), 0);
    // billClient carries the client first, the sale lines third and the bill type fourth.
    QSignalSpy bills(&server, &TServer::billClient);

    ASSERT_TRUE(model.applyOrder(0));

    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills.at(0).at(0).value<TClient *>(), &clientOf(*station));
    EXPECT_EQ(bills.at(0).at(3).value<TBillType>(), TBillType::bltOrder);
    const auto lines = bills.at(0).at(2).value<TSaleList>();
    ASSERT_EQ(lines.size(), 1);
    // One line for the order, 2 × 1.5 = 3.
    EXPECT_EQ(lines.at(0).Amount, money(3));

    ASSERT_TRUE(clientOf(*station).FinishSession());
    // Applying fails once the session has ended, and also for a row that does not exist.
    EXPECT_FALSE(model.applyOrder(0)) << "its session has ended";
    EXPECT_FALSE(model.applyOrder(1));
}

TEST_F(OrdersModelTest, ColumnsAreTitledInTheWindowsLanguage)
{
    QSignalSpy titles(&model, &QAbstractItemModel::headerDataChanged);
    // Setting all titles at once emits headerDataChanged a single time.
    model.setHeaderTexts({u"Order"_s, u"PC"_s, u"Total"_s});

    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(model.headerData(OrdersModel::TotalColumn, Qt::Horizontal).toString(), u"Total"_s);
}

} // namespace
