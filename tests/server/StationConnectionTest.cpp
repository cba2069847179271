// A station's connection and session over time: the watchdog, bad input, the operator's commands,
// ending and moving sessions.

#include "billing/sessions/TSession.h"
#include "link/FrameAssembler.h"
#include "link/StationMessages.h"
#include "ServerFixture.h"

#include <QSignalSpy>
#include <QtEndian>

namespace {

using enum TStationMessageType;

// Starts a guest session and takes its start messages.
void StartGuest(TestStation &station)
{
    // The helper waits for the session's sales message, the last of the start messages. A failed
    // ASSERT returns only from this helper.
    station.send(StationMessages::guestStart());
    ASSERT_TRUE(station.nextOf(smSessionSales));
}

TEST_F(ServerFixture, TheWatchdogRunsFromTheFirstKeepAliveAndDropsAStationThatFallsSilent)
{
    // The watchdog interval is set short so that a silent station is dropped quickly.
    server.setWatchdogInterval(300);
    auto station = admit();
    TClient &client = clientOf(*station);
    // A station that never sends a keep-alive is never dropped for it.
    EXPECT_FALSE(client.WatchdogActive());

    // The spy is attached before the keep-alive, so a disconnect that happens early is still
    // recorded.
    QSignalSpy disconnects(&server, &TServer::clientDisconnect);
    station->send(StationMessages::keepAlive());
    // The first keep-alive switches the watchdog on. Since none follows, the server then drops the
    // station.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.WatchdogActive(); }, TestStation::TimeoutMs));
    ASSERT_TRUE(station->waitForDisconnect());
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects.size() == 1; }, TestStation::TimeoutMs));
    // Once the station has been dropped, the client counts as disconnected and its watchdog is off
    // again.
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.WatchdogActive());
}

TEST_F(ServerFixture, BadInputIsIgnoredWithoutAnAnswer)
{
    auto station = admit();
    // The first byte of each payload is the message type, and the second byte, where present, is
    // its sub-code.
    const QList<QByteArray> badMessages = {
        QByteArray("\x00\x03" "\x04" "ann", 6), // a user login cut short
        QByteArray("\x00\x09", 2),              // an unknown sub-code
        QByteArray("\x00", 1),                  // a session request without its sub-code
        QByteArray("\x2a\x07", 2),              // an unknown flat-rate login
        QByteArray("\x2a\x03" "abc", 5),        // a flat-rate login cut short
        QByteArray("\x14\x01\x02", 3),          // a cash top-up cut short
        QByteArray("\x1e", 1),                  // a type the protocol does not use
        QByteArray("\xff\x00\x01", 3),
        QByteArray("\x02\x07", 2),              // a break state out of range
        QByteArray("\x08", 1),                  // session information without a session
        QByteArray("\x0f\x01", 2),              // a sale cut short
    };
    // The messages go out one after another, with no reads in between.
    for (const QByteArray &message : badMessages)
        station->send(message);
    // A ticket worth nothing is no sale, and the protocol has no answer for a ticket not sold.
    station->send(StationMessages::sellTicket(Currency()));
    // Anything sent in answer would arrive before the tick's messages.
    EXPECT_EQ(tick(*station), (QList<quint8>{T(smSession), T(smTick)}));
    // The out-of-range break state left the client's break unchanged.
    EXPECT_EQ(clientOf(*station).Break(), TBreakType::btNone);
    // None of the bad messages stored a receipt, a session or a code.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Receipts"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Sessions"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CodeAccounts"), 0);
}

TEST_F(ServerFixture, AFrameAnnouncingAHugePayloadDropsOnlyItsOwnConnection)
{
    // A second station, PC-01, stays connected to show that the drop affects only PC-02.
    auto station = admit(QStringLiteral("PC-01"));
    auto broken = admit(QStringLiteral("PC-02"));
    // The header is the frame signature followed by an 8-byte little-endian length. Eight zero
    // bytes are appended and then overwritten with 2^60, far more than any frame could hold.
    QByteArray header = FrameAssembler::signature().toByteArray();
    header.append(8, '\0');
    qToLittleEndian<qint64>(qint64(1) << 60, header.data() + FrameAssembler::SignatureSize);
    broken->sendRaw(header);
    ASSERT_TRUE(broken->waitForDisconnect());

    // After PC-02 is dropped, PC-01 still receives its tick as usual.
    EXPECT_EQ(tick(*station), (QList<quint8>{T(smSession), T(smTick)}));
    EXPECT_FALSE(clientOf(*broken).Connected());
}

