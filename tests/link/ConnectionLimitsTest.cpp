// The bounds a connection is held to, on loopback connections with shortened times.

#include "link/ConnectionLimits.h"
#include "link/FrameAssembler.h"
#include "link/TkxConnectionItem.h"
#include "link/TkxServerSocket.h"

#include "common/QtPrinters.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The limits run on Qt's monotonic timers, which the injected clock does not drive: the tests set
// them short and run them in real time. A wait ends on the awaited event, WaitMs only bounds a
// fault; a check that something did not happen waits out its limit once.
constexpr int WaitMs = 10000;
// The smallest complete frame a client can send; each test uses it as a message that means nothing
// to the limits except that it is a whole frame.
const QByteArray KeepAlive = FrameAssembler::frame("\x1C");

// The header of a frame that announces a payload of the given length.
QByteArray header(qint64 length)
{
    // The header alone, with no payload behind it, lets a test show that a bad length is refused
    // as soon as the header arrives. The signature is padded to HeaderSize, and the length is
    // written little-endian behind it.
    QByteArray bytes = FrameAssembler::signature().toByteArray();
    bytes.resize(FrameAssembler::HeaderSize);
    qToLittleEndian<qint64>(length, bytes.data() + FrameAssembler::SignatureSize);
    return bytes;
}

// Each test sets its own limits and starts listening through listen. Signals from the server are
// recorded in received and drops in the order they are emitted. A disconnected item is deleted
// with deleteLater, so it is not freed inside the server's own call that reports it.
class ConnectionLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.setListenAddress(QHostAddress::LocalHost);
        // Port 0 lets the system choose a free port; tests read it back through listeningPort.
        server.setPort(0);
        QObject::connect(&server, &TkxServerSocket::clientReadComplete,
                         [this](TkxConnectionItem *item, const QByteArray &payload) { received.append({item, payload}); });
        QObject::connect(&server, &TkxServerSocket::clientDropped,
                         [this](TkxConnectionItem *item, ConnectionDrop reason) { drops.append({item, reason}); });
        QObject::connect(&server, &TkxServerSocket::clientDisconnect, [](TkxConnectionItem *item) { item->deleteLater(); });
    }

    // Each test sets its limits before the server starts listening.
    void listen(const ConnectionLimits &limits)
    {
        server.setLimits(limits);
        ASSERT_TRUE(server.setActive(true));
    }

    // A raw client, connected and accepted.
    QTcpSocket *connectClient()
    {
        // The wait also ends on a recorded drop, because a limit such as maxUnadmitted can drop
        // one connection as another is accepted. In that case the connection count need not grow.
        const qsizetype before = server.connections().size();
        // The fixture keeps ownership of each client, so the returned raw pointer stays valid for
        // the whole test.
        auto &client = clients.emplace_back(std::make_unique<QTcpSocket>());
        client->connectToHost(QHostAddress::LocalHost, server.listeningPort());
        EXPECT_TRUE(client->waitForConnected(WaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.connections().size() > before || !drops.isEmpty(); }, WaitMs));
        return client.get();
    }

    static void write(QTcpSocket *client, const QByteArray &bytes)
    {
        // flush hands the bytes to the socket now, so the write does not wait for a turn of the
        // event loop.
        client->write(bytes);
        client->flush();
    }

    // Runs the event loop until done: unlike QTest::qWaitFor, without sleeping between turns.
    template<typename Done>
    static bool runUntil(Done &&done)
    {
        // Without this timer, processEvents with WaitForMoreEvents could block with nothing to
        // wake it, so done and the deadline would not be checked again.
        QTimer wake;
        wake.start(20);
        const QDeadlineTimer deadline(WaitMs);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return done();
    }

    static bool waitForDisconnect(QTcpSocket *client)
    {
        return QTest::qWaitFor([client] { return client->state() == QAbstractSocket::UnconnectedState; }, WaitMs);
    }

    qsizetype receivedFrom(TkxConnectionItem *item) const
    {
        return std::count_if(received.cbegin(), received.cend(), [item](const auto &entry) { return entry.first == item; });
    }

    TkxServerSocket server;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    // Payloads from all connections are kept in one list in delivery order, so the tests can check
    // interleaving and order.
    QList<std::pair<TkxConnectionItem *, QByteArray>> received;
    QList<std::pair<TkxConnectionItem *, ConnectionDrop>> drops;
};

