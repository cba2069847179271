// The main window's commands on stations: the question asked before each, the stations each acts
// on (connected ones only where it goes to the station), and what it does.

#include "console/StationCommands.h"
#include "link/ServerMessages.h"

#include "ConsoleStations.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

using enum MainCommand;
using enum TSystemActionType;

// Tests run against the stations of ConsoleStations, each named after its state.
class StationCommandsTest : public ConsoleStations
{
protected:
    // The next system command the station received.
    std::optional<QByteArray> nextCommand(const char *name) { return played(name).nextOf(TStationMessageType::smCommand); }
};

TEST(StationCommandQuestions, EachCommandOfTheTableAsksItsText)
{
    // Each command with the text id of its question; nullopt means the command asks nothing first.
    const std::pair<MainCommand, std::optional<TextId>> questions[] = {
        {miShutdownCurrentTerminal, TextId{1, 69}},
        {miRestartCurrentTerminal, TextId{1, 70}},
        {miLogOffWindows, TextId{1, 92}},
        {miCloseKorvane, TextId{1, 93}},
        {miShutdownSelectedTerminals, TextId{1, 71}},
        {miRestartSelectedTerminals, TextId{1, 72}},
        {miShutdownAllTerminals, TextId{1, 73}},
        {miRestartAllTerminals, TextId{1, 74}},
        {miShutdownUnusedTerminals, TextId{1, 75}},
        {miRestartUnusedTerminals, TextId{1, 76}},
        {miShutdownSelectedTicketStations, TextId{1, 111}},
        {miRestartSelectedTicketStations, TextId{1, 112}},
        {miLogOffSelectedTicketStations, TextId{1, 113}},
        {miCloseSelectedTicketStations, TextId{1, 114}},
        {miShutdownAllTicketStations, TextId{1, 115}},
        {miRestartAllTicketStations, TextId{1, 116}},
        {miLogOffAllTicketStations, TextId{1, 117}},
        {miCloseAllTicketStations, TextId{1, 118}},
        {miCancelSession, TextId{1, 64}},
        {miLogOutSession, TextId{1, 65}},
        {btnDeleteOrder, TextId{1, 95}},
        {miStartPostpaidSession, std::nullopt},
        {miContinueSession, std::nullopt},
        {btnApplyOrder, std::nullopt},
    };
    for (const auto &[command, text] : questions)
        EXPECT_EQ(StationCommands::questionOf(command), text) << int(command);
}

TEST_F(StationCommandsTest, SystemCommandsGoToTheConnectedStationsOfTheirKind)
{
    // Five commands are sent in this order, and each station receives its share in the same order.
    // idle gets restart (unused) then shutdown (all), and payLater gets only the shutdown. user
    // gets shutdown then log off, and kiosk gets close (goneKiosk is disconnected) then log off.
    ASSERT_TRUE(StationCommands::run(miRestartUnusedTerminals, select({})));
    ASSERT_TRUE(StationCommands::run(miCloseSelectedTicketStations, select({}, {u"kiosk"_s, u"goneKiosk"_s})));
    ASSERT_TRUE(StationCommands::run(miShutdownAllTerminals, select({})));
    ASSERT_TRUE(StationCommands::run(miLogOffWindows, select({u"user"_s})));
    ASSERT_TRUE(StationCommands::run(miLogOffAllTicketStations, select({})));

    EXPECT_EQ(nextCommand("idle"), ServerMessages::command(satRestart));
    EXPECT_EQ(nextCommand("idle"), ServerMessages::command(satShutdown));
    EXPECT_EQ(nextCommand("payLater"), ServerMessages::command(satShutdown)) << "a station with a session is not idle";
    EXPECT_EQ(nextCommand("user"), ServerMessages::command(satShutdown));
    EXPECT_EQ(nextCommand("user"), ServerMessages::command(satLogOff));
    EXPECT_EQ(nextCommand("kiosk"), ServerMessages::command(satCloseClient)) << "ticket stations are not stations";
    EXPECT_EQ(nextCommand("kiosk"), ServerMessages::command(satLogOff));
}

TEST_F(StationCommandsTest, CommandsActOnTheirStations)
{
    // The disconnected "gone" station is dropped, and the others keep their selection order.
    EXPECT_EQ(names(StationCommands::stationsOf(miRestartSelectedTerminals, select({u"gone"_s, u"payLater"_s, u"idle"_s}))),
              (QStringList{u"payLater"_s, u"idle"_s}));
    // The current station is disconnected, so a command that goes to it acts on nothing.
    EXPECT_EQ(names(StationCommands::stationsOf(miShutdownCurrentTerminal, select({u"gone"_s}))), QStringList());
    EXPECT_EQ(names(StationCommands::stationsOf(miCancelSession, select({u"gone"_s}))), QStringList{u"gone"_s})
        << "a session is cancelled on the console, connected or not";
    // Two selected stations mean no current station, so cancelling acts on none.
    EXPECT_EQ(names(StationCommands::stationsOf(miCancelSession, select({u"gone"_s, u"idle"_s}))), QStringList());
    EXPECT_EQ(names(StationCommands::stationsOf(miLoginUser, select({u"idle"_s}))), QStringList()) << "it opens a window";
    // A command that only opens a window reports false from run.
    EXPECT_FALSE(StationCommands::run(miLoginUser, select({u"idle"_s})));
}

