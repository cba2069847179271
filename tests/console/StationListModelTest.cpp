// The main window's live station lists, over a server running in this process on a fresh data
// directory, its clock moved by hand.

#include "console/StationListModel.h"
#include "console/TicketStationListModel.h"

#include "base/MessageMonitorList.h"
#include "base/Notifications.h"
#include "billing/sessions/TSession.h"
#include "link/StationMessages.h"
#include "server/TClient.h"
#include "server/TServer.h"

#include "common/Money.h"
#include "common/QtPrinters.h"
#include "console/ConsoleServer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Column = StationListModel::Column;
using RowState = StationRowsModel::RowState;

// Each test gets a fresh ConsoleServer in console, because gtest builds the fixture anew per test;
// the helpers only forward to it so test bodies read as actions on the stations.
class StationListModelTest : public ::testing::Test
{
protected:
    // An ASSERT here ends the test before its body, so no test runs against a console that failed
    // to set up.
    void SetUp() override { ASSERT_EQ(console.error(), QString()); }

    TServer &server() { return console.server(); }
    // Kind 0 puts a station into StationListModel; the first test shows that kind 1 lands in
    // TicketStationListModel instead.
    TClient &arrive(const QString &name, quint8 kind = 0) { return console.arrive(name, kind); }
    // Moves the console's hand-moved clock forward, so durations and totals change without real
    // waiting.
    void tick(qint64 seconds) { console.tick(seconds); }
    template<typename... Values>
    void sql(const char *statement, const Values &...values)
    {
        console.sql(statement, values...);
    }
    void broadcast(int notification) { console.notifications().broadcast(notification); }

    // Checked by QAbstractItemModelTester as long as it lives.
    template<typename Model>
    std::unique_ptr<Model> list()
    {
        // Every list gets the C locale, so number and time texts in the expectations do not depend
        // on the machine running the tests.
        auto model = std::make_unique<Model>(server(), console.languages(), console.notifications(), QLocale::c());
        // The tester is parented to the model and dies with it; Fatal mode stops at the first
        // inconsistency the model reports.
        new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal, model.get());
        return model;
    }

    // Reads the display text of every column, giving an empty string for an empty cell.
    static QStringList rowTexts(const QAbstractItemModel &model, int row)
    {
        QStringList texts;
        for (int column = 0; column < model.columnCount(); ++column)
            texts.append(model.index(row, column).data().toString());
        return texts;
    }

    ConsoleServer console;
};

// known arrives before the lists exist and arrived after, so both the initial fill and a later
// arrival are covered.
TEST_F(StationListModelTest, TakesTheStationsInArrivalOrderAndTheTicketStationsApart)
{
    TClient &known = arrive(QStringLiteral("PC-02"));
    auto stationsModel = list<StationListModel>();
    auto tickets = list<TicketStationListModel>();
    TClient &arrived = arrive(QStringLiteral("PC-01"));
    TClient &kiosk = arrive(QStringLiteral("Kiosk"), 1);

    EXPECT_EQ(stationsModel->objectName(), QStringLiteral("StationListModel"));
    ASSERT_EQ(stationsModel->rowCount(), 2);
    // known comes first although "PC-02" sorts after "PC-01": rows keep arrival order, not name
    // order.
    EXPECT_EQ(stationsModel->clientAt(0), &known);
    EXPECT_EQ(stationsModel->clientAt(1), &arrived);
    EXPECT_EQ(stationsModel->rowOf(&arrived), 1);
    EXPECT_EQ(stationsModel->rowOf(&kiosk), -1);
    ASSERT_EQ(tickets->rowCount(), 1);
    EXPECT_EQ(tickets->clientAt(0), &kiosk);
    // The ticket station has two columns, its name and a last action that stays empty until it
    // sells something.
    EXPECT_EQ(rowTexts(*tickets, 0), (QStringList{QStringLiteral("Kiosk"), QString()}));

    // The station known before the list has its row deleted: the refresh lets it go.
    sql("DELETE FROM Clients WHERE ClientID = ?", known.ClientId());
    // After the refresh, arrived moves up from row 1 to row 0, and asking for the old row 1 yields
    // nullptr instead of a stale client.
    server().RefreshClients();
    ASSERT_EQ(stationsModel->rowCount(), 1);
    EXPECT_EQ(stationsModel->clientAt(0), &arrived);
    EXPECT_EQ(stationsModel->rowOf(&arrived), 0);
    EXPECT_EQ(stationsModel->clientAt(1), nullptr);
}

