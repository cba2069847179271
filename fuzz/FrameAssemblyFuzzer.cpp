// Frame reassembly: the input is a sequence of chunks as a connection might deliver them. Every
// payload the assembler delivers must be exactly what a plain reference cutter finds in the same
// chunks, in the same order, and the buffer never holds more than one frame's worth.

#include "FuzzSupport.h"
#include "link/FrameAssembler.h"

#include <QByteArray>
#include <QList>

#include <stdexcept>

namespace {

// Small, so that inputs reach the refusal of oversized frames.
constexpr qint64 MaxPayload = 1024;
// A payload starting with this byte makes the receiver fail, as a message handler may.
constexpr char FailingPayloadMark = char(0xEE);

// The reassembly as the protocol describes it, written for clarity rather than speed: append the
// chunk, then take frames from the front while whole ones are there. A wrong signature drops the
// buffer; an unacceptable length ends the connection; a failing receiver drops what is left.
struct ReferenceCutter
{
    QByteArray buffer;
    QList<QByteArray> delivered;
    bool dropped = false;

    void feed(QByteArrayView chunk)
    {
        buffer.append(chunk);
        while (buffer.size() >= FrameAssembler::HeaderSize) {
            if (QByteArrayView(buffer).first(FrameAssembler::SignatureSize) != FrameAssembler::signature()) {
                buffer.clear();
                return;
            }
            const auto length = qFromLittleEndian<qint64>(buffer.constData() + FrameAssembler::SignatureSize);
            if (length <= 0 || length > MaxPayload) {
                buffer.clear();
                dropped = true;
                return;
            }
            if (buffer.size() < FrameAssembler::HeaderSize + length)
                return;
            const QByteArray payload = buffer.mid(FrameAssembler::HeaderSize, length);
            buffer.remove(0, FrameAssembler::HeaderSize + length);
            delivered.append(payload);
            if (payload.startsWith(FailingPayloadMark)) {
                buffer.clear();
                return;
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FrameAssembler assembler(MaxPayload);
    ReferenceCutter reference;
    QList<QByteArray> delivered;
    FuzzInput::PieceReader chunks(FuzzInput::bytes(data, size));
    while (const std::optional<QByteArrayView> chunk = chunks.next()) {
        const FrameAssembler::FeedResult result = assembler.feed(*chunk, [&](const QByteArray &payload) {
            delivered.append(payload);
            if (payload.startsWith(FailingPayloadMark))
                throw std::runtime_error("receiver failed");
            return true;
        });
        reference.feed(*chunk);
        FUZZ_REQUIRE(delivered == reference.delivered);
        FUZZ_REQUIRE((result == FrameAssembler::FeedResult::InvalidLength) == reference.dropped);
        FUZZ_REQUIRE(assembler.bufferedBytes() == reference.buffer.size());
        FUZZ_REQUIRE(assembler.bufferedBytes() < FrameAssembler::HeaderSize + MaxPayload);
        if (reference.dropped)
            break; // the connection is gone
    }
    return 0;
}
