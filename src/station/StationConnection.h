#pragma once

#include "link/FrameAssembler.h"

#include <QObject>
#include <QTcpSocket>

// A station's end of the link: one TCP connection to the server, frames in and out.
class StationConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationConnection)

public:
    explicit StationConnection(QObject *parent = nullptr);

    void connectToServer(const QString &host, quint16 port);
    void disconnectFromServer();
    bool isConnected() const;
    void send(QByteArrayView payload);
    QTcpSocket &socket() { return m_socket; }

signals:
    void connected();
    void disconnected();
    void messageReceived(const QByteArray &payload);
    void errorOccurred(const QString &message);

private:
    void readAvailable();

    QTcpSocket m_socket;
    FrameAssembler m_assembler;
};
