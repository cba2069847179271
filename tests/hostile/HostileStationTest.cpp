// The real quillon-server while one hostile station (or a crowd of connections) misbehaves: a
// well-behaved station, served from a thread of its own, keeps getting its tick on time, the
// server's memory stays bounded, and the server cuts the misbehaving connections off.
//
// The tick is measured as the gap between consecutive ticks the good station receives: the station
// cannot see the server's schedule, and the server re-arms its timer after each tick, so a late tick
// shows as a gap above the interval. No gap may exceed TickInterval + 100 ms. This is the one bound
// on wall-clock time in the tests, and it cannot run on an injected clock: what it checks is that
// a real server process under a real flood still ticks on time. The suite runs alone (RUN_SERIAL)
// so that nothing else on the machine takes the time.

#include "base/TextUtils.h"
#include "link/FrameAssembler.h"
#include "link/MessageRecords.h"
#include "link/StationMessages.h"
#include "link/StationMessageType.h"
#include "server/ServerProcess.h"
#include "station/StationConnection.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr qint64 TickIntervalMs = 1000;
constexpr qint64 MaxTickGapMs = TickIntervalMs + 100;
// The server's resident memory while a behaviour runs. Idle it takes under 20 MiB, and the
// connection limits hold every behaviour here to a few MiB more. A server built with the address
// sanitizer keeps what it frees in quarantine, so its memory says nothing about the limits and is
// not checked. GCC tells of the sanitizer with a macro, clang as a feature.
constexpr qint64 MaxServerRssKiB = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_ADDRESS_SANITIZER
#endif
#endif
#ifdef QUILLON_ADDRESS_SANITIZER
constexpr bool ServerMemoryTellsTheLimits = false;
#else
constexpr bool ServerMemoryTellsTheLimits = true;
#endif
// How long each behaviour runs.
constexpr auto BehaviourTime = 5s;
// The server's timeouts for hellos and frames, shortened so that a run shows them at work.
constexpr int ServerTimeoutSeconds = 2;
constexpr int WaitMs = 20000;

qint64 ResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return 0;
}

QByteArray Header(qint64 length)
{
    QByteArray bytes = FrameAssembler::signature().toByteArray();
    bytes.resize(FrameAssembler::HeaderSize);
    qToLittleEndian<qint64>(length, bytes.data() + FrameAssembler::SignatureSize);
    return bytes;
}

QByteArray HelloFrame(const QString &name, const QString &guid)
{
    THelloRec hello{};
    hello.Name = name;
    hello.Guid = guid;
    return FrameAssembler::frame(StationMessages::hello(hello));
}

// The suite measures the real server under load, and its tick is the server's own real second, so
// it runs in real time: behaviours last BehaviourTime, and a wait for an event ends on the event
// (WaitMs only bounds a fault).

// Runs the event loop of this thread until done, without the pauses of QTest::qWaitFor.
template<typename Done>
bool RunUntil(Done &&done, int timeoutMs = WaitMs)
{
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

void RunFor(std::chrono::milliseconds time)
{
    const QDeadlineTimer deadline(time);
    RunUntil([&] { return deadline.hasExpired(); }, int(time.count()) + 1000);
}

// The well-behaved station, in a thread of its own so that what the test does on its main thread
// cannot delay it: admitted by its hello, a keep-alive every second as real stations send, the
// arrival time of every tick, and the server's resident memory sampled every 100 ms.
class GoodStation final
{
public:
    GoodStation(quint16 port, qint64 serverPid)
    {
        m_thread.reset(QThread::create([this, port, serverPid] { run(port, serverPid); }));
        m_thread->start();
    }
    ~GoodStation()
    {
        m_stop = true;
        m_thread->wait();
    }
    GoodStation(const GoodStation &) = delete;
    GoodStation &operator=(const GoodStation &) = delete;

    qsizetype tickCount() const
    {
        const std::lock_guard lock(m_mutex);
        return qsizetype(m_ticks.size());
    }
    // Ticks received from now on are measured.
    void startMeasuring()
    {
        const std::lock_guard lock(m_mutex);
        m_ticks.clear();
        m_maxRssKiB = 0;
    }
    std::vector<qint64> tickGapsMs() const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<qint64> gaps;
        for (std::size_t i = 1; i < m_ticks.size(); ++i)
            gaps.push_back(m_ticks[i] - m_ticks[i - 1]);
        return gaps;
    }
    qint64 maxRssKiB() const
    {
        const std::lock_guard lock(m_mutex);
        return m_maxRssKiB;
    }
    bool disconnected() const { return m_disconnected; }

private:
    void run(quint16 port, qint64 serverPid)
    {
        QElapsedTimer clock;
        clock.start();
        StationConnection connection;
        QObject::connect(&connection, &StationConnection::messageReceived, [&](const QByteArray &payload) {
            if (!payload.isEmpty() && quint8(payload[0]) == quint8(TStationMessageType::smTick)) {
                const std::lock_guard lock(m_mutex);
                m_ticks.push_back(clock.elapsed());
            }
        });
        QObject::connect(&connection, &StationConnection::connected, [&] {
            THelloRec hello{};
            hello.Name = QStringLiteral("good");
            hello.Guid = NewGuidText();
            connection.send(StationMessages::hello(hello));
        });
        QObject::connect(&connection, &StationConnection::disconnected, [this] { m_disconnected = true; });
        QTimer keepAlive;
        QObject::connect(&keepAlive, &QTimer::timeout, [&] { connection.send(StationMessages::keepAlive()); });
        keepAlive.start(1000);
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, [&] {
            const qint64 rss = ResidentKiB(serverPid);
            const std::lock_guard lock(m_mutex);
            m_maxRssKiB = std::max(m_maxRssKiB, rss);
        });
        sample.start(100);
        connection.connectToServer(QStringLiteral("127.0.0.1"), port);
        while (!m_stop)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_disconnected = false;
    mutable std::mutex m_mutex;
    std::vector<qint64> m_ticks; // milliseconds since the station started
    qint64 m_maxRssKiB = 0;
};

