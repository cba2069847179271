// A tick's answers leave a slice of stations at a time once the tick is stored, with the event loop
// turning between slices: what a station sends meanwhile is handled without waiting for every
// other station's send, and reaches the station after its tick's answers.

#include "link/StationMessages.h"
#include "link/TkxConnectionItem.h"
#include "ServerFixture.h"

#include <QSignalSpy>
#include <QTcpSocket>

#include <sys/socket.h>

#include <array>

namespace {

using enum TStationMessageType;

// Whether bytes from the server wait at the station, without letting the event loop run.
bool bytesWaitAt(TestStation &station)
{
    char byte = 0;
    return ::recv(int(station.connection().socket().socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}

// An answer right after the tick's must not wait for the station to acknowledge them.
TEST_F(ServerFixture, AStationsSocketSendsWithoutDelay)
{
    auto station = admit();
    EXPECT_EQ(clientOf(*station).Connection()->socket()->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
}

TEST_F(ServerFixture, ATicksAnswersLeaveInSlicesAndTheTickEndsWithTheLast)
{
    std::array stations{admit(QStringLiteral("PC-01")), admit(QStringLiteral("PC-02")), admit(QStringLiteral("PC-03"))};
    server.setTickAnswerSlice(2);
    QSignalSpy finished(&server, &TServer::tickFinished);

    server.Tick();
    EXPECT_TRUE(bytesWaitAt(*stations[0]));
    EXPECT_TRUE(bytesWaitAt(*stations[1]));
    EXPECT_FALSE(bytesWaitAt(*stations[2]));
    EXPECT_TRUE(server.TickStored());
    EXPECT_FALSE(server.TickScheduled());
    EXPECT_EQ(finished.count(), 0);

    for (const auto &station : stations)
        EXPECT_TRUE(station->nextOf(smTick));
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, TestStation::TimeoutMs));
    EXPECT_FALSE(server.TickStored());
    EXPECT_TRUE(server.TickScheduled());
}

TEST_F(ServerFixture, AStationHeardBeforeItsSliceGetsItsTickAnswersFirstAndItsAnswerAtOnce)
{
    addUser(QStringLiteral("ann"), money(5));
    auto first = admit(QStringLiteral("PC-01"));
    auto second = admit(QStringLiteral("PC-02"));
    server.setTickAnswerSlice(1);

    server.Tick();
    ASSERT_FALSE(bytesWaitAt(*second));
    TAccountInfoRec request{};
    request.UserName = QStringLiteral("ann");
    request.Password = password();
    clientOf(*second).ProcessMessage(StationMessages::accountInfo(request));
    EXPECT_TRUE(bytesWaitAt(*second));
    EXPECT_EQ(second->nextTypes(3), (QList<quint8>{T(smSession), T(smTick), T(smAccountInfo)}));
}

TEST_F(ServerFixture, ATickStartedBeforeTheLastOneWasAnsweredSendsThoseAnswersFirst)
{
    auto first = admit(QStringLiteral("PC-01"));
    auto second = admit(QStringLiteral("PC-02"));
    server.setTickAnswerSlice(1);
    QSignalSpy finished(&server, &TServer::tickFinished);

    server.Tick();
    server.Tick();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(second->nextTypes(4), (QList<quint8>{T(smSession), T(smTick), T(smSession), T(smTick)}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, TestStation::TimeoutMs));
}

} // namespace