TEST_F(ServerFixture, AStationThatDoesNotReadIsDroppedBeforeItsMessagesPileUp)
{
    auto station = admit();
    // The station asks for its configuration again and again and never reads an answer.
    station->connection().socket().setReadBufferSize(1);
    QObject::disconnect(&station->connection().socket(), nullptr, &station->connection(), nullptr);
    const QByteArray request = FrameAssembler::frame(StationMessages::configurationRequest());
    // Each flood holds 1000 configuration requests, and each request is answered by the server.
    QByteArray flood;
    for (int i = 0; i < 1000; ++i)
        flood.append(request);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The loop ends as soon as the server has dropped the client, or fails when the
            // timeout runs out.
            if (!clientOf(*station).Connected())
                return true;
            // The flood is sent again only while less than one flood is waiting to be written.
            // This keeps the test's own send queue bounded.
            if (station->connection().socket().bytesToWrite() < flood.size())
                station->sendRaw(flood);
            return false;
        },
        TestStation::TimeoutMs));
    EXPECT_FALSE(clientOf(*station).Connected());
}

TEST_F(ServerFixture, ATextMessageGoesOnlyToAStationWithASession)
{
    auto station = admit();
    TClient &client = clientOf(*station);
    // The station has no session, so the message is dropped. The tick then shows that nothing else
    // arrived.
    client.SendTextMessage(QStringLiteral("nobody reads this"));
    EXPECT_EQ(tick(*station), (QList<quint8>{T(smSession), T(smTick)}));

    StartGuest(*station);
    // The 300 characters arrive cut to 250. The message has Kind 1, the sender "Server" and the
    // station's own guid.
    client.SendTextMessage(QString(300, u'x'));
    const std::optional<QByteArray> message = station->next();
    ASSERT_TRUE(message);
    const std::optional<TMessageRec> record = StationMessages::readMessage(*message);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Kind, 1);
    EXPECT_EQ(record->Sender.text(), QStringLiteral("Server"));
    EXPECT_EQ(record->Guid.text(), station->guid());
    EXPECT_EQ(record->Text.text(), QString(250, u'x'));
}

TEST_F(ServerFixture, AMessageForTheOperatorIsRaisedWithItsSoundAndAnyOtherComesBack)
{
    auto station = admit();
    StartGuest(*station);
    QSignalSpy messages(&server, &TServer::newServerMessage);
    TMessageRec message{};
    message.Kind = 1;
    message.Sender = QStringLiteral("PC-01");
    message.Text = QStringLiteral("Coffee, please");
    // This guid is not the server's. The message is therefore sent back to the station and is not
    // raised to the operator.
    message.Guid = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
    station->send(StationMessages::message(message));
    EXPECT_EQ(station->next(), ServerMessages::message(message));
    EXPECT_EQ(messages.size(), 0);

    // A message addressed to the server's guid raises newServerMessage and plays the message
    // warning sound once.
    message.Guid = ServerGuid.toString();
    station->send(StationMessages::message(message));
    ASSERT_TRUE(messages.wait(TestStation::TimeoutMs));
    EXPECT_EQ(messages.at(0).at(0).value<TClient *>(), &clientOf(*station));
    EXPECT_EQ(sounds.played, (QStringList{server.Settings().MessageWarningFile}));
}

