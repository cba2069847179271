#pragma once

#include "link/ConnectionLimits.h"
#include "link/FrameAssembler.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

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

    explicit TkxConnectionItem(const ConnectionLimits &limits = {}, QObject *parent = nullptr);
    ~TkxConnectionItem() override;

    // Attaches the accepted socket, which the item owns from then on; a different socket resets
    // the buffer.
    void attach(QTcpSocket *socket);
    QTcpSocket *socket() const { return m_socket; }
    void setDataCallback(DataCallback callback) { m_dataCallback = std::move(callback); }

    // Delivers the complete payloads of the bytes the socket has, up to the frames of one turn;
    // the rest follow in later turns.
    void read();
    // Wraps the payload into a frame and queues it on the socket; nothing when not connected. A
    // peer that leaves too much unread is dropped instead. While a Batch lasts the frame waits for
    // the batch's end.
    void send(QByteArrayView payload);
    // The same for frames already wrapped (FrameAssembler::appendFrame), sent in one piece.
    void sendFrames(QByteArrayView frames);

    // The frames sent while it lasts leave together in one write, handed to the network when it
    // ends: a station's messages of one tick cost one system call, not one per message.
    class Batch final
    {
    public:
        explicit Batch(TkxConnectionItem *item);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        QPointer<TkxConnectionItem> m_item;
    };
    // Closes the connection; reading and sending stop. The socket's disconnect notification still
    // reaches the server socket, which hands the item to its receiver.
    void close();
    // Forgets the buffered bytes and any header already read.
    void reset();
    // Closes the connection at once, without waiting for unsent output, after telling dropped().
    // The item may be destroyed by the time this returns.
    void drop(ConnectionDrop reason);

    // A hello has bound the connection to its station: the admitted station's limits apply.
    void admit();
    bool isAdmitted() const { return m_admitted; }
    // Until then a hello must admit the connection.
    const QDeadlineTimer &helloDeadline() const { return m_helloDeadline; }

    bool isConnected() const;
    // The peer's address as written by people: an IPv4 peer in dotted form, also on a dual-stack
    // socket. Empty when not connected.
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
    // The item is about to close its connection because it broke a limit.
    void dropped(TkxConnectionItem *item, ConnectionDrop reason);

private:
    void disposeSocket();
    void processChunk(QByteArrayView chunk);
    // How many frames this turn may handle: the frames of a turn, less what the rate window has
    // left.
    int frameBudget();
    // The frame deadline runs while bytes are buffered, restarted by every frame that completes;
    // the frame timer fires at the deadline or earlier, and then looks at it.
    void updateFrameTimer(bool frameCompleted);
    void armFrameTimer();
    void frameTimerFired();
    void sendBatch();
    // Whether more may be sent: connected, and the peer has not left too much unread (else it is
    // dropped).
    bool mayQueue();
    // Sends bytes after everything sent before them.
    void write(QByteArrayView bytes);

    bool m_reading = false;
    bool m_pendingRead = false;
    QString m_reportedName;
    quint8 m_clientKind = 0;
    QString m_guid;
    FrameAssembler m_assembler;
    QTcpSocket *m_socket = nullptr;
    // The accepted socket's descriptor, fixed for its life: sending straight to the system touches
    // nothing of the socket object but its state.
    qintptr m_descriptor = -1;
    // Whether anything was handed to the socket's own queue since it was last seen empty.
    bool m_queuedInSocket = false;
    bool m_open = false;
    DataCallback m_dataCallback;
    QString m_password;
    ConnectionLimits m_limits;
    bool m_admitted = false;
    QDeadlineTimer m_helloDeadline;
    // Complete frames wait in the assembler for the next turn.
    bool m_framesLeft = false;
    QTimer m_nextTurn;
    QElapsedTimer m_rateWindow;
    int m_framesInRateWindow = 0;
    QTimer m_frameTimer;
    QDeadlineTimer m_frameDeadline{QDeadlineTimer::Forever};
    int m_batches = 0;
    QByteArray m_batch;
    // Expires with the item, so that reading can tell whether a handler destroyed it.
    std::shared_ptr<void> m_alive = std::make_shared<char>();
};
