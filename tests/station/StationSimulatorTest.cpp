/*
 * Runs the station simulator against a real server socket on loopback. The fixture starts the
 * server on a free port, records each payload the station sends, and answers through a handler
 * each test may set. It then builds a StationSimulator with a manual clock and in-memory output
 * and error streams. Tests feed script or typed lines with addLine, close input with endInput, and
 * run the event loop until finished sets the exit code. Checks then pick recorded payloads by
 * their first byte and read the captured text.
 */
#include "base/Clock.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "link/TkxConnectionItem.h"
#include "link/TkxServerSocket.h"
#include "station/StationSimulator.h"

#include "common/QtPrinters.h"

#include <QDateTime>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The station's time comes from the test's clock; what crosses the loopback socket is waited for
// as it arrives, WaitMs only bounds a fault.
constexpr int WaitMs = 5000;
const QString Guid = QStringLiteral("{2F1C3B4A-5D6E-4F70-8192-A3B4C5D6E7F8}");

// A server socket on loopback that records what the station sends and answers through a handler,
// and one simulated station connecting to it.
class LoopbackStation : public ::testing::Test
{
protected:
    // Port 0 lets the system choose a free port, which listeningPort reports later. Each
    // connection item is deleted on clientDisconnect, so the test side frees every connection when
    // it closes.
    void SetUp() override
    {
        server.setListenAddress(QHostAddress::LocalHost);
        server.setPort(0);
        ASSERT_TRUE(server.setActive(true));
        QObject::connect(&server, &TkxServerSocket::clientReadComplete, [this](TkxConnectionItem *item, const QByteArray &payload) {
            received.append(payload);
            // With no handler set, payloads are only recorded and never answered.
            if (answer)
                answer(item, payload);
        });
        QObject::connect(&server, &TkxServerSocket::clientDisconnect, [](TkxConnectionItem *item) { delete item; });
    }

    // Each call copies the settings into a new simulator, replacing and destroying any earlier
    // one. Fixture fields such as showConfiguration must therefore be set before the call. A
    // non-zero port overrides the live server's port.
    StationSimulator &startStation(bool quiet, bool interactive = false, quint16 port = 0)
    {
        StationSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = port ? port : server.listeningPort();
        settings.name = QStringLiteral("PC-07");
        settings.hello = hello();
        settings.quiet = quiet;
        settings.interactive = interactive;
        settings.showConfiguration = showConfiguration;
        // A 10 ms keep-alive makes ticks arrive soon enough for a test to wait for two of them.
        settings.keepAliveIntervalMs = 10;
        station = std::make_unique<StationSimulator>(settings, clock, out, errors);
        // Connected before start, so an early finish is still recorded in exitCode.
        QObject::connect(station.get(), &StationSimulator::finished, [this](int code) { exitCode = code; });
        station->start();
        return *station;
    }

    static THelloRec hello()
    {
        QString error;
        // A short name with no password fits the hello, so the optional holds a record here.
        return *MakeStationHello(QStringLiteral("PC-07"), Guid, std::nullopt, &error);
    }

    void runScript(const QStringList &lines)
    {
        for (const QString &line : lines)
            station->addLine(line);
        station->endInput();
    }

    // qWaitFor processes events while it polls, which lets the socket and the simulator run. It
    // returns false if no exit code appears within WaitMs.
    bool ended() { return QTest::qWaitFor([this] { return exitCode.has_value(); }, WaitMs); }

    QList<QByteArray> receivedOfType(TStationMessageType type) const
    {
        QList<QByteArray> payloads;
        for (const QByteArray &payload : received) {
            // A payload's first byte is its message type, and empty payloads are skipped.
            if (!payload.isEmpty() && quint8(payload[0]) == quint8(type))
                payloads.append(payload);
        }
        return payloads;
    }

    bool serverReceives(TStationMessageType type, qsizetype count = 1)
    {
        // Waits for at least count payloads of the type, so ticks that keep arriving do not break
        // an exact count.
        return QTest::qWaitFor([&] { return receivedOfType(type).size() >= count; }, WaitMs);
    }

    TkxServerSocket server;
    QList<QByteArray> received;
    std::function<void(TkxConnectionItem *, const QByteArray &)> answer;
    ManualClock clock{DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 6), QTime(9, 0)))};
    QString outText;
    QString errorText;
    QTextStream out{&outText};
    QTextStream errors{&errorText};
    std::optional<int> exitCode;
    bool showConfiguration = false;
    std::unique_ptr<StationSimulator> station;
};

