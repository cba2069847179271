/*
 * One Announce() sends a UDP datagram to the set port whose whole payload is the server guid as
 * text; the test socket binds a system-chosen loopback port.
 */
#include "server/ServerAnnouncement.h"

#include "common/QtPrinters.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

TEST(ServerAnnouncement, SendsTheServerGuidAsItsBareText)
{
    QUdpSocket station;
    ASSERT_TRUE(station.bind(QHostAddress::LocalHost, 0));
    ServerAnnouncement announcement;
    announcement.setPort(station.localPort());
    announcement.Announce();

    // Waits for the datagram's arrival, up to 20 s, rather than sleeping.
    ASSERT_TRUE(QTest::qWaitFor([&] { return station.hasPendingDatagrams(); }, 20000));
    EXPECT_EQ(station.receiveDatagram().data(), QByteArray("{6B10F972-7F82-427B-85D8-F9870820E591}"));
}

} // namespace
