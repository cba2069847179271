/*
 * Runs a TkxServerSocket against raw QTcpSocket clients over real loopback TCP to check frame
 * splitting, reentrant handlers, connection teardown and the outgoing queue. The fixture activates
 * the server on a port the system picks and records every payload from clientReadComplete. It
 * counts clientDisconnect, deleting the item there, and tests add behaviour through onPayload.
 * Client bytes are built with FrameAssembler::frame, so the server sees the framing it parses.
 * Every wait goes through QTest, so the event loop runs and the socket signals are delivered.
 */
#include "link/FrameAssembler.h"
#include "link/TkxConnectionItem.h"
#include "link/TkxServerSocket.h"

#include "common/QtPrinters.h"

#include <QEventLoop>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Real loopback sockets: a wait ends on the awaited event, WaitMs only bounds a fault.
constexpr int WaitMs = 5000;

// A listening server socket on loopback and one raw client connected to it.
class LoopbackConnection : public ::testing::Test
{
protected:
    // The order matters. The server is active and its signals are connected before the client
    // connects, so no payload or disconnect is missed. The last wait makes sure the server has
    // accepted the client before a test body runs, so connections().constFirst() is valid there.
    void SetUp() override
    {
        server.setListenAddress(QHostAddress::LocalHost);
        server.setPort(0);
        ASSERT_TRUE(server.setActive(true));
        // The payload is recorded before onPayload runs, so it shows in received even when the
        // handler deletes the item.
        QObject::connect(&server, &TkxServerSocket::clientReadComplete, [this](TkxConnectionItem *item, const QByteArray &payload) {
            received.append(payload);
            if (onPayload)
                onPayload(item, payload);
        });
        // Deleting here is why closed connections vanish from connections() and why a QPointer to
        // the item goes null.
        QObject::connect(&server, &TkxServerSocket::clientDisconnect, [this](TkxConnectionItem *item) {
            ++disconnects;
            delete item; // the receiver owns it
        });
        client.connectToHost(QHostAddress::LocalHost, server.listeningPort());
        ASSERT_TRUE(client.waitForConnected(WaitMs));
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.connections().size() == 1; }, WaitMs));
    }

    // flush hands the bytes to the system without waiting. The server still needs the event loop
    // running to read them.
    void write(const QByteArray &bytes)
    {
        client.write(bytes);
        client.flush();
    }

    TkxServerSocket server;
    QTcpSocket client;
    QList<QByteArray> received;
    int disconnects = 0;
    // Empty by default, in which case the fixture only records.
    std::function<void(TkxConnectionItem *, const QByteArray &)> onPayload;
};

TEST(DualStackConnection, AnIPv4PeerIsShownByItsOwnAddress)
{
    // Listening on every address, IPv6 included: an IPv4 peer arrives as ::ffff:127.0.0.1.
    TkxServerSocket server;
    server.setListenAddress(QHostAddress::Any);
    server.setPort(0);
    ASSERT_TRUE(server.setActive(true));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.listeningPort());
    ASSERT_TRUE(client.waitForConnected(WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connections().size() == 1; }, WaitMs));
    // The peer is expected in its plain IPv4 form, not in the IPv4-mapped IPv6 form the socket
    // reports.
    EXPECT_EQ(server.connections().constFirst()->remoteAddress(), QStringLiteral("127.0.0.1"));
}

TEST_F(LoopbackConnection, TwoFramesInOneWriteAndOneFrameByteByByte)
{
    // Both frames go out in one write, so one read holds two frames and the assembler must split
    // them into two payloads.
    write(FrameAssembler::frame("\x1C") + FrameAssembler::frame("\x02\x01"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return received.size() == 2; }, WaitMs));

    const QByteArray frame = FrameAssembler::frame("\x0F" + QByteArray(144, 'q'));
    // Each byte is written separately with a turn of the event loop in between, so headers and the
    // 145-byte body can arrive in pieces the assembler has to keep across reads.
    for (char byte : frame) {
        write(QByteArray(1, byte));
        QTest::qWait(0);
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return received.size() == 3; }, WaitMs));
    EXPECT_EQ(received, (QList<QByteArray>{"\x1C", "\x02\x01", "\x0F" + QByteArray(144, 'q')}));
}

TEST_F(LoopbackConnection, DataArrivingDuringANestedLoopIsHandledAfterTheHandlerReturns)
{
    QStringList events;
    onPayload = [&](TkxConnectionItem *item, const QByteArray &payload) {
        events.append(QString::fromLatin1(payload.toHex()));
        if (payload != "\x01")
            return;
        // A modal dialog: a nested loop runs while the station sends its next frame.
        write(FrameAssembler::frame("\x02\x01"));
        // This waits on the item's socket rather than on received, which proves the second frame
        // is already there while the handler is still running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return item->socket()->bytesAvailable() > 0; }, WaitMs));
        // The extra wait gives the nested loop a chance to dispatch the waiting frame. The
        // expected order shows it must wait until the handler returns.
        QTest::qWait(20);
        events.append(QStringLiteral("dialog closed"));
    };
    write(FrameAssembler::frame("\x01"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 3; }, WaitMs));
    EXPECT_EQ(events, (QStringList{QStringLiteral("01"), QStringLiteral("dialog closed"), QStringLiteral("0201")}));
}

