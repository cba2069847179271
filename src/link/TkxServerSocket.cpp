#include "link/TkxServerSocket.h"

#include "link/TkxConnectionItem.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace {

// How often the connections waiting for their hello are looked at: a connection is closed within a
// quarter of the hello timeout after its deadline.
std::chrono::milliseconds SweepInterval(const ConnectionLimits &limits)
{
    return std::clamp<std::chrono::milliseconds>(limits.helloTimeout / 4, std::chrono::milliseconds(10), std::chrono::seconds(1));
}

} // namespace

TkxServerSocket::TkxServerSocket(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TkxServerSocket::acceptPendingConnections);
    // The server pauses accepting after an error; this takes it up again.
    connect(m_server, &QTcpServer::acceptError, this, &TkxServerSocket::acceptError);
    m_acceptRetry.setSingleShot(true);
    connect(&m_acceptRetry, &QTimer::timeout, this, [this] {
        m_acceptPaused = false;
        m_server->resumeAccepting();
    });
    m_nextAcceptTurn.setSingleShot(true);
    m_nextAcceptTurn.setInterval(0);
    connect(&m_nextAcceptTurn, &QTimer::timeout, this, [this] {
        m_acceptedThisTurn = 0;
        acceptPendingConnections();
    });
    connect(&m_helloSweep, &QTimer::timeout, this, &TkxServerSocket::closeSilentConnections);
}

TkxServerSocket::~TkxServerSocket()
{
    // Receivers may already be gone: release the items without telling anyone.
    qDeleteAll(std::exchange(m_connections, {}));
}

bool TkxServerSocket::isActive() const
{
    return m_server->isListening();
}

bool TkxServerSocket::setActive(bool active)
{
    if (active == isActive())
        return true;
    if (active) {
        m_server->setListenBacklogSize(m_limits.listenBacklog);
        return m_server->listen(m_listenAddress, m_port);
    }
    m_acceptRetry.stop();
    m_nextAcceptTurn.stop();
    m_helloSweep.stop();
    m_acceptPaused = false;
    m_server->close();
    while (!m_connections.isEmpty())
        handleDisconnect(m_connections.constFirst());
    return true;
}

quint16 TkxServerSocket::listeningPort() const
{
    return m_server->serverPort();
}

QString TkxServerSocket::errorString() const
{
    return m_server->errorString();
}

void TkxServerSocket::acceptPendingConnections()
{
    // At the bound, or after a turn's worth, the rest stay in the server's own short queue, which
    // stops it accepting more until they are taken.
    while (m_connections.size() < m_limits.maxConnections && m_server->hasPendingConnections()) {
        if (m_acceptedThisTurn >= m_limits.connectionsPerTurn) {
            m_nextAcceptTurn.start();
            return;
        }
        ++m_acceptedThisTurn;
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (m_unadmitted.size() >= m_limits.maxUnadmitted)
            m_unadmitted.takeFirst()->drop(ConnectionDrop::TooManyUnadmitted);
        auto *item = new TkxConnectionItem(m_limits);
        m_connections.append(item);
        m_unadmitted.append(item);
        item->attach(socket);
        item->setDataCallback([this](TkxConnectionItem *from, const QByteArray &payload) {
            emit clientReadComplete(from, payload);
        });
        // The item is the context of every connection, so none outlives it.
        connect(socket, &QTcpSocket::readyRead, item, &TkxConnectionItem::read);
        connect(socket, &QTcpSocket::disconnected, item, [this, item] { handleDisconnect(item); });
        connect(socket, &QTcpSocket::errorOccurred, item, [this, item] { handleError(item); });
        connect(item, &TkxConnectionItem::dropped, this, &TkxServerSocket::clientDropped);
        // An item destroyed while still listed (by a payload's handler) leaves the lists with it.
        connect(item, &QObject::destroyed, this, [this, item] { connectionClosed(item); });
        emit clientConnect(item);
    }
    if (!m_unadmitted.isEmpty() && !m_helloSweep.isActive())
        m_helloSweep.start(SweepInterval(m_limits));
    if (m_connections.size() >= m_limits.maxConnections) {
        // Told once while the connections stay near the bound, not at every one that comes and goes.
        const bool tell = !m_toldFull;
        m_toldFull = true;
        pauseAccepting(tell ? QStringLiteral("%1 connections are open, the most allowed").arg(m_connections.size()) : QString());
    }
}

void TkxServerSocket::acceptError()
{
    pauseAccepting(m_server->errorString());
    m_acceptRetry.start(m_limits.acceptRetryDelay);
}

void TkxServerSocket::closeSilentConnections()
{
    for (int closed = 0; !m_unadmitted.isEmpty() && m_unadmitted.constFirst()->helloDeadline().hasExpired(); ++closed) {
        if (closed == m_limits.connectionsPerTurn) {
            // The rest in the next turn: the sweep runs again at once.
            m_helloSweep.start(0);
            return;
        }
        // Taken off the list first: one already closing stays open until its disconnect.
        m_unadmitted.takeFirst()->drop(ConnectionDrop::HelloTimeout);
    }
    if (m_unadmitted.isEmpty())
        m_helloSweep.stop();
    else
        m_helloSweep.start(SweepInterval(m_limits));
}

void TkxServerSocket::pauseAccepting(const QString &reason)
{
    if (m_acceptPaused)
        return;
    m_acceptPaused = true;
    m_server->pauseAccepting();
    if (!reason.isEmpty())
        emit acceptPaused(reason);
}

void TkxServerSocket::connectionClosed(TkxConnectionItem *item)
{
    m_connections.removeOne(item);
    m_unadmitted.removeOne(item);
    if (m_connections.size() < m_limits.maxConnections - m_limits.maxConnections / 10)
        m_toldFull = false;
    if (m_acceptPaused && !m_acceptRetry.isActive() && m_connections.size() < m_limits.maxConnections) {
        // Not from inside the closing connection's handling: on the next pass of the event loop.
        m_acceptPaused = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                acceptPendingConnections();
                if (!m_acceptPaused && isActive())
                    m_server->resumeAccepting();
            },
            Qt::QueuedConnection);
    }
}

void TkxServerSocket::admit(TkxConnectionItem *item)
{
    m_unadmitted.removeOne(item);
    item->admit();
}

void TkxServerSocket::handleDisconnect(TkxConnectionItem *item)
{
    if (!m_connections.contains(item))
        return;
    connectionClosed(item);
    QTcpSocket *socket = item->socket();
    if (socket)
        socket->disconnect(item);
    item->disconnect(this);
    item->close();
    emit clientDisconnect(item);
}

void TkxServerSocket::handleError(TkxConnectionItem *item)
{
    // Every socket error on an accepted connection means the stream is broken: what was buffered
    // cannot be completed, and the connection is closed (its disconnect follows).
    item->reset();
    if (item->socket() && item->socket()->state() != QAbstractSocket::ConnectedState)
        handleDisconnect(item);
    else
        item->close();
}
