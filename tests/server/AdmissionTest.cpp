// The station registry: admission by hello, registration, refusals, refreshes and the tick.

#include "billing/sessions/TSession.h"
#include "link/StationMessages.h"
#include "ServerFixture.h"

#include <QSignalSpy>

namespace {

using enum TStationMessageType;

TEST_F(ServerFixture, AFirstConnectionRegistersTheStationWithTheDefaultTariffsAndProfile)
{
    QSignalSpy newClients(&server, &TServer::newClient);
    QSignalSpy connects(&server, &TServer::clientConnect);
    auto station = std::make_unique<TestStation>(NewGuidText());
    ASSERT_TRUE(station->connectTo(server.ListeningPort()));
    station->hello(QStringLiteral("PC-07"));

    // Only the types of the first two messages are checked here, not their contents.
    EXPECT_EQ(station->nextTypes(2), (QList<quint8>{T(smSession), T(smHello)}));
    EXPECT_EQ(station->next(), ServerMessages::flatRates({}));
    const std::optional<QByteArray> configuration = station->next();
    ASSERT_TRUE(configuration);
    EXPECT_EQ(TypeOf(*configuration), T(smConfiguration));
    // The configuration sent back carries the name from the hello.
    EXPECT_TRUE(StationMessages::readConfiguration(*configuration).contains("PC-07"));

    // Bound before it joined the list: the console hears of it through newClient alone.
    EXPECT_EQ(newClients.size(), 1);
    EXPECT_EQ(connects.size(), 0);
    const TClient &client = clientOf(*station);
    EXPECT_TRUE(client.Connected());
    // Exactly one row matches the GUID and hello name together with the expected pricing, profile,
    // active and type columns.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Clients WHERE Guid = ? AND ClientName = 'PC-07' AND PostSessionPricingID = 1"
                    " AND PreSessionPricingID = 1 AND ProfileID = 1 AND Active = 1 AND ClientType = 0",
                    station->guid().toStdString()),
              1);
}

TEST_F(ServerFixture, AKnownStationIsBoundAgainAndASecondConnectionWithItsGuidGetsResult12)
{
    QSignalSpy connects(&server, &TServer::clientConnect);
    auto first = admit();
    TestStation second(first->guid());
    ASSERT_TRUE(second.connectTo(server.ListeningPort()));
    second.hello(QStringLiteral("PC-01"));
    // A hello with a GUID already bound to a live connection is answered with lrGuidConnected, and
    // the first binding stays.
    EXPECT_EQ(second.next(), ServerMessages::result(TLoginResult::lrGuidConnected));

    // The second connection stays open and unbound: once the first is gone, its hello admits it.
    first->connection().disconnectFromServer();
    // Waits until the server sees the first connection gone; a hello sent earlier would be refused
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clientOf(second).Connected(); }, TestStation::TimeoutMs));
    second.hello(QStringLiteral("PC-01"));
    EXPECT_EQ(second.nextTypes(4), (QList<quint8>{T(smSession), T(smHello), T(smFlatRates), T(smConfiguration)}));
    // Rebinding a known station fires clientConnect once, and the list still holds one client.
    EXPECT_EQ(connects.size(), 1);
    EXPECT_EQ(server.Clients().size(), 1);
}

TEST_F(ServerFixture, OnlyAStationAdmittedByItsHelloMaySendLargeFrames)
{
    QSignalSpy drops(&server, &TServer::connectionDropped);
    // An unknown message type: ignored, whoever sends it.
    const QByteArray large = QByteArray(1, char(99)) + QByteArray(2 * server.Limits().unadmittedMaxPayload, 'x');
    auto admitted = admit();
    admitted->send(large);
    // The tick still reaches the admitted station, so its oversized frame was skipped without
    // dropping it.
    EXPECT_EQ(tick(*admitted).last(), T(smTick));

    TestStation stranger(NewGuidText());
    ASSERT_TRUE(stranger.connectTo(server.ListeningPort()));
    stranger.send(large);
    // The same frame before any hello closes the connection.
    ASSERT_TRUE(stranger.waitForDisconnect());
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops.at(0).at(1).value<ConnectionDrop>(), ConnectionDrop::InvalidFrameLength);
    EXPECT_TRUE(admitted->connection().isConnected());
}