TEST_F(ServerFixture, ASessionEndingInsideItsOwnMessageOutlivesTheEventsAndIsThenReleased)
{
    auto station = admit();
    StartGuest(*station);
    TClient &client = clientOf(*station);
    const int sessionId = client.Session()->Item().Id();
    int endedId = 0;
    // The lambda runs while endSession is being emitted and the session is still alive, so it can
    // read the session's id.
    QObject::connect(&client, &TClient::endSession, [&](TClient *, TSession *session) { endedId = session->Item().Id(); });
    QSignalSpy ends(&server, &TServer::sessionEnd);

    // A guest owes nothing: logging out finishes the session inside its own message.
    station->send(StationMessages::logoutRequest());
    EXPECT_EQ(station->next(), ServerMessages::session(TSessionType::stNone));
    // The sessionEnd signal is waited for, because it arrives after the logout answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.size() == 1; }, TestStation::TimeoutMs));
    EXPECT_EQ(endedId, sessionId);
    // Once released, the session is no longer on the client. It moves from Sessions to
    // SessionHistory.
    EXPECT_EQ(client.Session(), nullptr);
    EXPECT_EQ(value("SELECT COUNT(*) FROM SessionHistory WHERE SessionID = ?", sessionId), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Sessions"), 0);
}

TEST_F(ServerFixture, SwappingMovesTheSessionToTheOtherStation)
{
    auto from = admit(QStringLiteral("PC-01"));
    auto to = admit(QStringLiteral("PC-02"));
    StartGuest(*from);
    const int sessionId = clientOf(*from).Session()->Item().Id();

    // The session keeps its id. Its Sessions row now points at PC-02, and PC-02 is told it has a
    // guest session.
    server.SwapSession(clientOf(*from), clientOf(*to));
    EXPECT_EQ(clientOf(*from).Session(), nullptr);
    ASSERT_NE(clientOf(*to).Session(), nullptr);
    EXPECT_EQ(clientOf(*to).Session()->Item().Id(), sessionId);
    EXPECT_EQ(value("SELECT ClientID FROM Sessions WHERE SessionID = ?", sessionId), clientOf(*to).Item().Id());
    EXPECT_EQ(to->nextOf(smSession), ServerMessages::session(TSessionType::stGuest));
}

TEST_F(ServerFixture, BillingAStationWithoutSessionOffersItsCashSales)
{
    auto station = admit();
    TClient &client = clientOf(*station);
    QSignalSpy bills(&server, &TServer::billClient);
    // BillClient emits billClient before it returns. Without a session, the signal carries the
    // cash sales, an empty list of lines and the bill type.
    client.BillClient(TBillType::bltProduct);
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills.at(0).at(0).value<TClient *>(), &client);
    EXPECT_EQ(bills.at(0).at(1).value<TSales *>(), &client.CashSales());
    EXPECT_TRUE(bills.at(0).at(2).value<TSaleList>().isEmpty());
    EXPECT_EQ(bills.at(0).at(3).value<TBillType>(), TBillType::bltProduct);
}

TEST_F(ServerFixture, APayLaterSessionBilledAtTheCashDeskEndsAfterTheBill)
{
    auto station = admit();
    station->send(StationMessages::postpaidStart());
    ASSERT_TRUE(station->nextOf(smSessionSales));
    TClient &client = clientOf(*station);
    // Ten minutes pass and a tick runs, so the session owes money when it logs out.
    clock.advanceMinutes(10);
    tick(*station);
    QSignalSpy waiting(&server, &TServer::logOutBillableSession);
    station->send(StationMessages::logoutRequest());
    // The logout is answered with loggedOut(true), and the server raises logOutBillableSession
    // with its warning sound.
    ASSERT_EQ(station->nextOf(smLoggedOut), ServerMessages::loggedOut(true));
    EXPECT_EQ(waiting.size(), 1);
    EXPECT_EQ(sounds.played, (QStringList{server.Settings().EndOfBillableSessionWarningFile}));

    // The cash desk books the bill in cash.
    QObject::connect(&server, &TServer::billClient, [](TClient *, TSales *sales, const TSaleList &lines, TBillType) {
        sales->SellList(TPayType::ptCash, lines);
    });
    QSignalSpy ends(&server, &TServer::sessionEnd);
    // Billing with bltEnd ends the session before the call returns. The ten minutes are booked as
    // one "60 Min" line at 1.00.
    client.BillClient(TBillType::bltEnd);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(client.Session(), nullptr);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Transactions WHERE WareName = '60 Min' AND Amount = ?", raw(money(1))), 1);
}

} // namespace
