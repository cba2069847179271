// The station swarm load test: starts quillon-server on a fresh data directory, connects a swarm of
// stations with running sessions, measures for a while, measures the floor (what writing the same
// bytes to as many loopback sockets costs without any server logic), and prints one JSON line.

#include "base/Percentile.h"
#include "platform/OpenFileLimit.h"
#include "station/StationSwarm.h"

#include "WorkerThread.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUuid>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Number of timed ticks whose median becomes the floor.
constexpr int FloorTicks = 30;
// Used only in floorMs, where a tick is given at least this many bytes plus one per frame.
constexpr int FrameHeaderSize = 47;

// One stderr stream shared by every error message, created on first use.
QTextStream &errors()
{
    static QTextStream stream(stderr);
    return stream;
}

// The server of this run, ended when the run fails.
QProcess *runningServer = nullptr;

// Prints the message, kills a registered server and waits for it so it does not outlive the bench,
// then exits with status 1. std::exit does not unwind the stack, so local objects are not
// destroyed.
[[noreturn]] void fail(const QString &message)
{
    errors() << "swarm_bench: " << message << Qt::endl;
    if (runningServer) {
        runningServer->kill();
        runningServer->waitForFinished();
    }
    std::exit(1);
}

// Runs the event loop until done() holds; false when timeoutMs passed first.
bool runUntil(const std::function<bool()> &done, qint64 timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // done is checked before the timeout, so a condition that already holds returns true even with
    // a zero timeout.
    while (!done()) {
        // The timeout is checked only between 20 ms slices, so it can be overrun by about one
        // slice plus the cost of done.
        if (elapsed.elapsed() >= timeoutMs)
            return false;
        // A nested event loop run for 20 ms lets socket and timer events be handled while the
        // caller waits.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void runFor(qint64 ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The timeout is a second longer than ms, so the elapsed check ends the wait and the return
    // value can be ignored.
    runUntil([&] { return elapsed.elapsed() >= ms; }, ms + 1000);
}

std::optional<QJsonObject> readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Returns nothing for an unreadable file, invalid JSON or a top-level value that is not an
    // object.
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

// Seconds of processor time the process has used (user and system), from /proc.
double cpuSeconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = file.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int UserTime = 11; // utime is field 14, the 12th after the name
    // Index 12 must exist, so at least 13 fields are needed. Otherwise the result is 0.
    if (fields.size() <= UserTime + 1)
        return 0;
    // Clock ticks are turned into seconds with the system's ticks per second.
    return double(fields[UserTime].toLongLong() + fields[UserTime + 1].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

double residentMegabytes(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression rss(QStringLiteral(R"(VmRSS:\s+(\d+) kB)"));
    const QRegularExpressionMatch match = rss.match(QString::fromLatin1(file.readAll()));
    // Turns kB into MB. For example, "VmRSS: 524288 kB" gives 512. A missing line gives 0.
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : 0;
}

// The floor: per tick, one write to each of stations loopback sockets of what the server sends a
// station in one tick (as many frames and bytes), with nothing else to do. The median over ticks.
double floorMs(int stations, double framesPerTick, double bytesPerTick)
{
    // The frame count is rounded and never below 1. For example, 2.4 frames per tick gives 2.
    const int frames = std::max(1, int(std::lround(framesPerTick)));
    // The tick must hold at least one header plus one byte per frame. With 2 frames that is 96
    // bytes, so a measured 80 bytes is raised to 96. The filler content does not matter.
    const QByteArray tickBytes(std::max<qsizetype>(qsizetype(std::lround(bytesPerTick)), frames * (FrameHeaderSize + 1)), '\x1c');

    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address has port 0, so the system picks a free port. getsockname writes it back
    // into address, which the connects below then use.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 1024) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        fail(QStringLiteral("cannot listen for the floor measurement"));
    std::vector<int> senders;
    std::vector<int> receivers;
    // Each connection is accepted right after its connect, so pairs match by order and the backlog
    // holds at most one pending connection.
    for (int i = 0; i < stations; ++i) {
        const int receiver = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiver < 0 || ::connect(receiver, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            fail(QStringLiteral("cannot connect socket %1 for the floor measurement").arg(i));
        // The sender is non-blocking, so a write that does not fit the socket buffer comes back
        // short instead of blocking, and the check below catches it.
        const int sender = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (sender < 0)
            fail(QStringLiteral("cannot accept socket %1 for the floor measurement").arg(i));
        const int on = 1;
        ::setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ::fcntl(receiver, F_SETFL, O_NONBLOCK);
        receivers.push_back(receiver);
        senders.push_back(sender);
    }
    std::vector<double> ticks;
    char sink[65536];
    for (int tick = 0; tick < FloorTicks; ++tick) {
        QElapsedTimer elapsed;
        elapsed.start();
        for (const int sender : senders) {
            if (::send(sender, tickBytes.constData(), std::size_t(tickBytes.size()), MSG_NOSIGNAL) != tickBytes.size())
                fail(QStringLiteral("a floor write was cut short"));
        }
        // Only the sends are timed. Draining comes after the timer is read, so receive costs stay
        // out of the floor.
        ticks.push_back(double(elapsed.nsecsElapsed()) / 1e6);
        // Emptying every receiver each tick keeps the buffers from filling, which would cut the
        // next tick's writes short.
        for (const int receiver : receivers) {
            while (::recv(receiver, sink, sizeof sink, 0) > 0) {
            }
        }
    }
    for (const int fd : senders)
        ::close(fd);
    for (const int fd : receivers)
        ::close(fd);
    ::close(listener);
    // The median of the FloorTicks tick times, in milliseconds.
    return Percentile(ticks, 50);
}

// One user station on a thread of its own, logging out and back in (at most once a second). The swarm's
// stations share one event loop, which reads thousands of tick messages each second; a login answer
// that arrives meanwhile waits for that loop, however fast the server was. The probe's round trips
// are the server's; the swarm's own are reported beside them.
class LoginProbe final
{
public:
    // The settings are taken by value, so changing them to one station named with the probe prefix
    // leaves the caller's swarm settings untouched.
    LoginProbe(SwarmSettings swarmSettings, double reloginsPerSecond)
    {
        swarmSettings.count = 1;
        swarmSettings.mix = {0, 0, 100};
        swarmSettings.namePrefix = QStringLiteral("probe");
        swarmSettings.reloginsPerSecond = reloginsPerSecond;
        // Every use of m_station goes through m_worker.run, so the station is created, used and
        // destroyed on the worker's thread.
        m_worker.run([&] {
            m_station = std::make_unique<StationSwarm>(swarmSettings);
            m_station->start();
        });
    }

    ~LoginProbe()
    {
        // The reset runs on the worker thread, not in the member destructor on the calling thread.
        m_worker.run([&] { m_station.reset(); });
    }

    LoginProbe(const LoginProbe &) = delete;
    LoginProbe &operator=(const LoginProbe &) = delete;

    bool running()
    {
        bool running = false;
        // The result is written to a local from inside run. This relies on run finishing the
        // lambda before it returns, and report() relies on the same.
        m_worker.run([&] { running = m_station->runningCount() == 1; });
        return running;
    }

    void beginMeasurement()
    {
        m_worker.run([&] { m_station->beginMeasurement(); });
    }

    SwarmReport report()
    {
        SwarmReport report;
        m_worker.run([&] { report = m_station->report(); });
        return report;
    }

private:
    WorkerThread m_worker;
    std::unique_ptr<StationSwarm> m_station;
};

} // namespace

int main(int argc, char *argv[])
{
    // Qt's own event dispatcher: the GLib one searches a list of every socket to forget one, and
    // the swarm holds thousands.
    qputenv("QT_NO_GLIB", "1");
    // The environment variable is set before QCoreApplication is built, which is when the event
    // dispatcher is chosen.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Station swarm load test of quillon-server; prints one JSON line."));
    parser.addHelpOption();
    const QCommandLineOption stationsOption(QStringLiteral("stations"), QStringLiteral("Stations in the swarm (default 2000)."), QStringLiteral("N"),
                                            QStringLiteral("2000"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds to measure (default 30)."), QStringLiteral("S"),
                                           QStringLiteral("30"));
    const QCommandLineOption mixOption(QStringLiteral("mix"), QStringLiteral("Share of each kind of session (default paylater=40,prepaid=30,user=30)."),
                                       QStringLiteral("MIX"), QStringLiteral("paylater=40,prepaid=30,user=30"));
    const QCommandLineOption reloginOption(QStringLiteral("relogins-per-second"),
                                           QStringLiteral("User logouts and logins per second while measuring (default 1)."), QStringLiteral("RATE"),
                                           QStringLiteral("1"));
    const QCommandLineOption serverOption(QStringLiteral("server-binary"), QStringLiteral("The quillon-server to run."), QStringLiteral("PATH"),
                                          QStringLiteral(QUILLON_SERVER_BINARY));
    parser.addOptions({stationsOption, secondsOption, mixOption, reloginOption, serverOption});
    parser.process(app);

    SwarmSettings settings;
    bool valid = false;
    // The count must parse as an integer and be at least 1. Anything else ends the run before a
    // server is started.
    settings.count = parser.value(stationsOption).toInt(&valid);
    if (!valid || settings.count < 1)
        fail(QStringLiteral("--stations: a number of stations, at least 1"));
    const int seconds = parser.value(secondsOption).toInt(&valid);
    if (!valid || seconds < 1)
        fail(QStringLiteral("--seconds: a whole number of seconds, at least 1"));
    QString mixError;
    const auto mix = SwarmMix::parse(parser.value(mixOption), &mixError);
    if (!mix)
        fail(QStringLiteral("--mix: ") + mixError);
    settings.mix = *mix;
    settings.reloginsPerSecond = parser.value(reloginOption).toDouble(&valid);
    if (!valid || settings.reloginsPerSecond < 0)
        fail(QStringLiteral("--relogins-per-second: a rate, 0 or more"));
    // The probe makes up to one of the logins each second, the swarm the rest.
    const double probeReloginsPerSecond = std::min(settings.reloginsPerSecond, 1.0);
    // For example, a rate of 3 gives the probe 1 and the swarm 2. A rate of 0.5 gives the probe
    // 0.5 and the swarm 0.
    settings.reloginsPerSecond -= probeReloginsPerSecond;
    // Raised before the swarm and the floor measurement open a socket per station.
    RaiseOpenFileLimit();

    // --- The server, on a fresh data directory and a port of the system's choosing -------------
    QTemporaryDir dataDirectory;
    if (!dataDirectory.isValid())
        fail(QStringLiteral("cannot create a temporary directory"));
    const QString statsFile = dataDirectory.filePath(QStringLiteral("stats.json"));
    const QString logFile = dataDirectory.filePath(QStringLiteral("server.log"));
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A new random admin password is made for each run and passed only through the environment.
    environment.insert(QStringLiteral("QUILLON_ADMIN_PASSWORD"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    server.setProcessEnvironment(environment);
    server.setStandardOutputFile(logFile);
    server.setStandardErrorFile(logFile);
    server.start(parser.value(serverOption),
                 {QStringLiteral("--data-dir"), dataDirectory.filePath(QStringLiteral("data")), QStringLiteral("--port"), QStringLiteral("0"),
                  QStringLiteral("--listen"), QStringLiteral("127.0.0.1"), QStringLiteral("--no-announce"), QStringLiteral("--stats"), statsFile});
    if (!server.waitForStarted())
        fail(QStringLiteral("cannot start %1: %2").arg(parser.value(serverOption), server.errorString()));
    // Registered only after a successful start, so from here on fail also ends the server.
    runningServer = &server;
    const qint64 pid = server.processId();
    const QRegularExpression serving(QStringLiteral(R"(serving stations on port (\d+))"));
    quint16 port = 0;
    // The whole log is reread every slice until the listening line shows a port or the process has
    // exited. Port 0 after the wait means failure either way.
    if (!runUntil(
            [&] {
                QFile log(logFile);
                if (log.open(QIODevice::ReadOnly))
                    port = quint16(serving.match(QString::fromUtf8(log.readAll())).captured(1).toUInt());
                return port != 0 || server.state() == QProcess::NotRunning;
            },
            30000)
        || port == 0)
        fail(QStringLiteral("the server did not start listening; its log is in %1").arg(logFile));
    settings.port = port;

    // --- The swarm: every station connected with its session running ---------------------------
    StationSwarm swarm(settings);
    bool allRunning = false;
    QObject::connect(&swarm, &StationSwarm::allRunning, [&] { allRunning = true; });
    swarm.start();
    // The allowance grows with the swarm: 60 s plus 250 ms per station, so 2000 stations get 560
    // s.
    if (!runUntil([&] { return allRunning; }, 60000 + qint64(settings.count) * 250))
        fail(QStringLiteral("only %1 of %2 sessions started").arg(swarm.runningCount()).arg(settings.count));
    // Made from settings that now carry the server's port, and only once the whole swarm is
    // running.
    auto probe = std::make_unique<LoginProbe>(settings, probeReloginsPerSecond);
    if (!runUntil([&] { return probe->running(); }, 30000))
        fail(QStringLiteral("the login probe's session did not start"));

    // A settings reload with every station connected, then a fresh start of the figures.
    ::kill(pid_t(pid), SIGHUP);
    double refreshSettingsMs = -1;
    // Waits up to 600 s for the stats file to report the reload time. If it never does, the figure
    // stays −1 and the run goes on.
    runUntil(
        [&] {
            refreshSettingsMs = readJson(statsFile).value_or(QJsonObject()).value(QStringLiteral("refresh_settings_ms")).toDouble(-1);
            return refreshSettingsMs >= 0;
        },
        600000);
    runFor(2000);
    ::kill(pid_t(pid), SIGUSR1);
    // The swarm and probe figures start right after the signal, and the CPU baseline is taken
    // after that, so all figures share about the same start.
    swarm.beginMeasurement();
    probe->beginMeasurement();
    const double cpuBefore = cpuSeconds(pid);
    QElapsedTimer wall;
    wall.start();

    runFor(qint64(seconds) * 1000);

    // CPU seconds over wall seconds. For example, 12 s over 30 s gives 40. With several busy
    // threads the result can pass 100.
    const double cpuPct = (cpuSeconds(pid) - cpuBefore) / (double(wall.elapsed()) / 1000.0) * 100.0;
    // Sampled once, at the end, while the server is still running.
    const double rssMb = residentMegabytes(pid);
    const SwarmReport report = swarm.report();
    const SwarmReport probeReport = probe->report();
    // The probe is shut down before the server is stopped.
    probe.reset();
    server.terminate();
    if (!server.waitForFinished(60000))
        server.kill();
    runningServer = nullptr;
    // The stats file is read only after the server has ended, and runningServer is cleared so a
    // later fail does not touch the ended process.
    const QJsonObject serverFigures = readJson(statsFile).value_or(QJsonObject());
    swarm.stop();
    // Gives the event loop half a second to handle the closing stations.
    runFor(500);

    // Measured after the server and swarm are gone, so it shares the machine with nothing. It uses
    // the per-station frames and bytes per tick from the swarm's report.
    const double floor = floorMs(settings.count, report.framesPerStationTick, report.bytesPerStationTick);
    const double tickP50 = serverFigures.value(QStringLiteral("tick_ms_p50")).toDouble();
    // For example, 2000 running sessions over 30 server seconds give 1000 session minutes.
    const double sessionMinutes = double(report.sessionsRunning) * serverFigures.value(QStringLiteral("seconds")).toDouble() / 60.0;

    QJsonObject figures = report.summary();
    const QJsonObject probeFigures = probeReport.summary();
    // The swarm's login figures move to swarm_ keys, and the plain keys take the probe's values,
    // whose round trips are not held up by the swarm's busy loop.
    for (const char *key : {"login_rtt_ms_p50", "login_rtt_ms_p99", "logins", "login_refusals"}) {
        figures.insert(QStringLiteral("swarm_") + QLatin1StringView(key), figures.value(QLatin1StringView(key)));
        figures.insert(QLatin1StringView(key), probeFigures.value(QLatin1StringView(key)));
    }
    figures.insert(QStringLiteral("seconds"), seconds);
    figures.insert(QStringLiteral("tick_ms_p50"), tickP50);
    figures.insert(QStringLiteral("tick_ms_p99"), serverFigures.value(QStringLiteral("tick_ms_p99")));
    figures.insert(QStringLiteral("tick_ms_max"), serverFigures.value(QStringLiteral("tick_ms_max")));
    figures.insert(QStringLiteral("ticks"), serverFigures.value(QStringLiteral("ticks")));
    figures.insert(QStringLiteral("floor_ms_p50"), floor);
    // For example, a 6 ms tick over a 2 ms floor gives 3. A zero floor gives 0 instead of a
    // division by zero.
    figures.insert(QStringLiteral("tick_to_floor"), floor > 0 ? tickP50 / floor : 0.0);
    figures.insert(QStringLiteral("server_rss_mb"), rssMb);
    figures.insert(QStringLiteral("server_cpu_pct"), cpuPct);
    // Rows changed by the server per session minute, or 0 when no session time was counted.
    figures.insert(QStringLiteral("db_writes_per_session_minute"),
                   sessionMinutes > 0 ? serverFigures.value(QStringLiteral("db_changed_rows")).toDouble() / sessionMinutes : 0.0);
    figures.insert(QStringLiteral("refresh_settings_ms"), refreshSettingsMs);
    QTextStream(stdout) << QJsonDocument(figures).toJson(QJsonDocument::Compact) << Qt::endl;
    return 0;
}
