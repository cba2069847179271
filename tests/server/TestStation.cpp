/*
 * Implements the test station on top of a StationConnection. Each received payload is appended to
 * a queue in arrival order, but only while the event loop runs. The readers wait with
 * QTest::qWaitFor, which keeps the loop turning, until a message is queued or the connection
 * drops. next is the only reader that takes from the queue, and nextTypes and nextOf are built on
 * it. The login helpers and the free functions only build payloads.
 */
#include "TestStation.h"

#include "link/ServerMessages.h"
#include "link/StationMessages.h"

#include <QTest>

TestStation::TestStation(const QString &guid, QObject *parent)
    : QObject(parent)
    , m_guid(guid)
{
    connect(&m_connection, &StationConnection::messageReceived, this, [this](const QByteArray &payload) { m_received.append(payload); });
}

bool TestStation::connectTo(quint16 port)
{
    m_connection.connectToServer(QStringLiteral("127.0.0.1"), port);
    // Returns false if there is still no connection after TimeoutMs.
    return QTest::qWaitFor([this] { return m_connection.isConnected(); }, TimeoutMs);
}

void TestStation::hello(const QString &name, quint8 kind)
{
    THelloRec hello{};
    hello.Name = name;
    hello.Kind = kind;
    hello.Guid = m_guid;
    send(StationMessages::hello(hello));
}

void TestStation::send(const QByteArray &payload)
{
    m_connection.send(payload);
}

void TestStation::sendRaw(const QByteArray &bytes)
{
    // Writes straight to the socket, bypassing the connection's own send.
    m_connection.socket().write(bytes);
}

bool TestStation::waitForDisconnect()
{
    return QTest::qWaitFor([this] { return !m_connection.isConnected(); }, TimeoutMs);
}

std::optional<QByteArray> TestStation::next()
{
    // Nothing more comes over a connection that is gone.
    if (!QTest::qWaitFor([this] { return !m_received.isEmpty() || !m_connection.isConnected(); }, TimeoutMs) || m_received.isEmpty())
        return std::nullopt;
    return m_received.takeFirst();
}

QList<quint8> TestStation::nextTypes(int count)
{
    QList<quint8> types;
    while (types.size() < count) {
        const std::optional<QByteArray> message = next();
        if (!message)
            break;
        // Stops at count types or at the first missing message, so the list may be shorter.
        types.append(TypeOf(*message));
    }
    return types;
}

std::optional<QByteArray> TestStation::nextOf(TStationMessageType type)
{
    // Messages of other types are consumed and lost; if the wanted type never comes, all of them
    // are gone.
    while (const std::optional<QByteArray> message = next()) {
        if (TypeOf(*message) == quint8(type))
            return message;
    }
    return std::nullopt;
}

void TestStation::loginUser(const QString &name, const QString &password)
{
    TLoginRec login{};
    login.UserName = name;
    login.Password = password;
    send(StationMessages::userLogin(login));
}

void TestStation::loginCode(const QString &code)
{
    TCodeRec login{};
    login.Code = code;
    send(StationMessages::codeLogin(login));
}

quint8 TypeOf(const QByteArray &payload)
{
    // An empty payload yields 0xFF instead of reading its first byte.
    return payload.isEmpty() ? 0xFF : quint8(payload[0]);
}

QByteArray CreditBooked(TPayType payType, Currency amount)
{
    return ServerMessages::creditBooked({payType, {}, amount});
}

QByteArray AccountInfo(const QString &userName, Currency credit)
{
    TAccountInfoRec info{};
    info.UserName = userName;
    info.Credit = credit;
    return ServerMessages::accountInfo(info);
}
