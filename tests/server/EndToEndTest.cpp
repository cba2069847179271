// The real quillon-server, driven over loopback by stations played by the tests.

#include "base/TextUtils.h"
#include "data/Database.h"
#include "data/DataDirectory.h"
#include "data/TDBConnection.h"
#include "link/FrameAssembler.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "ServerEndToEnd.h"
#include "TestStation.h"

#include "common/Money.h"
#include "common/QtPrinters.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <tuple>

namespace {

using enum TStationMessageType;
using enum TLoginResult;

// Fixture over ServerEndToEnd that adds two helpers; they drive the account steps at a station and
// assert each answer in the order the server sends it.
class EndToEnd : public ServerEndToEnd
{
protected:
    // Creates the user account "ann" at a station and pays cash into it.
    void createAccount(TestStation &station, Currency cash)
    {
        // Value-initialised, so every field not set below starts zeroed.
        TAccountDataRec account{};
        account.UserName = QStringLiteral("ann");
        account.Password = QStringLiteral("pw");
        station.send(StationMessages::accountCreate(account));
        // nextOf waits past other messages, such as ticks and session messages, until one of the
        // given type arrives.
        ASSERT_EQ(station.nextOf(smAccountCreate), ServerMessages::accountCreated());
        // A new account holds no credit, so once the cash is paid in, the credit equals the cash;
        // this is why the same amount is passed twice.
        topUp(station, cash, cash);
    }

    // Cash paid in for "ann"; the password is not asked for.
    void topUp(TestStation &station, Currency cash, Currency creditAfter)
    {
        TAccountCashRec top{};
        top.Amount = cash;
        top.UserName = QStringLiteral("ann");
        top.Password = QStringLiteral("not her password");
        station.send(StationMessages::accountCashCredit(top));
        // The server answers a top-up with the account's new credit and then the booked payment;
        // next() takes the message right after, so this order is part of the check.
        ASSERT_EQ(station.nextOf(smAccountInfo), AccountInfo(QStringLiteral("ann"), creditAfter));
        ASSERT_EQ(station.next(), CreditBooked(TPayType::ptMachineCash, cash));
    }

};

TEST_F(EndToEnd, ANewStationIsAdmittedAndThenTicksEverySecond)
{
    startServer();
    // A fresh GUID makes the server treat this as a station it has never seen.
    TestStation station(NewGuidText());
    ASSERT_TRUE(station.connectTo(server.port()));
    station.hello(QStringLiteral("PC-01"));
    // Admission arrives as these four messages in this fixed order, a session message coming
    // before the answer to the hello.
    EXPECT_EQ(station.nextTypes(4), (QList<quint8>{T(smSession), T(smHello), T(smFlatRates), T(smConfiguration)}));
    // From then on, a session message followed by a tick arrives each second; two seconds are
    // checked here.
    EXPECT_EQ(station.nextTypes(4), (QList<quint8>{T(smSession), T(smTick), T(smSession), T(smTick)}));
}

TEST_F(EndToEnd, ASecondConnectionWithTheGuidOfAConnectedStationGetsResult12)
{
    startServer();
    auto first = admit(QStringLiteral("PC-01"));
    // The refusal comes from reusing the GUID of the first station while that station is still
    // connected.
    TestStation second(first->guid());
    ASSERT_TRUE(second.connectTo(server.port()));
    second.hello(QStringLiteral("PC-01"));
    EXPECT_EQ(second.next(), ServerMessages::result(lrGuidConnected));
}

TEST_F(EndToEnd, AnAccountCreatedAtAStationIsToppedUpLogsInRunsAndIsBilledAtLogout)
{
    startServer();
    auto station = admit(QStringLiteral("PC-01"));
    // The statement below checks for the 3.00 paid in and one 60-minute charge of 1.00.
    createAccount(*station, money(3));

    station->loginUser(QStringLiteral("ann"), QStringLiteral("pw"));
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stUser));
    const std::optional<TSessionStatusRec> status = StationMessages::readSessionStatus(*station->next());
    ASSERT_TRUE(status);
    // Nothing is charged at login, so the session starts with all 3.00.
    EXPECT_EQ(status->StartCredit.get(), money(3));
    // Prices count whole seconds: let the clock pass into the next second before logging out.
    ASSERT_TRUE(station->nextOf(smTick));
    ASSERT_TRUE(station->nextOf(smTick));

    // Nothing is owed at the cash desk: logging out bills the hour begun from the credit at once.
    station->send(StationMessages::logoutRequest());
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stNone));
    // The second login gives a session in which salesRequest returns the account's statement;
    // smSessionSales is awaited first, so the request follows it.
    station->loginUser(QStringLiteral("ann"), QStringLiteral("pw"));
    ASSERT_TRUE(station->nextOf(smSessionSales));
    station->send(StationMessages::salesRequest());
    const QList<TSaleRec> statement = StationMessages::readSales(*station->nextOf(smSales));
    // There are exactly two rows, in order: the cash top-up, then the charge for the hour begun.
    ASSERT_EQ(statement.size(), 2);
    EXPECT_EQ(statement[0].Amount.get(), money(3));
    EXPECT_EQ(statement[1].WareName.text(), QStringLiteral("60 Min"));
    EXPECT_EQ(statement[1].Amount.get(), money(-1));
}

