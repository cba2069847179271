#include "TkxConnectionItem.h"

#include <QHostAddress>
#include <QTcpSocket>

TkxConnectionItem::TkxConnectionItem(qint64 maxPayloadSize, QObject *parent)
    : QObject(parent)
    , m_assembler(maxPayloadSize)
{
}

TkxConnectionItem::~TkxConnectionItem()
{
    disposeSocket();
}

void TkxConnectionItem::attach(QTcpSocket *socket)
{
    if (socket == m_socket)
        return;
    disposeSocket();
    m_assembler.reset();
    m_socket = socket;
    m_open = socket != nullptr;
    if (socket)
        socket->setParent(this);
}

void TkxConnectionItem::disposeSocket()
{
    // The socket may be in the middle of emitting a signal: silence it and let the event loop
    // delete it.
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    m_open = false;
    if (!socket)
        return;
    socket->disconnect();
    socket->setParent(nullptr);
    socket->abort();
    socket->deleteLater();
}

void TkxConnectionItem::read()
{
    if (m_reading) {
        m_pendingRead = true;
        return;
    }
    const std::weak_ptr<void> alive = m_alive;
    do {
        m_pendingRead = false;
        if (!m_open)
            return;
        m_reading = true;
        processChunk(m_socket->readAll());
        if (alive.expired())
            return;
        m_reading = false;
        // The socket does not announce again what arrived while a handler ran a nested event loop:
        // look for it here.
    } while (m_pendingRead || (m_open && m_socket->bytesAvailable() > 0));
}

void TkxConnectionItem::processChunk(QByteArrayView chunk)
{
    const std::weak_ptr<void> alive = m_alive;
    const auto result = m_assembler.feed(chunk, [this, &alive](const QByteArray &payload) {
        if (m_dataCallback)
            m_dataCallback(this, payload);
        // The handler may have destroyed the item or closed its connection: deliver no more.
        return !alive.expired() && m_open;
    });
    if (result == FrameAssembler::FeedResult::InvalidLength)
        emit invalidFrame(this);
}

void TkxConnectionItem::send(QByteArrayView payload)
{
    if (!isConnected())
        return;
    m_socket->write(FrameAssembler::frame(payload));
}

void TkxConnectionItem::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_socket->disconnectFromHost();
}

bool TkxConnectionItem::isConnected() const
{
    return m_open && m_socket->state() == QAbstractSocket::ConnectedState;
}

QString TkxConnectionItem::remoteAddress() const
{
    return isConnected() ? m_socket->peerAddress().toString() : QString();
}

QString TkxConnectionItem::remoteHost() const
{
    return isConnected() ? m_socket->peerName() : QString();
}
