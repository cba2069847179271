#pragma once

#include "link/ConnectionLimits.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>

class QTcpServer;
class TkxConnectionItem;

// The listening socket of the station link. It accepts connections, keeps one TkxConnectionItem
// per open connection and reports each connection's complete payloads.
//
// When a connection closes, its item leaves the list and is handed to the clientDisconnect
// receiver, which owns it from then on (destroying it at once is safe, even from inside a
// payload's handler).
//
// It keeps the ConnectionLimits: connections wait for their hello in accept order, the oldest is
// dropped when too many wait; at the most connections it pauses accepting until one closes, and
// when accepting fails it pauses for a moment rather than failing again at once.
class TkxServerSocket final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkxServerSocket)

public:
    explicit TkxServerSocket(QObject *parent = nullptr);
    ~TkxServerSocket() override;

    bool isActive() const;
    // Opens or closes the listening socket. Closing closes every connection, each reported through
    // clientDisconnect, so the list is empty afterwards. Returns false when listening failed.
    bool setActive(bool active);

    quint16 port() const { return m_port; }
    // The port to listen on; 0 lets the system choose (see listeningPort()).
    void setPort(quint16 port) { m_port = port; }
    QHostAddress listenAddress() const { return m_listenAddress; }
    void setListenAddress(const QHostAddress &address) { m_listenAddress = address; }
    quint16 listeningPort() const;
    QString errorString() const;

    const ConnectionLimits &limits() const { return m_limits; }
    // Applies to connections accepted from now on.
    void setLimits(const ConnectionLimits &limits) { m_limits = limits; }

    const QList<TkxConnectionItem *> &connections() const { return m_connections; }
    // The connections that wait for their hello, the longest waiting first.
    const QList<TkxConnectionItem *> &unadmitted() const { return m_unadmitted; }
    // A hello has bound the connection to its station.
    void admit(TkxConnectionItem *item);

signals:
    void clientConnect(TkxConnectionItem *item);
    void clientDisconnect(TkxConnectionItem *item);
    void clientReadComplete(TkxConnectionItem *item, const QByteArray &payload);
    // The connection broke a limit and is being closed; its disconnect follows.
    void clientDropped(TkxConnectionItem *item, ConnectionDrop reason);
    // Accepting pauses: the most connections are open (told once while they stay near it), or
    // accepting failed (then it is retried after acceptRetryDelay).
    void acceptPaused(const QString &reason);

private:
    void acceptPendingConnections();
    void acceptError();
    // Tells acceptPaused unless reason is empty.
    void pauseAccepting(const QString &reason);
    // Closes the connections whose hello deadline has passed, the longest waiting first.
    void closeSilentConnections();
    // Accepting goes on when it was paused for the most connections and one has closed.
    void connectionClosed(TkxConnectionItem *item);
    void handleDisconnect(TkxConnectionItem *item);
    void handleError(TkxConnectionItem *item);

    QTcpServer *m_server;
    quint16 m_port = 7469;
    QHostAddress m_listenAddress = QHostAddress::Any;
    ConnectionLimits m_limits;
    QList<TkxConnectionItem *> m_connections; // not owned
    QList<TkxConnectionItem *> m_unadmitted; // not owned, a part of m_connections
    QTimer m_acceptRetry;
    QTimer m_nextAcceptTurn;
    int m_acceptedThisTurn = 0;
    QTimer m_helloSweep;
    bool m_acceptPaused = false;
    // The bound was reported, and connections have not fallen well below it since.
    bool m_toldFull = false;
};