// The cases probe each bound at its edge: 200 passes and 201 fails before admission, and 1000
// passes and 1001 fails after it. Lengths of zero, below zero or huge are refused too.
TEST_F(ConnectionLimitsTest, PayloadLengthIsBoundedMoreTightlyUntilAdmission)
{
    ConnectionLimits limits;
    limits.unadmittedMaxPayload = 200;
    limits.admittedMaxPayload = 1000;
    listen(limits);
    struct Case
    {
        bool admitted;
        qint64 length;
        bool accepted;
    };
    const Case cases[] = {
        {false, 200, true},
        {false, 201, false},
        {true, 1000, true},
        {true, 1001, false},
        {true, qint64(1) << 62, false},
        {true, std::numeric_limits<qint64>::max(), false},
        {true, 0, false},
        {true, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "admitted " << c.admitted << ", length " << c.length);
        drops.clear();
        received.clear();
        QTcpSocket *client = connectClient();
        // The test takes the last entry as the connection just accepted.
        TkxConnectionItem *item = server.connections().constLast();
        if (c.admitted)
            server.admit(item);
        if (c.accepted) {
            // An accepted length gets its full payload, and the one delivered payload must be
            // exactly that long.
            write(client, header(c.length) + QByteArray(c.length, 'x'));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, WaitMs));
            EXPECT_EQ(received.constFirst().second.size(), c.length);
            EXPECT_TRUE(drops.isEmpty());
        } else {
            // Only the header is sent, so the drop has to come from the announced length itself
            // and not from any payload bytes.
            write(client, header(c.length));
            ASSERT_TRUE(waitForDisconnect(client));
            ASSERT_EQ(drops.size(), 1);
            EXPECT_EQ(drops.constFirst().second, ConnectionDrop::InvalidFrameLength);
        }
    }
}

TEST_F(ConnectionLimitsTest, ConnectionWithoutHelloIsClosedAfterTheTimeout)
{
    ConnectionLimits limits;
    limits.helloTimeout = 200ms;
    listen(limits);
    QTcpSocket *silent = connectClient();
    QTcpSocket *admitted = connectClient();
    server.admit(server.connections().constLast());
    // Talking without being admitted does not help.
    write(silent, KeepAlive);

    ASSERT_TRUE(waitForDisconnect(silent));
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops.constFirst().second, ConnectionDrop::HelloTimeout);
    // Twice the hello timeout passes. The admitted connection must still be open, with no second
    // drop.
    QTest::qWait(400);
    EXPECT_EQ(admitted->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(drops.size(), 1);
}

// The first four connections are oldest, admitted, second and third. Once third arrives, three
// unadmitted connections wait against a bound of 2, so oldest is closed and two unadmitted ones
// remain.
TEST_F(ConnectionLimitsTest, TooManyWaitingForHelloClosesTheLongestWaiting)
{
    ConnectionLimits limits;
    limits.maxUnadmitted = 2;
    listen(limits);
    QTcpSocket *oldest = connectClient();
    QTcpSocket *admitted = connectClient();
    server.admit(server.connections().constLast());
    QTcpSocket *second = connectClient();
    QTcpSocket *third = connectClient(); // the admitted one does not count: the oldest goes now

    ASSERT_TRUE(waitForDisconnect(oldest));
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops.constFirst().second, ConnectionDrop::TooManyUnadmitted);
    EXPECT_EQ(server.unadmitted().size(), 2);
    for (QTcpSocket *open : {admitted, second, third})
        EXPECT_EQ(open->state(), QAbstractSocket::ConnectedState);
}

