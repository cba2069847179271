#include "link/TkxConnectionItem.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <sys/socket.h>

namespace {

// Hands the system as much of bytes as it takes now, without blocking; what it did not take is for
// the socket's own queue. Any error counts as nothing taken: the queue then meets and reports it.
qsizetype sendNow(qintptr descriptor, QByteArrayView bytes)
{
    if (descriptor < 0)
        return 0;
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t result = ::send(int(descriptor), bytes.data() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (result > 0)
            sent += result;
        else if (result < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return sent;
}

} // namespace

TkxConnectionItem::TkxConnectionItem(const ConnectionLimits &limits, QObject *parent)
    : QObject(parent)
    , m_assembler(limits.unadmittedMaxPayload)
    , m_limits(limits)
{
    // A zero timer, not a posted call: it takes its turn with the other sockets and the tick.
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, &TkxConnectionItem::read);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &TkxConnectionItem::frameTimerFired);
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
    reset();
    m_socket = socket;
    m_open = socket != nullptr;
    if (!socket)
        return;
    m_descriptor = socket->socketDescriptor();
    // Each step's answers leave in one write already. Held back until the station acknowledged
    // the last write, as the system does by default, an answer right after the tick's would wait
    // for the station's delayed acknowledgement: up to 40 ms.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setParent(this);
    // What waits unread stays in the system's buffers, which push back on the peer.
    socket->setReadBufferSize(m_admitted ? m_limits.readChunkSize : FrameAssembler::HeaderSize + m_limits.unadmittedMaxPayload);
    if (!m_admitted)
        m_helloDeadline.setRemainingTime(m_limits.helloTimeout);
}

void TkxConnectionItem::admit()
{
    if (m_admitted)
        return;
    m_admitted = true;
    m_assembler.setMaxPayloadSize(m_limits.admittedMaxPayload);
    if (m_socket)
        m_socket->setReadBufferSize(m_limits.readChunkSize);
}

void TkxConnectionItem::reset()
{
    m_assembler.reset();
    m_framesLeft = false;
    m_nextTurn.stop();
    m_frameTimer.stop();
    m_frameDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
}

void TkxConnectionItem::drop(ConnectionDrop reason)
{
    if (!m_open)
        return;
    emit dropped(this, reason);
    reset();
    // Aborting reports the disconnect at once; its receiver may destroy the item.
    if (m_socket)
        m_socket->abort();
}

void TkxConnectionItem::disposeSocket()
{
    // The socket may be in the middle of emitting a signal: silence it and let the event loop
    // delete it.
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    m_descriptor = -1;
    m_queuedInSocket = false;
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
        // Frames left from the last turn go first: until they are handled the socket is not read,
        // so that what a flooding station sends waits in the system's buffers, not in ours.
        processChunk(m_framesLeft ? QByteArray() : m_socket->readAll());
        if (alive.expired())
            return;
        m_reading = false;
        if (m_framesLeft)
            return;
        // The socket does not announce again what arrived while a handler ran a nested event loop:
        // look for it here.
    } while (m_pendingRead || (m_open && m_socket->bytesAvailable() > 0));
}

void TkxConnectionItem::processChunk(QByteArrayView chunk)
{
    const std::weak_ptr<void> alive = m_alive;
    int delivered = 0;
    const auto result = m_assembler.feed(
        chunk,
        [this, &alive, &delivered](const QByteArray &payload) {
            ++delivered;
            if (m_dataCallback)
                m_dataCallback(this, payload);
            // The handler may have destroyed the item or closed its connection: deliver no more.
            return !alive.expired() && m_open;
        },
        frameBudget());
    if (result == FrameAssembler::FeedResult::Stopped)
        return;
    if (result == FrameAssembler::FeedResult::InvalidLength) {
        drop(ConnectionDrop::InvalidFrameLength);
        return;
    }
    m_framesInRateWindow += delivered;
    m_framesLeft = result == FrameAssembler::FeedResult::FramesLeft;
    if (m_framesLeft) {
        const bool windowSpent = m_framesInRateWindow >= m_limits.framesPerRateWindow;
        const auto windowLeft = std::chrono::milliseconds(std::max<qint64>(0, m_limits.rateWindow.count() - m_rateWindow.elapsed()));
        m_nextTurn.start(windowSpent ? windowLeft : std::chrono::milliseconds(0));
    }
    updateFrameTimer(delivered > 0);
}