// A raw connection the test drives byte by byte.
std::unique_ptr<QTcpSocket> Connect(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket;
}

bool Closed(const QTcpSocket &socket)
{
    return socket.state() == QAbstractSocket::UnconnectedState;
}

// One hostile behaviour: it runs on the test's thread for BehaviourTime and then reports whether
// the server cut it off as it should.
struct Behaviour
{
    const char *name;
    std::function<void(quint16 port)> run;
};

void PrintTo(const Behaviour &behaviour, std::ostream *out)
{
    *out << behaviour.name;
}

// (a) Admitted, then a frame header and one byte every DripInterval: the frame timeout drops it.
void SlowFrame(quint16 port, std::chrono::milliseconds dripInterval)
{
    const std::unique_ptr<QTcpSocket> socket = Connect(port);
    ASSERT_TRUE(socket->waitForConnected(WaitMs));
    socket->write(HelloFrame(QStringLiteral("slow"), NewGuidText()) + Header(FrameAssembler::DefaultMaxPayloadSize));
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, [&] { socket->write("x"); });
    drip.start(dripInterval);
    RunFor(BehaviourTime);
    EXPECT_TRUE(Closed(*socket)) << "the server kept a frame open for " << elapsed.elapsed() << " ms";
}

// (b) A thousand connections that never say hello: the hello timeout closes every one.
void SilentCrowd(quint16 port)
{
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < 1000; ++i)
        crowd.push_back(Connect(port));
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(crowd.cbegin(), crowd.cend(), [](const auto &socket) { return socket->state() != QAbstractSocket::ConnectingState; });
    })) << "the server did not take the connections in";
    RunFor(BehaviourTime);
    const auto open = std::count_if(crowd.cbegin(), crowd.cend(), [](const auto &socket) { return !Closed(*socket); });
    EXPECT_EQ(open, 0) << "connections without hello still open";
}

// (c) Admitted, then ten thousand messages a second, keep-alives and account requests the server
// answers, while it reads none of the answers.
void Flood(quint16 port)
{
    const std::unique_ptr<QTcpSocket> socket = Connect(port);
    socket->setReadBufferSize(1); // what the server answers stays in the network
    ASSERT_TRUE(socket->waitForConnected(WaitMs));
    socket->write(HelloFrame(QStringLiteral("flood"), NewGuidText()));
    TAccountInfoRec request{};
    request.UserName = QStringLiteral("nobody");
    request.Password = QStringLiteral("guess");
    const QByteArray pair = FrameAssembler::frame(StationMessages::keepAlive()) + FrameAssembler::frame(StationMessages::accountInfo(request));
    QByteArray burst; // 100 messages: every 10 ms is 10000 a second
    for (int i = 0; i < 50; ++i)
        burst += pair;
    QTimer flood;
    qint64 bursts = 0;
    QObject::connect(&flood, &QTimer::timeout, [&] {
        socket->write(burst);
        ++bursts;
    });
    flood.setTimerType(Qt::PreciseTimer);
    flood.start(10);
    RunFor(BehaviourTime);
    std::cout << "flood: " << bursts * 100 << " messages written, " << socket->bytesToWrite() << " bytes of them not taken by the server\n";
}

