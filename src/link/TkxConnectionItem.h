#pragma once

#include "FrameAssembler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTcpSocket;

// One accepted station connection: its socket, the reassembly of its byte stream into payloads,
// and what the station said about itself in its hello.
//
// Handling a payload may run a nested event loop (a modal dialog); read notifications that arrive
// meanwhile are deferred until the payload's handler returns. The handler may also close the
// connection or destroy the item: reading stops at once without touching the item again.
class TkxConnectionItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkxConnectionItem)

public:
    using DataCallback = std::function<void(TkxConnectionItem *item, const QByteArray &payload)>;

    explicit TkxConnectionItem(qint64 maxPayloadSize = FrameAssembler::DefaultMaxPayloadSize, QObject *parent = nullptr);
    ~TkxConnectionItem() override;

    // Attaches the accepted socket, which the item owns from then on; a different socket resets
    // the buffer.
    void attach(QTcpSocket *socket);
    QTcpSocket *socket() const { return m_socket; }
    void setDataCallback(DataCallback callback) { m_dataCallback = std::move(callback); }

    // Pulls the available bytes from the socket and delivers every complete payload.
    void read();
    // Processes a chunk as if it had been read from the socket.
    void processChunk(QByteArrayView chunk);
    // Wraps the payload into a frame and queues it on the socket; nothing when not connected.
    void send(QByteArrayView payload);
    // Closes the connection; reading and sending stop. The socket's disconnect notification still
    // reaches the server socket, which hands the item to its receiver.
    void close();
    // Forgets the buffered bytes and any header already read.
    void reset() { m_assembler.reset(); }

    bool isConnected() const;
    QString remoteAddress() const;
    QString remoteHost() const;

    // What the station reported in its hello.
    QString reportedName() const { return m_reportedName; }
    void setReportedName(const QString &name) { m_reportedName = name; }
    quint8 clientKind() const { return m_clientKind; }
    void setClientKind(quint8 kind) { m_clientKind = kind; }
    QString guid() const { return m_guid; }
    void setGuid(const QString &guid) { m_guid = guid; }
    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }

signals:
    // A header announced a payload length the assembler refuses: the owner drops the connection.
    void invalidFrame(TkxConnectionItem *item);

private:
    void disposeSocket();

    bool m_reading = false;
    bool m_pendingRead = false;
    QString m_reportedName;
    quint8 m_clientKind = 0;
    QString m_guid;
    FrameAssembler m_assembler;
    QTcpSocket *m_socket = nullptr;
    bool m_open = false;
    DataCallback m_dataCallback;
    QString m_password;
    // Expires with the item, so that reading can tell whether a handler destroyed it.
    std::shared_ptr<void> m_alive = std::make_shared<char>();
};
