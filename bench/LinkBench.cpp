// Reassembly and record coding costs. Run: build/bench/link_bench
// Reassembly must stay linear: a chunk of 100,000 frames should cost about ten times one of 10,000.

#include "link/FrameAssembler.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"

#include <benchmark/benchmark.h>

namespace {

void ReassembleKeepAliveChunk(benchmark::State &state)
{
    // The frame count comes from state.range(0), so it is 10,000 or 100,000. The chunk is built
    // once, before the timed loop, so only reassembly is measured.
    const auto frames = state.range(0);
    QByteArray chunk;
    const QByteArray keepAlive = StationMessages::keepAlive();
    for (qint64 i = 0; i < frames; ++i)
        FrameAssembler::appendFrame(chunk, keepAlive);

    for (auto _ : state) {
        // A fresh assembler on each iteration means no bytes are buffered from the previous pass,
        // so every iteration starts at a frame boundary.
        FrameAssembler assembler;
        qint64 delivered = 0;
        assembler.feed(chunk, [&](const QByteArray &payload) {
            delivered += payload.size();
            return true;
        });
        // Keeping delivered alive stops the compiler from dropping the callback's work.
        benchmark::DoNotOptimize(delivered);
    }
    // Items are frames, so items per second should stay about equal for both sizes when reassembly
    // is linear.
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * chunk.size());
}
BENCHMARK(ReassembleKeepAliveChunk)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void ReassembleInSmallChunks(benchmark::State &state)
{
    QByteArray stream;
    for (int i = 0; i < 10'000; ++i)
        FrameAssembler::appendFrame(stream, ServerMessages::sessionStatus({}));
    // The slice size in bytes is 1, 64 or 1460. With 1, every frame is spread over many feed
    // calls, so partial frames are held between calls.
    const auto chunkSize = state.range(0);

    for (auto _ : state) {
        FrameAssembler assembler;
        qint64 delivered = 0;
        for (qsizetype offset = 0; offset < stream.size(); offset += chunkSize) {
            // The last slice is shorter. With 1460-byte slices over a stream of S bytes, the last
            // slice gets S mod 1460 bytes, or a full 1460 when S divides evenly.
            assembler.feed(QByteArrayView(stream).sliced(offset, qMin(chunkSize, stream.size() - offset)), [&](const QByteArray &) {
                ++delivered;
                return true;
            });
        }
        benchmark::DoNotOptimize(delivered);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(ReassembleInSmallChunks)->Arg(1)->Arg(64)->Arg(1460)->Unit(benchmark::kMillisecond);

void EncodeSessionStatus(benchmark::State &state)
{
    TSessionStatusRec status;
    status.StartTime = 46000.5;
    status.CreditLeft = Currency::fromRaw(123400);
    // Both the record encoding and the framing are timed on each pass.
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameAssembler::frame(ServerMessages::sessionStatus(status)));
}
BENCHMARK(EncodeSessionStatus);

void DecodeUserLogin(benchmark::State &state)
{
    TLoginRec login;
    login.UserName = QStringLiteral("anna");
    login.Password = QStringLiteral("secret");
    // The payload is encoded once, so only readLogin is timed.
    const QByteArray payload = StationMessages::userLogin(login);
    for (auto _ : state) {
        const auto read = ServerMessages::readLogin(payload);
        benchmark::DoNotOptimize(read->UserName.text());
    }
}
BENCHMARK(DecodeUserLogin);

void EncodeDecodeSaleList(benchmark::State &state)
{
    QList<TSaleRec> sales(state.range(0));
    for (TSaleRec &sale : sales)
        sale.WareName = QStringLiteral("Cola 0,5 l");
    for (auto _ : state) {
        // Each pass encodes the whole list and decodes it again, so the cost of both grows with
        // the list length.
        const QByteArray payload = ServerMessages::sales(sales);
        benchmark::DoNotOptimize(StationMessages::readSales(payload).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(EncodeDecodeSaleList)->Arg(10)->Arg(1000);

} // namespace