// One admission case: the test name suffix, the stored settings, the name sent in the hello, and
// whether admission is expected.
struct TicketStationCase
{
    const char *name;
    bool allowed;
    const char *storedPassword;
    QString helloName;
    bool admitted;
};

class TicketStationAdmission : public ServerFixture, public ::testing::WithParamInterface<TicketStationCase>
{
};

TEST_P(TicketStationAdmission, NeedsTicketStationsAllowedAndTheExactPassword)
{
    const TicketStationCase &param = GetParam();
    // The settings are written to the database and take effect only after RefreshSettings.
    sql("UPDATE Setting SET AllowTicketStations = ?, TicketStationPassword = ?", int(param.allowed), std::string(param.storedPassword));
    server.RefreshSettings();
    QSignalSpy refusals(&server, &TServer::helloRefused);

    TestStation kiosk(NewGuidText());
    ASSERT_TRUE(kiosk.connectTo(server.ListeningPort()));
    // The second argument 1 sends the ticket-station kind of hello, which registers a code kiosk.
    kiosk.hello(param.helloName, 1);
    if (param.admitted) {
        EXPECT_EQ(kiosk.nextTypes(4), (QList<quint8>{T(smSession), T(smHello), T(smFlatRates), T(smConfiguration)}));
        EXPECT_EQ(clientOf(kiosk).Item().ClientType(), TkxClientType::ctCodeKiosk);
        // The stored name drops the marker and password, so it reads Kiosk in every admitted case.
        EXPECT_EQ(clientOf(kiosk).Item().Name(), QStringLiteral("Kiosk"));
    } else {
        ASSERT_TRUE(refusals.wait(TestStation::TimeoutMs));
        EXPECT_EQ(refusals.at(0).at(1).value<HelloRefusal>(), HelloRefusal::TicketStationRefused);
        // A refused kiosk leaves no client behind.
        EXPECT_EQ(server.FindClientByGuid(kiosk.guid()), nullptr);
    }
}

// The password follows a marker in the hello name; the marker matches in any letter case, the
// password only exactly. With no stored password, a plain name is admitted.
INSTANTIATE_TEST_SUITE_P(
    Cases, TicketStationAdmission,
    ::testing::Values(TicketStationCase{"NoPasswordAgainstAnEmptyOne", true, "", QStringLiteral("Kiosk"), true},
                      TicketStationCase{"NoPasswordAgainstASetOne", true, "pin", QStringLiteral("Kiosk"), false},
                      TicketStationCase{"MarkerInAnyLetterCase", true, "pin", QStringLiteral("Kiosk\u00a7(PWD)pin"), true},
                      TicketStationCase{"PasswordComparedExactly", true, "pin", QStringLiteral("Kiosk\u00a7(pwd)PIN"), false},
                      TicketStationCase{"TicketStationsNotAllowed", false, "", QStringLiteral("Kiosk"), false}),
    [](const ::testing::TestParamInfo<TicketStationCase> &info) { return std::string(info.param.name); });

TEST_F(ServerFixture, AHelloOfTheOtherKindIsIgnored)
{
    sql("UPDATE Setting SET AllowTicketStations = 1, TicketStationPassword = ''");
    server.RefreshSettings();
    // The GUID is first registered as an ordinary station and then disconnected, so its binding is
    // free.
    auto station = admit();
    station->connection().disconnectFromServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clientOf(*station).Connected(); }, TestStation::TimeoutMs));

    QSignalSpy refusals(&server, &TServer::helloRefused);
    TestStation kiosk(station->guid());
    ASSERT_TRUE(kiosk.connectTo(server.ListeningPort()));
    // Ticket stations are allowed with no password, so only the kind clash with the registered row
    // causes the refusal.
    kiosk.hello(QStringLiteral("PC-01"), 1);
    ASSERT_TRUE(refusals.wait(TestStation::TimeoutMs));
    EXPECT_EQ(refusals.at(0).at(1).value<HelloRefusal>(), HelloRefusal::KindMismatch);
    // The refusal does not bind the connection to the old client.
    EXPECT_FALSE(clientOf(*station).Connected());
}

