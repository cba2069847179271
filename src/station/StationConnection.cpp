/*
 * Wraps one TCP socket so that callers deal in whole payloads: send frames a payload with
 * FrameAssembler::frame, and readAvailable feeds each received chunk to m_assembler, which hands
 * every completed payload on as messageReceived. The assembler is reset when a connection starts
 * and when it drops, so a partial frame left from one connection is not joined to bytes of the
 * next. A frame length the assembler rejects reports an error and aborts the socket.
 */
#include "station/StationConnection.h"

StationConnection::StationConnection(QObject *parent)
    : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::connected, this, &StationConnection::connected);
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        m_assembler.reset();
        emit disconnected();
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, &StationConnection::readAvailable);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { emit errorOccurred(m_socket.errorString()); });
}

void StationConnection::connectToServer(const QString &host, quint16 port)
{
    m_assembler.reset();
    m_socket.connectToHost(host, port);
}

void StationConnection::disconnectFromServer()
{
    m_socket.disconnectFromHost();
}

bool StationConnection::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void StationConnection::send(QByteArrayView payload)
{
    // A payload sent while not connected is dropped, not queued for a later connection.
    if (isConnected())
        m_socket.write(FrameAssembler::frame(payload));
}

void StationConnection::readAvailable()
{
    const auto result = m_assembler.feed(m_socket.readAll(), [this](const QByteArray &payload) {
        emit messageReceived(payload);
        return true;
    });
    if (result == FrameAssembler::FeedResult::InvalidLength) {
        emit errorOccurred(QStringLiteral("the server announced an invalid frame length"));
        // Once a length is bad the rest of the stream cannot be split into frames, so the socket
        // is dropped at once rather than closed after its pending data.
        m_socket.abort();
    }
}