int TkxConnectionItem::frameBudget()
{
    if (!m_rateWindow.isValid() || m_rateWindow.hasExpired(m_limits.rateWindow.count())) {
        m_rateWindow.start();
        m_framesInRateWindow = 0;
    }
    return std::min(m_limits.framesPerTurn, m_limits.framesPerRateWindow - m_framesInRateWindow);
}

void TkxConnectionItem::updateFrameTimer(bool frameCompleted)
{
    // Only the deadline moves: stopping and starting a timer for every frame searches the
    // thread's timers, thousands of them on a busy server. A timer that fires early looks again.
    if (m_assembler.bufferedBytes() == 0) {
        m_frameDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
        return;
    }
    if (frameCompleted || m_frameDeadline.isForever())
        m_frameDeadline.setRemainingTime(m_limits.frameTimeout);
    if (!m_frameTimer.isActive())
        armFrameTimer();
}

void TkxConnectionItem::armFrameTimer()
{
    m_frameTimer.start(std::chrono::ceil<std::chrono::milliseconds>(m_frameDeadline.remainingTimeAsDuration()));
}

void TkxConnectionItem::frameTimerFired()
{
    if (m_frameDeadline.isForever())
        return;
    if (m_frameDeadline.hasExpired())
        drop(ConnectionDrop::FrameTimeout);
    else
        armFrameTimer();
}

void TkxConnectionItem::send(QByteArrayView payload)
{
    if (!mayQueue())
        return;
    if (m_batches > 0)
        FrameAssembler::appendFrame(m_batch, payload);
    else
        write(FrameAssembler::frame(payload));
}

void TkxConnectionItem::sendFrames(QByteArrayView frames)
{
    if (!mayQueue())
        return;
    if (m_batches > 0)
        m_batch.append(frames);
    else
        write(frames);
}

bool TkxConnectionItem::mayQueue()
{
    if (!isConnected())
        return false;
    const qint64 queued = m_queuedInSocket ? m_socket->bytesToWrite() : 0;
    if (queued + m_batch.size() > (m_admitted ? m_limits.maxUnsentBytes : m_limits.unadmittedMaxUnsentBytes)) {
        drop(ConnectionDrop::UnreadOutput);
        return false;
    }
    return true;
}

TkxConnectionItem::Batch::Batch(TkxConnectionItem *item)
    : m_item(item)
{
    if (m_item)
        ++m_item->m_batches;
}

TkxConnectionItem::Batch::~Batch()
{
    if (m_item && --m_item->m_batches == 0)
        m_item->sendBatch();
}

void TkxConnectionItem::sendBatch()
{
    if (!m_batch.isEmpty() && isConnected())
        write(m_batch);
    // The buffer keeps its capacity for the next batch.
    m_batch.resize(0);
}

void TkxConnectionItem::write(QByteArrayView bytes)
{
    // Straight to the system while nothing waits before it: the socket's own queue would copy every
    // frame and keep a buffer for every connection once used. The queue takes only what the
    // system's buffer had no room for, and sends it when there is.
    if (m_queuedInSocket && m_socket->bytesToWrite() == 0)
        m_queuedInSocket = false;
    const qsizetype sent = m_queuedInSocket ? 0 : sendNow(m_descriptor, bytes);
    if (sent < bytes.size()) {
        m_socket->write(bytes.data() + sent, bytes.size() - sent);
        m_queuedInSocket = true;
    }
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
    if (!isConnected())
        return QString();
    // A dual-stack socket sees an IPv4 station as ::ffff:192.168.1.20; the operator knows it by
    // the address it has.
    const QHostAddress peer = m_socket->peerAddress();
    bool isIPv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : peer.toString();
}

QString TkxConnectionItem::remoteHost() const
{
    return isConnected() ? m_socket->peerName() : QString();
}
