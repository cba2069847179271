// The real quillon-server across what the operator does to it while sessions run: a restart, and a
// station's row deleted followed by a settings reload (SIGHUP).

#include "base/TextUtils.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "ServerDatabase.h"
#include "ServerEndToEnd.h"
#include "TestStation.h"

#include "common/QtPrinters.h"

#include <QTest>


#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

using enum TStationMessageType;
using enum TLoginResult;

constexpr double SecondsPerDay = 86400;

// The first message of one of the types; those before it are dropped. Ticks never end a wait for
// an answer that does not come: the other answer does.
std::optional<QByteArray> FirstOf(TestStation &station, std::initializer_list<QByteArray> answers)
{
    while (const std::optional<QByteArray> message = station.next()) {
        if (std::find(answers.begin(), answers.end(), *message) != answers.end())
            return message;
    }
    return std::nullopt;
}

class SessionRestartEndToEnd : public ServerEndToEnd, public SqlAccess
{
protected:
    // The database as the operator reaches it beside the running server.
    SQLite::Database &db() override
    {
        if (!m_database)
            m_database = std::make_unique<ServerDatabase>(directory.path(), SQLite::OPEN_READWRITE);
        return m_database->db();
    }

    // What the station's session reports when asked.
    static TSessionInfoRec sessionInfo(TestStation &station)
    {
        station.send(StationMessages::sessionInfoRequest());
        const std::optional<QByteArray> answer = station.nextOf(smSessionInfo);
        const std::optional<TSessionInfoRec> info = answer ? StationMessages::readSessionInfo(*answer) : std::nullopt;
        EXPECT_TRUE(info);
        return info.value_or(TSessionInfoRec{});
    }


private:
    std::unique_ptr<ServerDatabase> m_database;
};

class LoggedOutSessionRestart : public SessionRestartEndToEnd, public ::testing::WithParamInterface<int>
{
};

TEST_P(LoggedOutSessionRestart, KeepsItsLengthAndCost)
{
    startServer();
    auto station = admit(QStringLiteral("PC-01"));
    station->send(StationMessages::postpaidStart());
    ASSERT_TRUE(station->nextOf(smSessionSales));
    for (int tick = 0; tick < GetParam(); ++tick)
        ASSERT_TRUE(station->nextOf(smTick));
    station->send(StationMessages::logoutRequest());
    // It waits for its bill rather than ending with nothing to pay.
    ASSERT_EQ(FirstOf(*station, {ServerMessages::loggedOut(true), ServerMessages::session(TSessionType::stNone)}),
              ServerMessages::loggedOut(true));
    const TSessionInfoRec before = sessionInfo(*station);
    ASSERT_GT(before.Cost.get(), Currency());

    ASSERT_EQ(server.stop(), 0) << server.log().toStdString();
    // The row holds the length the station was told, not a whole minute.
    EXPECT_NEAR(real("SELECT EndTime - StartTime FROM Sessions"), before.Duration.get(), 1 / SecondsPerDay);
    startServer();
    TestStation again(station->guid());
    ASSERT_TRUE(again.connectTo(server.port()));
    again.hello(QStringLiteral("PC-01"));
    ASSERT_TRUE(again.nextOf(smConfiguration));
    const TSessionInfoRec after = sessionInfo(again);

    EXPECT_EQ(after.Duration.get(), before.Duration.get());
    EXPECT_EQ(after.TimeCost.get(), before.TimeCost.get());
    EXPECT_EQ(after.Cost.get(), before.Cost.get());
}

// Seconds on the clock before the logout.
INSTANTIATE_TEST_SUITE_P(Ticks, LoggedOutSessionRestart, ::testing::Values(1, 3));

TEST_F(SessionRestartEndToEnd, AStationWhoseRowIsDeletedStartsNothingAndGoesAtTheNextSettingsReload)
{
    startServer();
    auto kept = admit(QStringLiteral("PC-01"));
    auto deleted = admit(QStringLiteral("PC-02"));
    TAccountDataRec account{};
    account.UserName = QStringLiteral("ann");
    account.Password = QStringLiteral("pw");
    kept->send(StationMessages::accountCreate(account));
    ASSERT_TRUE(kept->nextOf(smAccountCreate));
    TAccountCashRec cash{};
    cash.UserName = QStringLiteral("ann");
    cash.Amount = Currency::fromUnits(5);
    kept->send(StationMessages::accountCashCredit(cash));
    ASSERT_TRUE(kept->nextOf(smCreditBooked));
    // A session's station list is the server's.
    kept->send(StationMessages::guestStart());
    ASSERT_TRUE(kept->nextOf(smSessionSales));
    const qint64 keptId = value("SELECT ClientID FROM Clients WHERE ClientName = 'PC-01'");
    const qint64 receipts = value("SELECT COUNT(*) FROM Receipts");
    SQLite::Statement deleteRow(db(), "DELETE FROM Clients WHERE ClientName = 'PC-02'");
    ASSERT_EQ(deleteRow.exec(), 1);

    // Before the reload the station is refused what it would book under the row.
    deleted->send(StationMessages::prepaidStart(Currency::fromUnits(2)));
    EXPECT_EQ(FirstOf(*deleted, {ServerMessages::result(lrNoDatabase), CreditBooked(TPayType::ptMachineCash, Currency::fromUnits(2))}),
              ServerMessages::result(lrNoDatabase));

    ASSERT_EQ(::kill(pid_t(server.processId()), SIGHUP), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.log().contains("settings reloaded"); }, TestStation::TimeoutMs)) << server.log().toStdString();
    kept->send(StationMessages::stationsRequest());
    const std::optional<QByteArray> stations = kept->nextOf(smStations);
    ASSERT_TRUE(stations);
    const QList<TClientRec> listed = StationMessages::readStations(*stations);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).Guid.text(), kept->guid());

    deleted->loginUser(QStringLiteral("ann"), QStringLiteral("pw"));
    deleted->send(StationMessages::postpaidStart());
    deleted->send(StationMessages::prepaidStart(Currency::fromUnits(2)));
    // A hello naming a connected station is answered on this connection: what came before it has
    // been handled.
    THelloRec hello{};
    hello.Name = QStringLiteral("PC-02");
    hello.Guid = kept->guid();
    deleted->send(StationMessages::hello(hello));
    EXPECT_EQ(deleted->nextOf(smResult), ServerMessages::result(lrGuidConnected));

    EXPECT_EQ(value("SELECT COUNT(*) FROM Sessions"), 1);
    EXPECT_EQ(value("SELECT ClientID FROM Sessions"), keptId);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Receipts"), receipts);
    EXPECT_EQ(value("SELECT Credit FROM UserAccounts WHERE UserName = 'ann'"), Currency::fromUnits(5).raw());
}

} // namespace
