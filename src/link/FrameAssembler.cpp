/*
 * Builds frames of signature, 64-bit little-endian length and payload, and holds the steps feed
 * uses to cut a stream. readHeader checks the header at m_offset and records the payload length,
 * takePayload copies that payload and moves the offset past it, and compact drops consumed bytes.
 * takePayload is valid only after readHeader returned Read and the whole frame is buffered.
 */
#include "link/FrameAssembler.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr char Signature[] = "\x26{0231F7AF-951B-4342-BB3E-3EB7B220C855}";
static_assert(sizeof(Signature) - 1 == FrameAssembler::SignatureSize);

} // namespace

QByteArrayView FrameAssembler::signature()
{
    return QByteArrayView(Signature, SignatureSize);
}

QByteArray FrameAssembler::frame(QByteArrayView payload)
{
    QByteArray out;
    appendFrame(out, payload);
    return out;
}

void FrameAssembler::appendFrame(QByteArray &out, QByteArrayView payload)
{
    const qsizetype start = out.size();
    // One resize makes room for header and payload after whatever out already holds, so frames can
    // be appended back to back.
    out.resize(start + HeaderSize + payload.size());
    char *header = out.data() + start;
    std::memcpy(header, Signature, SignatureSize);
    qToLittleEndian<qint64>(payload.size(), header + SignatureSize);
    // Skipped for an empty payload, so memcpy is never handed the data of an empty view.
    if (!payload.isEmpty())
        std::memcpy(header + HeaderSize, payload.data(), payload.size());
}

void FrameAssembler::reset()
{
    m_buffer.clear();
    m_offset = 0;
    m_expectedLength = 0;
}

FrameAssembler::HeaderResult FrameAssembler::readHeader()
{
    if (bufferedBytes() < HeaderSize)
        return HeaderResult::NeedMore;
    const char *header = m_buffer.constData() + m_offset;
    if (std::memcmp(header, Signature, SignatureSize) != 0)
        return HeaderResult::Mismatch;
    const auto length = qFromLittleEndian<qint64>(header + SignatureSize);
    // Zero is refused too, so m_expectedLength is nonzero exactly while a header has been read and
    // its payload is awaited.
    if (length <= 0 || length > m_maxPayloadSize)
        return HeaderResult::InvalidLength;
    m_expectedLength = length;
    return HeaderResult::Read;
}

QByteArray FrameAssembler::takePayload()
{
    QByteArray payload(m_buffer.constData() + m_offset + HeaderSize, m_expectedLength);
    m_offset += HeaderSize + m_expectedLength;
    m_expectedLength = 0;
    return payload;
}

void FrameAssembler::compact()
{
    if (m_offset == 0)
        return;
    // When every byte was consumed, clearing avoids moving anything.
    if (m_offset == m_buffer.size())
        m_buffer.clear();
    else
        m_buffer.remove(0, m_offset);
    m_offset = 0;
}