TEST_F(LoopbackStation, SaysHelloWithItsGuidKeepsAliveAndShowsWhatItReceives)
{
    const QByteArray document = "<Station Name=\"PC-07\" Price=\"1,50 \x80\"/>";
    answer = [&](TkxConnectionItem *item, const QByteArray &payload) {
        // Only the hello is answered: it is accepted, then a configuration document is sent.
        if (payload.startsWith(char(TStationMessageType::smHello))) {
            item->send(ServerMessages::helloAccepted());
            item->send(ServerMessages::configuration(document));
        }
    };
    // Typed commands, so that it connects before the first one comes.
    startStation(/*quiet=*/false, /*interactive=*/true);

    // Two ticks show the keep-alive runs after connecting. The hello must be the very first
    // payload and must be sent only once.
    ASSERT_TRUE(serverReceives(TStationMessageType::smTick, 2));
    ASSERT_EQ(quint8(received.first().at(0)), quint8(TStationMessageType::smHello));
    const auto sentHello = ServerMessages::readHello(received.first());
    ASSERT_TRUE(sentHello);
    EXPECT_EQ(sentHello->Guid.text(), Guid);
    EXPECT_EQ(sentHello->Name.text(), QStringLiteral("PC-07"));
    EXPECT_EQ(sentHello->Kind, 0);
    EXPECT_EQ(receivedOfType(TStationMessageType::smHello).size(), 1);

    station->addLine(QStringLiteral("wait smConfiguration"));
    station->endInput();
    ASSERT_TRUE(ended());
    EXPECT_EQ(exitCode, int(StationExitCode::Success));
    // Sent messages are echoed after '> ' with their decoded fields, received ones after '< '. A
    // configuration is summed up by its size in bytes.
    EXPECT_TRUE(outText.contains(QStringLiteral("> smHello name=\"PC-07\" kind=0 guid=\"%1\"").arg(Guid))) << qPrintable(outText);
    EXPECT_TRUE(outText.contains(QStringLiteral("< smHello\n")));
    EXPECT_TRUE(outText.contains(QStringLiteral("< smConfiguration chars=%1\n").arg(document.size()))) << qPrintable(outText);
    EXPECT_TRUE(errorText.isEmpty()) << qPrintable(errorText);
}

TEST_F(LoopbackStation, TheConfigurationIsShownWholeOnlyWhenAskedFor)
{
    const QByteArray document = "<Station Name=\"PC-07\" Price=\"1,50 \x80\"/>";
    answer = [&](TkxConnectionItem *item, const QByteArray &payload) {
        if (payload.startsWith(char(TStationMessageType::smHello)))
            item->send(ServerMessages::configuration(document));
    };
    // Both runs reuse the fixture: output and exit code are reset, and startStation replaces the
    // previous simulator.
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "shown whole" : "summed up");
        outText.clear();
        exitCode.reset();
        showConfiguration = whole;
        startStation(/*quiet=*/false);
        runScript({QStringLiteral("wait configuration")});
        ASSERT_TRUE(ended());
        const QString summary = QStringLiteral("< smConfiguration chars=%1\n").arg(document.size());
        EXPECT_TRUE(outText.contains(summary)) << qPrintable(outText);
        // Shown whole, the document follows right after its summary line, its bytes converted to
        // text.
        EXPECT_EQ(outText.contains(summary + QStringLiteral("<Station Name=\"PC-07\" Price=\"1,50 \u20AC\"/>\n")), whole) << qPrintable(outText);
    }
}

TEST_F(LoopbackStation, AQuietScriptShowsOnlyWhatItWaitedForAndPrinted)
{
    answer = [](TkxConnectionItem *item, const QByteArray &payload) {
        if (payload.startsWith(char(TStationMessageType::smHello))) {
            item->send(ServerMessages::session(TSessionType::stNone));
            item->send(ServerMessages::helloAccepted());
            item->send(ServerMessages::configuration("<Station/>"));
        } else if (payload.startsWith(QByteArray("\x00\x03", 2))) {
            item->send(ServerMessages::result(TLoginResult::lrWrongPassword));
        }
    };
    // In quiet mode only the messages that met a wait and printed text reach the output. Unwaited
    // arrivals and sent messages are not echoed.
    startStation(/*quiet=*/true);
    runScript({QStringLiteral("# try a login"), QStringLiteral("wait smHello 5"), QStringLiteral("login-user anna secret"),
               QStringLiteral("wait smResult,smSession 5"), QStringLiteral("sale \"Print 1 page\" 0.20"), QStringLiteral("print done")});
    // Commands are read when their turn comes: the sale is dated by the clock of that moment.
    clock.advanceMinutes(5);

    ASSERT_TRUE(ended());
    EXPECT_EQ(exitCode, int(StationExitCode::Success)) << qPrintable(errorText);
    // The smSession sent on connecting came before the smHello waited for, so the second wait
    // is met by the login's answer.
    EXPECT_EQ(outText, QStringLiteral("< smHello\n< smResult code=2 (wrong password)\ndone\n"));
    EXPECT_TRUE(errorText.isEmpty()) << qPrintable(errorText);

    // The test waits for the sale to arrive at the server instead of reading the received list at
    // once.
    ASSERT_TRUE(serverReceives(TStationMessageType::smSale));
    TLoginRec login;
    login.UserName = QStringLiteral("anna");
    login.Password = QStringLiteral("secret");
    // Exactly one smSession payload went out, and it is the login request itself.
    EXPECT_EQ(receivedOfType(TStationMessageType::smSession), QList<QByteArray>{StationMessages::userLogin(login)});
    const auto sale = ServerMessages::readSale(receivedOfType(TStationMessageType::smSale).first());
    ASSERT_TRUE(sale);
    // The sale carries the clock as advanced, not the time at which the script was added.
    EXPECT_EQ(sale->Date.get(), clock.now());
}