TEST_F(StationCommandsTest, SessionsStartOnTheCurrentStationConnectedOrNot)
{
    ASSERT_TRUE(StationCommands::run(btnStartPostpaidSession, select({u"idle"_s})));
    ASSERT_TRUE(StationCommands::run(miStartGuestSession, select({u"goneIdle"_s})));
    // With two stations selected there is no current station, so run fails.
    EXPECT_FALSE(StationCommands::run(miStartGuestSession, select({u"idle"_s, u"goneIdle"_s}))) << "no current station";

    EXPECT_EQ(station("idle")->Session()->Item().SessionType(), TSessionType::stPostpaid);
    EXPECT_EQ(station("goneIdle")->Session()->Item().SessionType(), TSessionType::stGuest);
    // The disconnected station's guest session is stored in the Sessions table as one row.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Sessions WHERE ClientID = ?", station("goneIdle")->Item().Id()), 1);
    // The ticks of the set-up told it of no session.
    std::optional<QByteArray> told;
    // Skips the stNone messages sent by the set-up's ticks until the first message that names a
    // session.
    do
        told = played("idle").nextOf(TStationMessageType::smSession);
    while (told == ServerMessages::session(TSessionType::stNone));
    EXPECT_EQ(told, ServerMessages::session(TSessionType::stPostpaid));
}

TEST_F(StationCommandsTest, CancellingEndsTheSessionWithoutABill)
{
    const int sessionId = station("loggedOut")->Session()->Item().Id();
    // Receipts are counted first so the count can be compared after cancelling.
    const qint64 receipts = value("SELECT COUNT(*) FROM Receipts");
    QSignalSpy ends(&server, &TServer::sessionEnd);

    ASSERT_TRUE(StationCommands::run(miCancelSession, select({u"loggedOut"_s})));

    EXPECT_EQ(station("loggedOut")->Session(), nullptr);
    EXPECT_EQ(ends.size(), 1);
    // The session moves to SessionHistory, and no receipt is written.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SessionHistory WHERE SessionID = ?", sessionId), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Receipts"), receipts);
    // The station is told it has no session.
    EXPECT_EQ(played("loggedOut").nextOf(TStationMessageType::smSession), ServerMessages::session(TSessionType::stNone));
}

TEST_F(StationCommandsTest, LoggingOutWaitsForTheBillAndContinuingTakesItBack)
{
    // The same session object stays in place after logging out and continuing, so its state can be
    // checked directly.
    const TSession *session = station("payLater")->Session();

    ASSERT_TRUE(StationCommands::run(miLogOutSession, select({u"payLater"_s})));
    ASSERT_TRUE(session->Item().LogedOut()) << "ten minutes are owed";
    ASSERT_TRUE(StationCommands::run(miContinueSession, select({u"payLater"_s})));
    EXPECT_FALSE(session->Item().LogedOut());
    // Continuing also clears LogedOut in the database.
    EXPECT_EQ(value("SELECT LogedOut FROM Sessions WHERE SessionID = ?", session->Item().Id()), 0);
}

TEST_F(StationCommandsTest, CreditIsAddedByTheBillOfTheSessionsKind)
{
    // The bill type follows the session kind: minutes for prepaid and credit for a user account. A
    // pay-later station and a station without a session get none.
    const std::pair<const char *, TBillType> kinds[] = {
        {"prepaid", TBillType::bltMinutes},
        {"user", TBillType::bltCredit},
        {"payLater", TBillType::bltNone},
        {"idle", TBillType::bltNone},
    };
    for (const auto &[name, billType] : kinds)
        EXPECT_EQ(StationCommands::addMoneyBillType(*station(name)), billType) << name;

    QSignalSpy bills(&server, &TServer::billClient);
    // Adding money to the user's session emits a single credit bill.
    ASSERT_TRUE(StationCommands::run(btnAddMoney, select({u"user"_s})));
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills.at(0).at(3).value<TBillType>(), TBillType::bltCredit);
    // A pay-later session has no bill type for money, so run fails and no bill is emitted.
    EXPECT_FALSE(StationCommands::run(miAddMoney, select({u"payLater"_s})));
    EXPECT_EQ(bills.size(), 1);
}

} // namespace