// (d) Admitted, then a header announcing 2^62 bytes and data behind it, again and again: each
// connection is dropped at the header.
void HugeFrame(quint16 port)
{
    const QString guid = NewGuidText();
    const QByteArray junk(64 * 1024, 'j');
    const QDeadlineTimer deadline(BehaviourTime);
    int connections = 0;
    while (!deadline.hasExpired()) {
        const std::unique_ptr<QTcpSocket> socket = Connect(port);
        ASSERT_TRUE(socket->waitForConnected(WaitMs));
        socket->write(HelloFrame(QStringLiteral("huge"), guid) + Header(qint64(1) << 62) + junk);
        ASSERT_TRUE(RunUntil([&] { return Closed(*socket); })) << "a 2^62-byte frame was not refused";
        ++connections;
    }
    std::cout << "huge frames: " << connections << " connections dropped\n";
}

// (e) Admitted, then half a message and gone, again and again.
void HalfMessages(quint16 port)
{
    const QString guid = NewGuidText();
    TAccountInfoRec request{};
    request.UserName = QStringLiteral("nobody");
    const QByteArray message = FrameAssembler::frame(StationMessages::accountInfo(request));
    const QDeadlineTimer deadline(BehaviourTime);
    int connections = 0;
    while (!deadline.hasExpired()) {
        const std::unique_ptr<QTcpSocket> socket = Connect(port);
        ASSERT_TRUE(socket->waitForConnected(WaitMs));
        socket->write(HelloFrame(QStringLiteral("half"), guid) + message.left(1 + connections % (message.size() - 1)));
        socket->waitForBytesWritten(WaitMs);
        socket->abort();
        ++connections;
        // Now and then the server gets a moment, as real reconnects leave it.
        if (connections % 20 == 0)
            RunFor(10ms);
    }
    std::cout << "half messages: " << connections << " connections\n";
}

class HostileStation : public ::testing::TestWithParam<Behaviour>
{
protected:
    static void SetUpTestSuite()
    {
        // The crowd needs a descriptor per connection in this process too.
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }

    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        ASSERT_TRUE(server.start({QStringLiteral("--hello-timeout"), QString::number(ServerTimeoutSeconds), QStringLiteral("--frame-timeout"),
                                  QString::number(ServerTimeoutSeconds)}))
            << server.log().toStdString();
    }

    void TearDown() override
    {
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.log().toStdString();
        }
    }

    QTemporaryDir directory;
    ServerProcess server{directory.path()};
};

TEST_P(HostileStation, GoodStationKeepsItsTickAndMemoryStaysBounded)
{
    GoodStation good(server.port(), server.processId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return good.tickCount() >= 2; }, WaitMs)) << server.log().toStdString();
    good.startMeasuring();

    QElapsedTimer elapsed;
    elapsed.start();
    GetParam().run(server.port());
    // The tick after the behaviour ends is measured too.
    RunFor(std::chrono::milliseconds(TickIntervalMs + 200));

    ASSERT_TRUE(server.running()) << server.log().toStdString();
    EXPECT_FALSE(good.disconnected());
    const std::vector<qint64> gaps = good.tickGapsMs();
    ASSERT_GE(qint64(gaps.size()), elapsed.elapsed() / TickIntervalMs - 1) << "ticks went missing";
    const qint64 longest = *std::max_element(gaps.cbegin(), gaps.cend());
    const qint64 shortest = *std::min_element(gaps.cbegin(), gaps.cend());
    std::cout << GetParam().name << ": " << gaps.size() << " tick gaps from " << shortest << " to " << longest << " ms, server at most "
              << good.maxRssKiB() / 1024 << " MiB resident\n";
    EXPECT_LE(longest, MaxTickGapMs);
    if (ServerMemoryTellsTheLimits) {
        EXPECT_LE(good.maxRssKiB(), MaxServerRssKiB);
    }
}

INSTANTIATE_TEST_SUITE_P(Behaviours, HostileStation,
                         ::testing::Values(Behaviour{"SlowFrame", [](quint16 port) { SlowFrame(port, 100ms); }}, Behaviour{"SilentCrowd", SilentCrowd},
                                           Behaviour{"Flood", Flood}, Behaviour{"HugeFrame", HugeFrame}, Behaviour{"HalfMessages", HalfMessages}),
                         [](const ::testing::TestParamInfo<Behaviour> &info) { return std::string(info.param.name); });

} // namespace