TEST_F(LoopbackConnection, AHandlerMayDestroyItsConnection)
{
    onPayload = [](TkxConnectionItem *item, const QByteArray &) { delete item; };
    // All three frames arrive in one write. Only the first may reach a handler, because the item
    // is gone after it.
    write(FrameAssembler::frame("\x1C") + FrameAssembler::frame("\x1C") + FrameAssembler::frame("\x1C"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return client.state() == QAbstractSocket::UnconnectedState; }, WaitMs));
    EXPECT_EQ(received.size(), 1);
}

TEST_F(LoopbackConnection, AnOversizedHeaderDropsTheConnection)
{
    // The header is the signature followed by an 8-byte length of 2^62 in host byte order. The
    // connection must be dropped rather than left waiting for that many bytes.
    QByteArray header = FrameAssembler::signature().toByteArray();
    const qint64 huge = qint64(1) << 62;
    header.append(reinterpret_cast<const char *>(&huge), 8);
    write(header);
    ASSERT_TRUE(QTest::qWaitFor([this] { return disconnects == 1; }, WaitMs));
    EXPECT_TRUE(server.connections().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return client.state() == QAbstractSocket::UnconnectedState; }, WaitMs));
}

TEST_F(LoopbackConnection, DeactivationHandsEveryConnectionToItsReceiver)
{
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, server.listeningPort());
    ASSERT_TRUE(second.waitForConnected(WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.connections().size() == 2; }, WaitMs));

    server.setActive(false);
    // Checked with no wait in between, so setActive(false) has to report both connections before
    // it returns.
    EXPECT_EQ(disconnects, 2);
    EXPECT_TRUE(server.connections().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; }, WaitMs));
}

TEST_F(LoopbackConnection, APeerThatLeavesIsReportedOnce)
{
    write(FrameAssembler::frame("\x1C").left(30)); // half a header left behind
    client.disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([this] { return disconnects == 1; }, WaitMs));
    // Leaves time for a second, duplicate disconnect report to show up.
    QTest::qWait(50);
    EXPECT_EQ(disconnects, 1);
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(LoopbackConnection, FramesOfABatchLeaveTogetherWhenItEnds)
{
    TkxConnectionItem *item = server.connections().constFirst();
    {
        // Batches nest. Sends inside them neither reach the socket nor the peer until the
        // outermost batch ends, and ending the inner batch alone flushes nothing.
        const TkxConnectionItem::Batch batch(item);
        {
            const TkxConnectionItem::Batch nested(item);
            item->send("\x00\x01");
        }
        item->send("\x03\x00");
        item->send("\x1C");
        EXPECT_EQ(item->socket()->bytesToWrite(), 0);
        QTest::qWait(50);
        EXPECT_EQ(client.bytesAvailable(), 0);
    }
    const QByteArray expected = FrameAssembler::frame("\x00\x01") + FrameAssembler::frame("\x03\x00") + FrameAssembler::frame("\x1C");
    ASSERT_TRUE(QTest::qWaitFor([this, &expected] { return client.bytesAvailable() >= expected.size(); }, WaitMs));
    EXPECT_EQ(client.readAll(), expected);

    // The connection may close, and its item go, before the batch ends: nothing more is sent.
    const QPointer<TkxConnectionItem> watched(item);
    {
        const TkxConnectionItem::Batch batch(item);
        item->send("\x1C");
        item->close();
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return disconnects == 1; }, WaitMs));
    EXPECT_TRUE(watched.isNull());
    // The frame queued inside the batch is dropped, not flushed, when the connection closes.
    EXPECT_EQ(client.readAll(), QByteArray());
}

TEST_F(LoopbackConnection, MoreThanTheSystemTakesAtOnceArrivesWholeAndInOrder)
{
    TkxConnectionItem *item = server.connections().constFirst();
    server.admit(item);
    QByteArray expected;
    const auto send = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Each frame is 64 KiB, and its fill byte depends on how much has been queued so far.
            // Frames therefore differ, and misordered data compares unequal.
            const QByteArray payload(64 * 1024, char(expected.size() / 1000 + i));
            item->send(payload);
            expected += FrameAssembler::frame(payload);
        }
    };
    // Without an event loop the peer reads nothing: the system's buffers fill, and the rest waits
    // in the connection's queue.
    send(60);
    // 60 frames of 64 KiB, about 3.75 MiB, are more than the system buffers take while the client
    // reads nothing, so the remainder must be queued.
    EXPECT_GT(item->socket()->bytesToWrite(), 0);
    send(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Lets the client read while qWaitFor also runs the server's loop, which drains the
            // queue.
            client.waitForReadyRead(10);
            return client.bytesAvailable() >= expected.size();
        },
        WaitMs));
    // Once everything has arrived the queue is empty. The next send then checks that sending still
    // works after a drained queue.
    EXPECT_EQ(item->socket()->bytesToWrite(), 0);
    send(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.bytesAvailable() >= expected.size(); }, WaitMs));
    // A plain comparison, so a failure does not print several megabytes.
    EXPECT_TRUE(client.readAll() == expected);
}

} // namespace