TEST_F(StationListModelTest, ShowsEachKindOfSessionWithItsTimeAndMoney)
{
    struct Case
    {
        const char *name;
        std::function<void(TClient &)> start;
        qint64 seconds;
        QStringList expected;
    };
    // The six columns are name, start, duration, session type, an empty one and total. At one hour
    // begun costing 1.00, 90 seconds of pay-later cost 1.00 €. After 25 hours the total is 25.00 €
    // while the duration text stops at 23:59:59. Guest and employee sessions cost 0.00 €.
    const std::vector<Case> cases = {
        {"no session: only the name", [](TClient &) {}, 90, {QStringLiteral("PC"), {}, {}, {}, {}, {}}},
        {"pay-later", [](TClient &client) { client.StartPostPaid(); }, 90,
         {QStringLiteral("PC"), QStringLiteral("10:00:00"), QStringLiteral("00:01:30"), QStringLiteral("Pay later"), {},
          QStringLiteral("1.00 €")}},
        {"pay-later for 25 hours", [](TClient &client) { client.StartPostPaid(); }, 25 * 3600,
         {QStringLiteral("PC"), QStringLiteral("10:00:00"), QStringLiteral("23:59:59"), QStringLiteral("Pay later"), {},
          QStringLiteral("25.00 €")}},
        {"guest", [](TClient &client) { client.StartGuest(); }, 60,
         {QStringLiteral("PC"), QStringLiteral("10:00:00"), QStringLiteral("00:01:00"), QStringLiteral("Guest"), {}, QStringLiteral("0.00 €")}},
        {"employee", [](TClient &client) { client.StartEmployee(1); }, 60,
         {QStringLiteral("PC"), QStringLiteral("10:00:00"), QStringLiteral("00:01:00"), QStringLiteral("Employee: Administrator"), {},
          QStringLiteral("0.00 €")}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The clock is reset each round so the start column reads 10:00:00 in every case rather
        // than after the previous case's ticks.
        console.clock.set(ConsoleServer::start());
        TClient &client = arrive(QStringLiteral("PC"));
        auto model = list<StationListModel>();
        test.start(client);
        tick(test.seconds);
        EXPECT_EQ(rowTexts(*model, model->rowOf(&client)), test.expected);
        // Row 0 is read directly because the clean-up below leaves "PC" as the only row in each
        // round.
        EXPECT_TRUE(model->index(0, Column::colSessionType).data(StationRowsModel::StrongRole).toBool());
        EXPECT_FALSE(model->index(0, Column::colTotal).data(StationRowsModel::StrongRole).toBool());
        // Clears every station so the next case's "PC" is a new, single row.
        sql("DELETE FROM Clients");
        server().RefreshClients();
    }
}

// A row's state comes from the station before its session: the logged-out session still exists
// when the station turns inactive, yet the row shows Inactive.
TEST_F(StationListModelTest, ColoursARowByItsStationFirstThenItsSession)
{
    TClient &client = arrive(QStringLiteral("PC-01"));
    auto model = list<StationListModel>();
    const auto state = [&] { return model->index(0, 0).data(StationRowsModel::RowStateRole).value<RowState>(); };
    EXPECT_EQ(state(), RowState::Normal);
    EXPECT_TRUE(model->index(0, 0).data(StationRowsModel::ConnectedRole).toBool());

    // A session with something to pay stays, logged out, until it is billed.
    client.StartPostPaid();
    tick(60);
    client.RunStep([&] { client.Session()->RequestLogout(); });
    // After 60 seconds of pay-later, something is due, so the session stays in the row as logged
    // out rather than ending.
    EXPECT_EQ(state(), RowState::LoggedOut);

    sql("UPDATE Clients SET Active = 0 WHERE ClientID = ?", client.ClientId());
    // The Active flag reaches the list only through the settings refresh.
    server().RefreshSettings();
    EXPECT_EQ(state(), RowState::Inactive);

    console.stations.front()->connection().disconnectFromServer();
    // The disconnection travels through the socket, so ConnectedRole turns false only after the
    // event loop runs; qWaitFor spins it for up to TimeoutMs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->index(0, 0).data(StationRowsModel::ConnectedRole).toBool(); }, TestStation::TimeoutMs));
}

TEST_F(StationListModelTest, ATickReportsOnlyTheCellsItChanged)
{
    TClient &running = arrive(QStringLiteral("PC-01"));
    arrive(QStringLiteral("PC-02"));
    TClient &guest = arrive(QStringLiteral("PC-03"));
    auto model = list<StationListModel>();
    running.StartPostPaid();
    guest.StartGuest();
    // This first tick happens before the spies exist, so the changes from starting the sessions
    // are not counted.
    tick(1);

    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    // One second changes only the duration of rows 0 and 2, and each change is its own one-cell
    // signal. PC-02, without a session, sends nothing, and no reset is used.
    tick(1);
    const auto span = [&](int at) {
        const QModelIndex from = changed.at(at).at(0).value<QModelIndex>();
        const QModelIndex to = changed.at(at).at(1).value<QModelIndex>();
        return QList<int>{from.row(), from.column(), to.row(), to.column()};
    };
    // The duration of the two sessions; the station without a session and the rest stay.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(span(0), (QList<int>{0, Column::colDuration, 0, Column::colDuration}));
    EXPECT_EQ(span(1), (QList<int>{2, Column::colDuration, 2, Column::colDuration}));
    EXPECT_EQ(reset.size(), 0);

    // An hour begun costs another 1.00: duration and total.
    changed.clear();
    // Crossing into the second hour also changes the pay-later total, so row 0's signal spans from
    // the duration to the total column. There are still two signals, one per running session.
    tick(3600);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(span(0), (QList<int>{0, Column::colDuration, 0, Column::colTotal}));
}

// The total shows the currency sign only while the server is active, and the model reads the
// format again only on DisplayFormatsChanged.
TEST_F(StationListModelTest, WritesMoneyAsTheDisplayFormatsSay)
{
    TClient &client = arrive(QStringLiteral("PC-01"));
    auto model = list<StationListModel>();
    client.StartPostPaid();
    tick(60);
    const struct
    {
        bool active;
        QString total;
    } cases[] = {{false, QStringLiteral("1.00")}, {true, QStringLiteral("1.00 €")}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.active);
        server().setActive(test.active);
        broadcast(Notifications::DisplayFormatsChanged);
        EXPECT_EQ(model->index(0, Column::colTotal).data().toString(), test.total);
    }
}