// The dripping client announces 100 bytes and then sends one byte about every 50 ms, so its frame
// cannot complete within 300 ms. The steady client's 78-byte frame arrives in two halves about 50
// ms apart.
TEST_F(ConnectionLimitsTest, FrameDrippedSlowerThanTheFrameTimeoutIsDropped)
{
    ConnectionLimits limits;
    limits.frameTimeout = 300ms;
    listen(limits);
    QTcpSocket *steady = connectClient();
    server.admit(server.connections().constLast());
    QTcpSocket *dripping = connectClient();
    server.admit(server.connections().constLast());

    // Both keep sending; only the steady one completes frames, each within the timeout.
    const QByteArray frame = FrameAssembler::frame("\x0F" + QByteArray(30, 'q'));
    write(dripping, header(100));
    qsizetype sent = 0;
    for (int step = 0; step < 40 && dripping->state() == QAbstractSocket::ConnectedState; ++step) {
        write(dripping, "d");
        // Even steps send bytes 0 to 19 of the frame, and odd steps send the rest, so every odd
        // step completes one frame and adds one to sent.
        write(steady, frame.mid((step % 2) * 20, step % 2 == 0 ? 20 : -1));
        sent += step % 2;
        QTest::qWait(50);
    }
    ASSERT_TRUE(waitForDisconnect(dripping));
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops.constFirst().second, ConnectionDrop::FrameTimeout);
    EXPECT_EQ(steady->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == sent; }, WaitMs));
}

