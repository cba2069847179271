// The whole message dispatch of an admitted station with a running pay-later session. A server runs
// in this process on a data directory of its own; one station connects over loopback and is
// admitted by its hello. Each input is cut into pieces: a piece is one payload (type byte and
// record) handed to the station's handler exactly as its connection would hand a frame, and an
// empty piece lets a minute pass and the server tick.
//
// What the server sends goes back over the loopback connection and is read and cut into frames by
// the station's end, so answers are built and sent as in real use. The server is started afresh
// now and then, so that the accounts, receipts and sessions the inputs create do not pile up.

#include "billing/sessions/TSession.h"
#include "FuzzSupport.h"
#include "link/MessageRecords.h"
#include "link/StationMessages.h"
#include "server/InProcessServer.h"
#include "server/TClient.h"
#include "station/StationConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <memory>

namespace {

constexpr int InputsPerServer = 2000;
constexpr int WaitMs = 20000;
const QString StationGuid = QStringLiteral("{2E1C5A0B-77D4-4C8F-9A31-5B6E0D4F8C21}");

class Harness
{
public:
    TClient &client()
    {
        if (m_inputs++ % InputsPerServer == 0 || !admitted())
            restart();
        TClient &station = *m_server->server.FindClientByGuid(StationGuid);
        if (!station.Session())
            station.StartPostPaid();
        FUZZ_REQUIRE(station.Session() != nullptr);
        return station;
    }

    void tick()
    {
        m_server->clock.advanceMinutes(1);
        m_server->server.Tick();
    }

    // Lets the station's end read what the server sent.
    static void deliverSent() { QCoreApplication::processEvents(); }

private:
    bool admitted() const
    {
        const TClient *station = m_server ? m_server->server.FindClientByGuid(StationGuid) : nullptr;
        return station && station->Connected() && m_station && m_station->isConnected();
    }

    void restart()
    {
        m_station.reset();
        m_server.reset();
        m_server = std::make_unique<InProcessServer>();
        FUZZ_REQUIRE(m_server->start());
        m_station = std::make_unique<StationConnection>();
        m_station->connectToServer(QStringLiteral("127.0.0.1"), m_server->server.ListeningPort());
        FUZZ_REQUIRE(QTest::qWaitFor([this] { return m_station->isConnected(); }, WaitMs));
        THelloRec hello{};
        hello.Name = QStringLiteral("PC-FUZZ");
        hello.Guid = StationGuid;
        m_station->send(StationMessages::hello(hello));
        FUZZ_REQUIRE(QTest::qWaitFor([this] { return admitted(); }, WaitMs));
    }

    int m_inputs = 0;
    std::unique_ptr<InProcessServer> m_server;
    std::unique_ptr<StationConnection> m_station;
};

Harness *harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The database writes with full synchronisation: a memory file system keeps that cheap.
    if (QDir(QStringLiteral("/dev/shm")).exists())
        qputenv("TMPDIR", "/dev/shm");
    static QCoreApplication app(*argc, *argv);
    static Harness instance;
    harness = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TClient &station = harness->client();
    FuzzInput::PieceReader pieces(FuzzInput::bytes(data, size));
    while (const std::optional<QByteArrayView> piece = pieces.next()) {
        if (piece->isEmpty())
            harness->tick();
        else
            station.ProcessMessage(piece->toByteArray());
    }
    Harness::deliverSent();
    return 0;
}