TEST_F(ServerFixture, AHelloWithoutAGuidRegistersNothing)
{
    QSignalSpy refusals(&server, &TServer::helloRefused);
    // The GUID given is not a GUID, so the hello is refused before anything is stored.
    TestStation station(QStringLiteral("PC-01"));
    ASSERT_TRUE(station.connectTo(server.ListeningPort()));
    station.hello(QStringLiteral("PC-01"));
    ASSERT_TRUE(refusals.wait(TestStation::TimeoutMs));
    EXPECT_EQ(refusals.at(0).at(1).value<HelloRefusal>(), HelloRefusal::InvalidGuid);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Clients"), 0);
    EXPECT_TRUE(server.Clients().isEmpty());
}

TEST_F(ServerFixture, AStationWhoseRowWasDeletedIsRemovedAtTheNextRefresh)
{
    auto kept = admit(QStringLiteral("PC-01"));
    auto deleted = admit(QStringLiteral("PC-02"));
    TClient *gone = &clientOf(*deleted);
    // The row is deleted behind the server's back; only a refresh notices.
    sql("DELETE FROM Clients WHERE ClientID = ?", gone->Item().Id());

    QList<TClient *> listedWhenRemoved;
    QObject::connect(&server, &TServer::clientRemove, [&](TClient *client) {
        EXPECT_EQ(client, gone);
        listedWhenRemoved = server.Clients();
    });
    server.RefreshClients();
    // The removed client is still listed while clientRemove fires and gone only afterwards; the
    // others keep their order.
    EXPECT_EQ(listedWhenRemoved, (QList<TClient *>{&clientOf(*kept), gone}));
    EXPECT_EQ(server.Clients(), (QList<TClient *>{&clientOf(*kept)}));
}

TEST_F(ServerFixture, TheTickRunsOnlyWhileEverySuspensionIsResumed)
{
    EXPECT_TRUE(server.TickScheduled());
    // Suspensions nest: the tick is scheduled only once resumes have matched every suspend.
    server.SuspendTick();
    server.SuspendTick();
    server.ResumeTick();
    EXPECT_FALSE(server.TickScheduled());
    server.ResumeTick();
    EXPECT_TRUE(server.TickScheduled());
    // Resuming more often than suspending banks nothing.
    server.ResumeTick();
    // The extra resume was not counted, so one suspend stops the tick again.
    server.SuspendTick();
    EXPECT_FALSE(server.TickScheduled());
}

TEST_F(ServerFixture, TheTickSendsTheSessionKindAndTheLoggedOutFlagThenTheTick)
{
    auto station = admit();
    server.Tick();
    // With no session the tick sends the kind stNone and the tick, with no status and no
    // logged-out flag.
    EXPECT_EQ(station->next(), ServerMessages::session(TSessionType::stNone));
    EXPECT_EQ(station->next(), ServerMessages::tick());

    station->send(StationMessages::guestStart());
    // Starting a guest session sends app names and sales first; they are consumed so the tick's
    // messages come next.
    ASSERT_TRUE(station->nextOf(smAppNames));
    ASSERT_TRUE(station->nextOf(smSessionSales));
    server.Tick();
    // With a session running, the tick adds a status message before the kind and sends the
    // logged-out flag as false.
    EXPECT_EQ(TypeOf(*station->next()), T(smSessionStatus));
    EXPECT_EQ(station->next(), ServerMessages::session(TSessionType::stGuest));
    EXPECT_EQ(station->next(), ServerMessages::loggedOut(false));
    EXPECT_EQ(station->next(), ServerMessages::tick());
}

TEST_F(ServerFixture, ASessionThatRunsOutInTheTickEndsThereAndTheStationHearsNoKindAfterwards)
{
    auto station = admit();
    station->send(StationMessages::prepaidStart(money(2)));
    // Waits for the credit to be booked before moving the fixture's clock.
    ASSERT_TRUE(station->nextOf(smCreditBooked));
    QSignalSpy ends(&server, &TServer::sessionEnd);

    // Two hours begun are paid; in the 121st minute the credit is used up.
    clock.advanceMinutes(121);
    server.Tick();
    // The session ends inside the tick, so the kind sent is already stNone.
    EXPECT_EQ(station->next(), ServerMessages::session(TSessionType::stNone));
    EXPECT_EQ(station->next(), ServerMessages::tick());
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(clientOf(*station).Session(), nullptr);
    // One transaction for the 120 minutes charged is booked at the full prepaid amount.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Transactions WHERE WareName = '120 Min' AND Amount = ?", raw(money(2))), 1);
}

} // namespace