TEST_F(ConnectionLimitsTest, FloodingConnectionTakesTurnsWithTheOthers)
{
    ConnectionLimits limits;
    // The rate window is made unlimited, so only the turn limit of 2 frames shapes the order of
    // delivery.
    limits.framesPerTurn = 2;
    limits.framesPerRateWindow = std::numeric_limits<int>::max();
    listen(limits);
    QTcpSocket *flooder = connectClient();
    TkxConnectionItem *flooding = server.connections().constLast();
    server.admit(flooding);
    QTcpSocket *quiet = connectClient();
    TkxConnectionItem *other = server.connections().constLast();
    server.admit(other);

    constexpr int Flood = 2000;
    QByteArray flood;
    for (int i = 0; i < Flood; ++i)
        flood += FrameAssembler::frame(QByteArray(1, char(i % 100)));
    write(flooder, flood);
    // Waiting for the first flood delivery means the flood is already being handled when the quiet
    // client writes. The quiet frame then has to be fitted in between the flooder's turns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedFrom(flooding) > 0; }, WaitMs));
    write(quiet, KeepAlive);

    // The quiet station's frame is handled while most of the flood still waits, and the flood
    // arrives whole and in order.
    ASSERT_TRUE(runUntil([&] { return receivedFrom(other) == 1; }));
    EXPECT_LT(receivedFrom(flooding), Flood / 2);
    ASSERT_TRUE(runUntil([&] { return receivedFrom(flooding) == Flood; }));
    int expected = 0;
    for (const auto &[item, payload] : std::as_const(received)) {
        if (item == flooding) {
            // Payload i carries i % 100, so the check confirms that all 2000 frames arrive in the
            // order they were sent.
            EXPECT_EQ(payload, QByteArray(1, char(expected++ % 100)));
        }
    }
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(ConnectionLimitsTest, FramesBeyondTheRateWindowWaitForTheNextWindow)
{
    ConnectionLimits limits;
    limits.framesPerRateWindow = 50;
    limits.rateWindow = 300ms;
    listen(limits);
    QTcpSocket *flooder = connectClient();
    server.admit(server.connections().constLast());
    QElapsedTimer elapsed;
    QList<qint64> deliveredAt;
    // The clock starts at the first delivery, so times are measured from the first window's first
    // frame.
    QObject::connect(&server, &TkxServerSocket::clientReadComplete, [&](TkxConnectionItem *, const QByteArray &) {
        if (!elapsed.isValid())
            elapsed.start();
        deliveredAt.append(elapsed.elapsed());
    });

    QByteArray flood;
    for (int i = 0; i < 120; ++i)
        flood += KeepAlive;
    write(flooder, flood);
    ASSERT_TRUE(runUntil([&] { return deliveredAt.size() == 120; }));
    // Each window handles its 50 frames and no more: the next ones wait for the next window.
    EXPECT_GE(deliveredAt[50], 250);
    EXPECT_GE(deliveredAt[100], 550);
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(ConnectionLimitsTest, PeerThatDoesNotReadIsDroppedOnceItsOutputIsFull)
{
    ConnectionLimits limits;
    // The payload is a quarter of the bound: 256 bytes before admission and 16384 after it.
    limits.maxUnsentBytes = 64 * 1024;
    limits.unadmittedMaxUnsentBytes = 1024;
    listen(limits);
    struct Case
    {
        bool admitted;
        qint64 bound;
    };
    for (const Case &c : {Case{false, limits.unadmittedMaxUnsentBytes}, Case{true, limits.maxUnsentBytes}}) {
        SCOPED_TRACE(c.admitted);
        drops.clear();
        QTcpSocket *client = connectClient();
        TkxConnectionItem *item = server.connections().constLast();
        if (c.admitted)
            server.admit(item);
        // Without an event loop in between the peer reads nothing: once the system's buffers are
        // full, what is sent waits in the process until the bound is passed.
        const QByteArray payload(c.bound / 4, 'p');
        qint64 waitingAtLastSend = 0;
        qint64 waiting = 0;
        // The loop checks drops without running the event loop, so it relies on the drop being
        // reported within send. The cap of 100000 sends bounds the loop if no drop ever comes.
        for (int sends = 0; drops.isEmpty() && sends < 100000; ++sends) {
            waitingAtLastSend = waiting;
            // The value is read before each send. With a bound of 1024 and a payload of 256, sends
            // may leave 1024 and then 1280 bytes waiting. At 1280 the next send is refused, so
            // waiting ends at 1280 and waitingAtLastSend at 1024.
            waiting = item->socket()->bytesToWrite();
            item->send(payload);
        }
        ASSERT_EQ(drops.size(), 1);
        EXPECT_EQ(drops.constFirst().second, ConnectionDrop::UnreadOutput);
        // Refused only once more than the bound waits, and not later.
        EXPECT_GT(waiting, c.bound);
        EXPECT_LE(waitingAtLastSend, c.bound);
        EXPECT_TRUE(waitForDisconnect(client));
    }
}

// With two connections open, a third completes its connection in the listen queue but is not
// accepted. Closing the first lets it in, and the server reports the pause each time it reaches
// the bound.
TEST_F(ConnectionLimitsTest, AtTheMostConnectionsAcceptingWaitsUntilOneCloses)
{
    ConnectionLimits limits;
    limits.maxConnections = 2;
    listen(limits);
    QStringList pauses;
    QObject::connect(&server, &TkxServerSocket::acceptPaused, [&pauses](const QString &reason) { pauses.append(reason); });
    QTcpSocket *first = connectClient();
    connectClient();
    QTcpSocket waiting;
    waiting.connectToHost(QHostAddress::LocalHost, server.listeningPort());
    // The system completes the connection from its listen queue, so this succeeds even though the
    // server has not accepted it.
    ASSERT_TRUE(waiting.waitForConnected(WaitMs)); // in the listen queue, not accepted

    // The pause gives the server time in which it could wrongly accept the third connection.
    QTest::qWait(200);
    EXPECT_EQ(server.connections().size(), 2);
    EXPECT_EQ(pauses.size(), 1);
    first->disconnectFromHost();
    const auto accepted = [&] {
        // The server's item is matched to the waiting client by comparing ports across the
        // loopback connection.
        return std::any_of(server.connections().cbegin(), server.connections().cend(),
                           [&](const TkxConnectionItem *item) { return item->socket()->peerPort() == waiting.localPort(); });
    };
    ASSERT_TRUE(QTest::qWaitFor(accepted, WaitMs));
    EXPECT_EQ(server.connections().size(), 2);
    // Below a bound of two, one connection fewer is well below it: the bound is told again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pauses.size() == 2; }, WaitMs));
}

} // namespace