TEST_F(EndToEnd, AUserLoginIsRefusedForAWrongPasswordTooLittleCreditAndAnAccountInUse)
{
    startServer();
    auto station = admit(QStringLiteral("PC-01"));
    auto other = admit(QStringLiteral("PC-02"));
    // Only 0.50 is paid in, which the second login below finds too little.
    createAccount(*station, money(0.5));

    // The upper-case "PW" differs from the stored "pw" only in case, and it is still refused.
    station->loginUser(QStringLiteral("ann"), QStringLiteral("PW"));
    EXPECT_EQ(station->nextOf(smResult), ServerMessages::result(lrWrongPassword));
    // Too little for the first minute: the station is told the account's credit instead.
    station->loginUser(QStringLiteral("ann"), QStringLiteral("pw"));
    EXPECT_EQ(station->nextOf(smAccountInfo), AccountInfo(QStringLiteral("ann"), money(0.5)));

    // The 0.50 already held plus the 1.00 paid in makes the 1.50 the server reports.
    topUp(*station, money(1), money(1.5));
    station->loginUser(QStringLiteral("ann"), QStringLiteral("pw"));
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stUser));
    // The account now runs a session at the first station, so the second station cannot log into
    // it.
    other->loginUser(QStringLiteral("ann"), QStringLiteral("pw"));
    EXPECT_EQ(other->nextOf(smResult), ServerMessages::result(lrInUse));
}

TEST_F(EndToEnd, PrepaidTimeBoughtWithCashStartsFromTheFirstMinutesPrice)
{
    startServer();
    auto station = admit(QStringLiteral("PC-01"));
    // 0.50 is refused as below the minimum price, while 2.00 starts a prepaid session and is
    // booked as machine cash.
    station->send(StationMessages::prepaidStart(money(0.5)));
    EXPECT_EQ(station->nextOf(smResult), ServerMessages::result(lrCreditBelowMinPrice));
    station->send(StationMessages::prepaidStart(money(2)));
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stPrepaid));
    EXPECT_EQ(station->nextOf(smCreditBooked), CreditBooked(TPayType::ptMachineCash, money(2)));
}

TEST_F(EndToEnd, ATicketStationSellsACodeThatLogsInAtAStation)
{
    {
        // The scope opens the database only to write the ticket-station settings, and it closes
        // the database before the server starts on the same directory.
        const DataDirectory data(directory.path());
        ASSERT_TRUE(data.prepare(QStringLiteral("admin"), QLocale::c()).ok());
        TDBConnection database(data.databaseFile());
        database.setConnected(true);
        database.database()->connection().exec("UPDATE Setting SET AllowTicketStations = 1, TicketStationPassword = 'pin'");
    }
    startServer();
    TestStation kiosk(NewGuidText());
    ASSERT_TRUE(kiosk.connectTo(server.port()));
    // The hello name ends with the ticket-station password "pin" written into the Setting row
    // above.
    kiosk.hello(QStringLiteral("Kiosk\u00a7(pwd)pin"), 1);
    ASSERT_TRUE(kiosk.nextOf(smConfiguration));
    kiosk.send(StationMessages::sellTicket(money(5)));
    // The sale is booked as cash, and the ticket record follows as the very next message.
    EXPECT_EQ(kiosk.nextOf(smCreditBooked), CreditBooked(TPayType::ptMachineCash, money(5)));
    const std::optional<TTicketRec> ticket = StationMessages::readTicket(*kiosk.next());
    ASSERT_TRUE(ticket);

    auto station = admit(QStringLiteral("PC-01"));
    // The ticket's code logs in as a code session whose start credit is the 5.00 paid at the
    // kiosk.
    station->loginCode(ticket->Code.text());
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stCode));
    const std::optional<TSessionStatusRec> status = StationMessages::readSessionStatus(*station->next());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->StartCredit.get(), money(5));
}

TEST_F(EndToEnd, AMessageToAnotherStationsGuidComesBackToItsSender)
{
    startServer();
    auto station = admit(QStringLiteral("PC-01"));
    auto other = admit(QStringLiteral("PC-02"));
    // The message is sent from inside a guest session, which is awaited through its
    // smSessionSales.
    station->send(StationMessages::guestStart());
    ASSERT_TRUE(station->nextOf(smSessionSales));
    TMessageRec message{};
    message.Kind = 0;
    message.Sender = QStringLiteral("PC-01");
    message.Guid = other->guid();
    message.Text = QStringLiteral("Hello over there");
    station->send(StationMessages::message(message));
    // The message that comes back holds the same fields the sender filled in, the target GUID
    // included.
    EXPECT_EQ(station->nextOf(smMessage), ServerMessages::message(message));
}