// Each language switch renames the header and the session-type text, and sends headerDataChanged
// once, so two switches give two signals.
TEST_F(StationListModelTest, FollowsTheLanguage)
{
    TClient &client = arrive(QStringLiteral("PC-01"));
    auto model = list<StationListModel>();
    client.StartPostPaid();
    QSignalSpy titles(model.get(), &QAbstractItemModel::headerDataChanged);
    const struct
    {
        const char *language;
        QString durationTitle;
        QString status;
    } cases[] = {{"Deutsch", QStringLiteral("Dauer"), QStringLiteral("Postpaid")}, {"English", QStringLiteral("Duration"), QStringLiteral("Pay later")}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.language);
        console.languages().setLanguage(QString::fromLatin1(test.language));
        EXPECT_EQ(model->headerData(Column::colDuration, Qt::Horizontal).toString(), test.durationTitle);
        EXPECT_EQ(model->index(0, Column::colSessionType).data().toString(), test.status);
    }
    EXPECT_EQ(titles.size(), 2);
}

TEST_F(StationListModelTest, ShowsTheLastTicketATicketStationSold)
{
    arrive(QStringLiteral("Kiosk"), 1);
    auto model = list<TicketStationListModel>();
    server().setLocale(QLocale(QLocale::German, QLocale::Germany));
    broadcast(Notifications::DisplayFormatsChanged);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    TestStation &kiosk = *console.stations.front();
    // With the German locale broadcast above, money(1234) must appear as 1.234,00 € in the last
    // action.
    kiosk.send(StationMessages::sellTicket(money(1234)));
    const std::optional<QByteArray> ticket = kiosk.nextOf(TStationMessageType::smTicket);
    ASSERT_TRUE(ticket);
    // The code is generated by the server, so it is read from the ticket message instead of being
    // written into the expectation.
    const QString code = StationMessages::readTicket(*ticket)->Code.text();
    // The model learns of the sale asynchronously, so the test waits for its first dataChanged
    // before reading the cell.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, TestStation::TimeoutMs));
    EXPECT_EQ(model->index(0, TicketStationListModel::colTicketStationLastAction).data().toString(),
              QStringLiteral("2 Mar 2026 10:00:00  Code: ") + code + QStringLiteral("  Value: 1.234,00 €"));
}

} // namespace
