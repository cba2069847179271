/*
 * Tests the assembly of length-framed messages. A frame is a signature, made of a length byte and
 * a 38-character text, followed by an 8-byte little-endian payload length and then the payload.
 * The assembler takes chunks of any size and buffers partial frames. It passes each complete
 * payload to a handler, whose result decides whether to go on, and returns a FeedResult. The tests
 * also cover a bad signature, which discards the whole buffer, a length outside the bound, and a
 * handler that throws or stops.
 */
#include "link/FrameAssembler.h"

#include "common/QtPrinters.h"

#include <QList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QByteArray keepAliveFrame()
{
    return FrameAssembler::frame(QByteArray(1, '\x1C'));
}

// Feeds the chunks in turn and collects the payloads delivered after each one.
struct FeedRun
{
    // One entry per chunk fed, in the same order as results.
    QList<QList<QByteArray>> deliveredPerChunk;
    QList<FrameAssembler::FeedResult> results;
};

FeedRun feedAll(FrameAssembler &assembler, const QList<QByteArray> &chunks)
{
    FeedRun run;
    for (const QByteArray &chunk : chunks) {
        QList<QByteArray> delivered;
        run.results.append(assembler.feed(chunk, [&](const QByteArray &payload) {
            delivered.append(payload);
            // Returning true asks the assembler to continue to the next frame in the buffer.
            return true;
        }));
        run.deliveredPerChunk.append(delivered);
    }
    return run;
}

QList<QByteArray> bytewise(const QByteArray &data)
{
    QList<QByteArray> chunks;
    for (char ch : data)
        chunks.append(QByteArray(1, ch));
    return chunks;
}