TEST_F(EndToEnd, SessionsComeBackWithTheirStartAndCreditAfterTheServerWasKilled)
{
    startServer();
    auto userStation = admit(QStringLiteral("PC-01"));
    auto prepaidStation = admit(QStringLiteral("PC-02"));
    createAccount(*userStation, money(4));
    userStation->loginUser(QStringLiteral("ann"), QStringLiteral("pw"));
    ASSERT_TRUE(userStation->nextOf(smSession));
    const std::optional<TSessionStatusRec> userBefore = StationMessages::readSessionStatus(*userStation->next());
    prepaidStation->send(StationMessages::prepaidStart(money(2)));
    ASSERT_TRUE(prepaidStation->nextOf(smSession));
    const std::optional<TSessionStatusRec> prepaidBefore = StationMessages::readSessionStatus(*prepaidStation->next());
    ASSERT_TRUE(userBefore && prepaidBefore);

    // The server is killed, not stopped, so the sessions can only come back from what was stored
    // before the kill.
    server.kill();
    startServer();
    // Each entry checks one kind of session, a user session and a prepaid one, against its status
    // from before the kill.
    for (const auto &[station, before, kind] : {std::tuple{userStation.get(), *userBefore, TSessionType::stUser},
                                                std::tuple{prepaidStation.get(), *prepaidBefore, TSessionType::stPrepaid}}) {
        // A new connection under the old GUID stands for the same station reconnecting.
        TestStation again(station->guid());
        ASSERT_TRUE(again.connectTo(server.port()));
        // The name differs from PC-01 and PC-02, so only the GUID links this connection to its
        // session.
        again.hello(QStringLiteral("PC"));
        // With a session running, the admission carries the session's start messages.
        EXPECT_EQ(again.next(), ServerMessages::helloAccepted());
        EXPECT_EQ(again.next(), ServerMessages::session(kind));
        const std::optional<TSessionStatusRec> after = StationMessages::readSessionStatus(*again.next());
        ASSERT_TRUE(after);
        // 1/86400000 of a day is one millisecond, the most the restored start may differ from the
        // stored one.
        EXPECT_NEAR(after->StartTime.get(), before.StartTime.get(), 1.0 / 86400000);
        // The start credit must come back unchanged.
        EXPECT_EQ(after->StartCredit.get(), before.StartCredit.get());
    }
}

TEST_F(EndToEnd, BadInputFromStationsNeitherCrashesTheServerNorStopsTheTicksOfOthers)
{
    startServer();
    auto watcher = admit(QStringLiteral("PC-01"));

    // Garbage before any hello, and messages that are not a hello.
    TestStation stranger(NewGuidText());
    ASSERT_TRUE(stranger.connectTo(server.port()));
    // The 4096 bytes are drawn from a fixed seed, so every run sends the same garbage.
    QByteArray garbage(4096, Qt::Uninitialized);
    QRandomGenerator generator(7469);
    for (char &byte : garbage)
        byte = char(generator.bounded(256));
    stranger.sendRaw(garbage);
    // Then come a short message and a keep-alive, neither of them a hello.
    stranger.send(QByteArray("\x19\x05", 2));
    stranger.send(StationMessages::keepAlive());

    // A bound station sending what the protocol does not know or cuts short.
    auto confused = admit(QStringLiteral("PC-02"));
    // Each of these goes to the server as a separate message, and none of them may bring it down.
    for (const QByteArray &message : {QByteArray("\x00\x03\x04", 3), QByteArray("\x00\x09", 2), QByteArray("\x2a\x05", 2),
                                      QByteArray("\x1f", 1), QByteArray("\xfe\xfe", 2), QByteArray("\x15\x01", 2),
                                      QByteArray("\x06\x02", 2), QByteArray("\x23\x01", 2)})
        confused->send(message);

    // A frame that announces more than any message holds.
    auto greedy = admit(QStringLiteral("PC-03"));
    // The frame header is the signature followed by an eight-byte little-endian length, which is
    // set here to the largest qint64.
    QByteArray header = FrameAssembler::signature().toByteArray();
    header.append(8, '\0');
    qToLittleEndian<qint64>(std::numeric_limits<qint64>::max(), header.data() + FrameAssembler::SignatureSize);
    greedy->sendRaw(header);
    // The server is expected to drop this connection rather than wait for the bytes it announces.
    EXPECT_TRUE(greedy->waitForDisconnect());

    // The station that sent nothing bad and the one that sent unknown messages must each still
    // receive two ticks.
    for (TestStation *station : {watcher.get(), confused.get()}) {
        for (int ticks = 0; ticks < 2; ++ticks)
            EXPECT_TRUE(station->nextOf(smTick));
    }
    // A station admitted after all of this must still be served.
    auto newcomer = admit(QStringLiteral("PC-04"));
    EXPECT_TRUE(newcomer->nextOf(smTick));
    EXPECT_TRUE(server.running());
}

} // namespace
