#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <limits>
#include <utility>

// Cuts a connection's byte stream into frames and wraps payloads into frames.
//
// A frame is the 39-byte signature (the length byte 38 and the text of FrameSignature), the payload
// length as a signed 64-bit little-endian number, and the payload. A header whose signature does
// not match drops everything buffered so far; assembly starts afresh with the next chunk.
//
// Work is linear in the bytes received: complete frames are consumed by moving an offset, and the
// unconsumed tail is moved to the front once per chunk.
class FrameAssembler final
{
public:
    static constexpr qsizetype SignatureSize = 39;
    static constexpr qsizetype HeaderSize = SignatureSize + 8;
    // The largest payload accepted from a peer. The largest real messages (a configuration document
    // of several thousand entries, an order of several thousand lines) stay far below it; a header
    // that announces more, or a length of zero or less, makes the connection be dropped, so that a
    // broken or hostile peer cannot make us buffer without bound.
    static constexpr qint64 DefaultMaxPayloadSize = 4 * 1024 * 1024;

    enum class FeedResult {
        Ok,
        // A header announced a payload length outside 1 .. maxPayloadSize: the peer must be dropped.
        InvalidLength,
        // The delivery callback asked to stop (the receiver may be gone): nothing else was touched.
        Stopped,
        // maxFrames payloads were delivered and bytes are left: feed an empty chunk to go on.
        FramesLeft,
    };

    explicit FrameAssembler(qint64 maxPayloadSize = DefaultMaxPayloadSize) : m_maxPayloadSize(maxPayloadSize) {}

    static QByteArrayView signature();
    static QByteArray frame(QByteArrayView payload);
    static void appendFrame(QByteArray &out, QByteArrayView payload);

    // Appends the chunk and hands the complete payloads, in order, to deliver(QByteArray), which
    // returns whether assembly may go on; at most maxFrames of them, the rest stay buffered. An
    // exception thrown by deliver empties the buffer (the rest of what the connection had sent is
    // lost) and goes no further.
    template<typename Deliver>
    FeedResult feed(QByteArrayView chunk, Deliver &&deliver, int maxFrames = std::numeric_limits<int>::max());

    // Forgets every buffered byte and any header already read.
    void reset();

    // Applies to headers read from now on.
    void setMaxPayloadSize(qint64 size) { m_maxPayloadSize = size; }
    qint64 maxPayloadSize() const { return m_maxPayloadSize; }
    qint64 expectedLength() const { return m_expectedLength; }
    qsizetype bufferedBytes() const { return m_buffer.size() - m_offset; }

private:
    enum class HeaderResult { NeedMore, Read, Mismatch, InvalidLength };
    HeaderResult readHeader();
    QByteArray takePayload();
    void compact();

    qint64 m_maxPayloadSize;
    QByteArray m_buffer;
    qsizetype m_offset = 0; // start of the unconsumed bytes in m_buffer
    qint64 m_expectedLength = 0; // payload length of the frame being assembled; 0 before its header
};

template<typename Deliver>
FrameAssembler::FeedResult FrameAssembler::feed(QByteArrayView chunk, Deliver &&deliver, int maxFrames)
{
    try {
        m_buffer.append(chunk);
        for (int delivered = 0;; ++delivered) {
            if (delivered == maxFrames) {
                compact();
                return bufferedBytes() > 0 ? FeedResult::FramesLeft : FeedResult::Ok;
            }
            if (m_expectedLength == 0) {
                const HeaderResult header = readHeader();
                if (header == HeaderResult::NeedMore)
                    break;
                if (header == HeaderResult::Mismatch) {
                    reset();
                    return FeedResult::Ok;
                }
                if (header == HeaderResult::InvalidLength) {
                    reset();
                    return FeedResult::InvalidLength;
                }
            }
            if (bufferedBytes() < HeaderSize + m_expectedLength)
                break;
            if (!std::forward<Deliver>(deliver)(takePayload()))
                return FeedResult::Stopped;
        }
        compact();
    } catch (...) {
        reset();
    }
    return FeedResult::Ok;
}