TEST(FrameAssembler, KeepAliveFrameIsFortyEightBytes)
{
    const QByteArray frame = keepAliveFrame();
    ASSERT_EQ(frame.size(), 48);
    // 0x26 is 38, the length of the signature text that follows. The 39 signature bytes and 8
    // length bytes make a 47-byte header, and one payload byte brings the frame to 48.
    EXPECT_EQ(frame[0], '\x26');
    EXPECT_EQ(frame.mid(1, 38), QByteArray("{0231F7AF-951B-4342-BB3E-3EB7B220C855}"));
    EXPECT_EQ(frame.mid(39, 8), QByteArray("\x01\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(frame[47], '\x1C');
}

TEST(FrameAssembler, DeliversFramesWhateverTheChunking)
{
    // The first frame is 47 + 65 = 112 bytes and the second 47 + 2 = 49. A split at 46 or 50 bytes
    // therefore leaves the first frame incomplete, and a split 10 bytes into the second completes
    // only the first.
    const QByteArray first = FrameAssembler::frame("\x07" + QByteArray(64, 'a'));
    const QByteArray second = FrameAssembler::frame("\x18\x02");
    const QByteArray both = first + second;

    struct Case
    {
        const char *name;
        QList<QByteArray> chunks;
        QList<int> deliveredAfterChunk; // number of payloads each chunk completes
    };
    const QList<Case> cases = {
        {"two frames in one chunk", {both}, {2}},
        {"header split at 46 bytes", {both.left(46), both.mid(46, 1), both.mid(47)}, {0, 0, 2}},
        {"frame and half", {first + second.left(10), second.mid(10)}, {1, 1}},
        {"payload split", {both.left(50), both.mid(50)}, {0, 2}},
    };
    for (const Case &c : cases) {
        FrameAssembler assembler;
        const FeedRun run = feedAll(assembler, c.chunks);
        QList<int> counts;
        QList<QByteArray> payloads;
        for (const auto &delivered : run.deliveredPerChunk) {
            counts.append(int(delivered.size()));
            payloads += delivered;
        }
        EXPECT_EQ(counts, c.deliveredAfterChunk) << c.name;
        EXPECT_EQ(payloads, (QList<QByteArray>{"\x07" + QByteArray(64, 'a'), "\x18\x02"})) << c.name;
        EXPECT_EQ(assembler.bufferedBytes(), 0) << c.name;
    }
}

TEST(FrameAssembler, SingleByteChunksDeliverOnceOnTheLastByte)
{
    FrameAssembler assembler;
    const FeedRun run = feedAll(assembler, bytewise(keepAliveFrame()));
    for (qsizetype i = 0; i + 1 < run.deliveredPerChunk.size(); ++i)
        ASSERT_TRUE(run.deliveredPerChunk[i].isEmpty()) << "byte " << i;
    EXPECT_EQ(run.deliveredPerChunk.last(), QList<QByteArray>{QByteArray(1, '\x1C')});
}

TEST(FrameAssembler, WrongSignatureDropsEverythingBufferedWithIt)
{
    QByteArray bad = keepAliveFrame();
    bad[5] = 'X';
    FrameAssembler assembler;
    // The good frame arrives in the same chunk behind the bad one: it is lost as well.
    FeedRun run = feedAll(assembler, {bad + keepAliveFrame()});
    EXPECT_TRUE(run.deliveredPerChunk[0].isEmpty());
    EXPECT_EQ(assembler.bufferedBytes(), 0);
    // A wrong length byte is a mismatch too.
    QByteArray badLength = keepAliveFrame();
    badLength[0] = '\x25';
    run = feedAll(assembler, {badLength});
    EXPECT_TRUE(run.deliveredPerChunk[0].isEmpty());
    // The next chunk that starts at a frame boundary is read again.
    run = feedAll(assembler, {keepAliveFrame()});
    EXPECT_EQ(run.deliveredPerChunk[0].size(), 1);
}

TEST(FrameAssembler, RefusesLengthsOutsideTheBound)
{
    const qint64 lengths[] = {0, -1, std::numeric_limits<qint64>::min(), 1001, qint64(1) << 62};
    for (qint64 length : lengths) {
        QByteArray header = FrameAssembler::signature().toByteArray();
        // The raw bytes of the integer serve as the little-endian length, which holds only on a
        // little-endian host.
        header.append(reinterpret_cast<const char *>(&length), 8); // little-endian host
        // The bound is 1000, so 1001 is refused while exactly 1000 is accepted below. Zero and
        // negative lengths are refused as well.
        FrameAssembler assembler(1000);
        const FeedRun run = feedAll(assembler, {header + "\x1C"});
        EXPECT_EQ(run.results[0], FrameAssembler::FeedResult::InvalidLength) << length;
        EXPECT_EQ(assembler.bufferedBytes(), 0) << length;
    }
    FrameAssembler assembler(1000);
    EXPECT_EQ(feedAll(assembler, {FrameAssembler::frame(QByteArray(1000, 'x'))}).deliveredPerChunk[0].size(), 1);
}

TEST(FrameAssembler, ExceptionInHandlerDropsTheRestOfTheBuffer)
{
    FrameAssembler assembler;
    int calls = 0;
    // The chunk holds two whole frames and 20 bytes of a third. A throw on the first payload loses
    // the rest, and the assembler is reset to empty yet still reports Ok and reads the next chunk.
    const auto result = assembler.feed(keepAliveFrame() + keepAliveFrame() + keepAliveFrame().left(20), [&](const QByteArray &) -> bool {
        ++calls;
        throw std::runtime_error("handler failed");
    });
    EXPECT_EQ(result, FrameAssembler::FeedResult::Ok);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(assembler.bufferedBytes(), 0);
    EXPECT_EQ(assembler.expectedLength(), 0);
    EXPECT_EQ(feedAll(assembler, {keepAliveFrame()}).deliveredPerChunk[0].size(), 1);
}

TEST(FrameAssembler, StopsWhenTheReceiverAsksTo)
{
    FrameAssembler assembler;
    int calls = 0;
    // Returning false ends the feed after the first payload, so the second frame is never
    // delivered.
    const auto result = assembler.feed(keepAliveFrame() + keepAliveFrame(), [&](const QByteArray &) {
        ++calls;
        return false;
    });
    EXPECT_EQ(result, FrameAssembler::FeedResult::Stopped);
    EXPECT_EQ(calls, 1);
}

} // namespace
