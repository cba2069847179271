#include "TkxServerSocket.h"

#include "TkxConnectionItem.h"

#include <QTcpServer>
#include <QTcpSocket>

TkxServerSocket::TkxServerSocket(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TkxServerSocket::acceptPendingConnections);
    // Accepting without a free descriptor fails at once again and again; the server pauses
    // accepting then, and this takes it up again.
    connect(m_server, &QTcpServer::acceptError, this, &TkxServerSocket::acceptError);
    m_acceptRetry.setSingleShot(true);
    connect(&m_acceptRetry, &QTimer::timeout, m_server, &QTcpServer::resumeAccepting);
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
    m_acceptFailing = false;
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
    m_acceptFailing = false;
    while (m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (m_unadmitted.size() >= m_limits.maxUnadmitted)
            m_unadmitted.constFirst()->drop(ConnectionDrop::TooManyUnadmitted);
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
        connect(item, &QObject::destroyed, this, [this, item] {
            m_connections.removeOne(item);
            m_unadmitted.removeOne(item);
        });
        emit clientConnect(item);
    }
}

void TkxServerSocket::acceptError()
{
    if (!m_acceptFailing)
        emit acceptFailed(m_server->errorString());
    m_acceptFailing = true;
    m_acceptRetry.start(m_limits.acceptRetryDelay);
}

void TkxServerSocket::admit(TkxConnectionItem *item)
{
    m_unadmitted.removeOne(item);
    item->admit();
}

void TkxServerSocket::handleDisconnect(TkxConnectionItem *item)
{
    if (!m_connections.removeOne(item))
        return;
    m_unadmitted.removeOne(item);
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