// A script stops at a wait that times out, is rejected whole when any line is bad, and stops at
// quit. Typed input reports errors and timed-out waits and goes on until quit.
TEST_F(LoopbackStation, HowAStationEnds)
{
    const struct Case
    {
        const char *name;
        bool interactive;
        QStringList lines;
        StationExitCode exitCode;
        QStringList shown;
        QStringList notShown;
        QStringList errors;
    } cases[] = {
        {"a script's wait that times out",
         false,
         {QStringLiteral("wait smTicket 0.05"), QStringLiteral("print unreachable")},
         StationExitCode::WaitTimedOut,
         {},
         {QStringLiteral("unreachable")},
         {QStringLiteral("wait: no smTicket within 0.05 s")}},
        {"a bad line in a script runs none of it",
         false,
         {QStringLiteral("print before"), QStringLiteral("prepaid 2,50"), QStringLiteral("print after")},
         StationExitCode::BadCommand,
         {},
         {QStringLiteral("before"), QStringLiteral("after")},
         {QStringLiteral("line 2: prepaid: AMOUNT \"2,50\"")}},
        {"quit",
         false,
         {QStringLiteral("quit"), QStringLiteral("print after")},
         StationExitCode::Success,
         {},
         {QStringLiteral("after")},
         {}},
        {"typed commands go on after errors",
         true,
         {QStringLiteral("dance"), QStringLiteral("wait smTicket,smResult 0.01"), QStringLiteral("print still here"), QStringLiteral("quit")},
         StationExitCode::Success,
         {QStringLiteral("still here")},
         {},
         {QStringLiteral("unknown command \"dance\""), QStringLiteral("wait: no smTicket or smResult within 0.01 s")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        outText.clear();
        errorText.clear();
        exitCode.reset();
        // Every case runs quiet, so only printed text and errors reach the streams.
        startStation(/*quiet=*/true, c.interactive);
        runScript(c.lines);
        ASSERT_TRUE(ended());
        EXPECT_EQ(exitCode, int(c.exitCode));
        for (const QString &text : c.shown)
            EXPECT_TRUE(outText.contains(text)) << qPrintable(outText);
        for (const QString &text : c.notShown)
            EXPECT_FALSE(outText.contains(text)) << qPrintable(outText);
        for (const QString &text : c.errors)
            EXPECT_TRUE(errorText.contains(text)) << qPrintable(errorText);
    }
}

TEST_F(LoopbackStation, AScriptIsCheckedWholeBeforeTheStationConnects)
{
    startStation(/*quiet=*/false);
    // Every line is checked, and each bad one is reported with its line number counted from 1,
    // with comments and good lines counted too. Checking does not stop at the first bad line.
    runScript({QStringLiteral("dance"), QStringLiteral("print fine"), QStringLiteral("# a comment"), QStringLiteral("message"),
               QStringLiteral("login-code \"Xy7")});
    // Ended before the event loop had a turn, so before a connection could be made.
    EXPECT_EQ(exitCode, int(StationExitCode::BadCommand));
    // Errors come in line order, one per line. An unknown command also points to help, and a
    // missing argument quotes the usage.
    EXPECT_EQ(errorText, QStringLiteral("line 1: unknown command \"dance\"; help lists the commands\n"
                                        "line 4: message: missing TEXT (usage: message TEXT... [GUID])\n"
                                        "line 5: unterminated quote\n"));
    EXPECT_TRUE(outText.isEmpty()) << qPrintable(outText);
}

TEST_F(LoopbackStation, AScriptEndsWithAnErrorWhenTheServerCannotBeReachedOrDropsIt)
{
    // The server closes the connection on the first payload it gets, which drops the station in
    // the middle of the script.
    answer = [](TkxConnectionItem *item, const QByteArray &) { item->close(); };
    startStation(/*quiet=*/true);
    runScript({QStringLiteral("wait smHello")});
    ASSERT_TRUE(ended());
    EXPECT_EQ(exitCode, int(StationExitCode::ConnectionFailed));
    EXPECT_TRUE(errorText.contains(QStringLiteral("connection lost"))) << qPrintable(errorText);

    // Once the server stops listening, the same port refuses connections, which exercises the
    // cannot-connect path.
    const quint16 closedPort = server.listeningPort();
    server.setActive(false);
    exitCode.reset();
    errorText.clear();
    // The closed port is passed explicitly, so the station targets the port that was just closed.
    startStation(/*quiet=*/true, /*interactive=*/false, closedPort);
    runScript({QStringLiteral("wait smHello")});
    ASSERT_TRUE(ended());
    EXPECT_EQ(exitCode, int(StationExitCode::ConnectionFailed));
    EXPECT_TRUE(errorText.contains(QStringLiteral("cannot connect to 127.0.0.1:%1").arg(closedPort))) << qPrintable(errorText);
}

} // namespace
