#pragma once

#include "link/MessageRecords.h"
#include "link/StationMessageType.h"
#include "station/StationConnection.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// A station played by a test: one connection to the server, every message it receives kept in
// arrival order and taken from the front. The server at the other end runs in real time (in this
// process or as its own): every wait ends when the awaited message arrives, or fails after a
// generous timeout that only bounds a fault.
class TestStation final : public QObject
{
    Q_OBJECT

public:
    static constexpr int TimeoutMs = 20000;

    explicit TestStation(const QString &guid, QObject *parent = nullptr);

    const QString &guid() const { return m_guid; }
    StationConnection &connection() { return m_connection; }

    bool connectTo(quint16 port);
    // The hello of a station (kind 0) or a ticket station (kind 1) with its name.
    void hello(const QString &name, quint8 kind = 0);
    void send(const QByteArray &payload);
    // Bytes that are not a frame of ours.
    void sendRaw(const QByteArray &bytes);
    bool waitForDisconnect();

    // The next message received; nothing after the timeout or once the connection is gone.
    std::optional<QByteArray> next();
    // The type bytes of the next count messages (fewer after a timeout).
    QList<quint8> nextTypes(int count);
    // The next message of the type; the messages before it are dropped.
    std::optional<QByteArray> nextOf(TStationMessageType type);

    // Logins and requests a station makes.
    void loginUser(const QString &name, const QString &password);
    void loginCode(const QString &code);

private:
    QString m_guid;
    StationConnection m_connection;
    QList<QByteArray> m_received;
};

// Answers a station expects.
QByteArray CreditBooked(TPayType payType, Currency amount);
QByteArray AccountInfo(const QString &userName, Currency credit);

// The type byte of a message.
quint8 TypeOf(const QByteArray &payload);
// A type as the lists of expected types hold it.
constexpr quint8 T(TStationMessageType type)
{
    return quint8(type);
}
