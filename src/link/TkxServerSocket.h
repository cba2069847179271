#pragma once

#include "FrameAssembler.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpServer;
class TkxConnectionItem;

// The listening socket of the station link. It accepts connections, keeps one TkxConnectionItem
// per open connection and reports each connection's complete payloads.
//
// When a connection closes, its item leaves the list and is handed to the clientDisconnect
// receiver, which owns it from then on (destroying it at once is safe, even from inside a
// payload's handler).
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

    qint64 maxPayloadSize() const { return m_maxPayloadSize; }
    void setMaxPayloadSize(qint64 size) { m_maxPayloadSize = size; }

    const QList<TkxConnectionItem *> &connections() const { return m_connections; }

signals:
    void clientConnect(TkxConnectionItem *item);
    void clientDisconnect(TkxConnectionItem *item);
    void clientReadComplete(TkxConnectionItem *item, const QByteArray &payload);

private:
    void acceptPendingConnections();
    void handleDisconnect(TkxConnectionItem *item);
    void handleError(TkxConnectionItem *item);

    QTcpServer *m_server;
    quint16 m_port = 7469;
    QHostAddress m_listenAddress = QHostAddress::Any;
    qint64 m_maxPayloadSize = FrameAssembler::DefaultMaxPayloadSize;
    QList<TkxConnectionItem *> m_connections; // not owned
};
