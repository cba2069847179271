// The console under load: a server in this process as the console runs it, a swarm of stations on
// a thread of their own with their sessions running, and the console's main window shown over it
// on the offscreen platform. Per tick it measures what the GUI thread spends on the tick (the
// server's work, which includes updating the list's model as it tells of each changed row) and on
// drawing; and how long a click on a row takes to be drawn while the ticks run. Prints one JSON
// line.

#include "base/Clock.h"
#include "base/Percentile.h"
#include "console/ServerOptions.h"
#include "console/ServerRuntime.h"
#include "gui/ConsoleWindows.h"
#include "gui/main/MainWindow.h"
#include "platform/NullSoundPlayer.h"
#include "platform/OpenFileLimit.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "station/StationSwarm.h"

#include "WorkerThread.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUuid>

#include <atomic>
#include <cmath>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int WarmUpTicks = 3;

[[noreturn]] void fail(const QString &message)
{
    QTextStream(stderr) << "console_bench: " << message << Qt::endl;
    std::exit(1);
}

double msSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Times what the GUI thread spends drawing: every update request, with the painting of every
// widget it brings, whatever window is shown.
class TimedApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest || m_drawing)
            return QApplication::notify(receiver, event);
        m_drawing = true;
        const SteadyClock::time_point start = SteadyClock::now();
        const bool handled = QApplication::notify(receiver, event);
        m_drawing = false;
        if (onDrawn)
            onDrawn(msSince(start));
        return handled;
    }

    std::function<void(double ms)> onDrawn;

private:
    bool m_drawing = false;
};

// The console's windows over the server, its main window shown with the administrator on duty (as
// at an autostart, which asks nobody).
struct HostedConsole
{
    std::unique_ptr<ConsoleWindows> windows;

    // The list a click selects rows of.
    QAbstractItemView &list() const { return *windows->mainWindow().findChild<QAbstractItemView *>(QStringLiteral("tlClients")); }
};

HostedConsole host(ServerRuntime &runtime, const Clock &clock)
{
    HostedConsole console;
    console.windows = std::make_unique<ConsoleWindows>(runtime, clock, true);
    MainWindow &window = console.windows->mainWindow();
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitFor([&] { return window.ready(); }))
        fail(QStringLiteral("the main window did not start its shift"));
    // The autostart leaves the window minimised where there is no notification area.
    window.showNormal();
    return console;
}

// The stations are other computers: their swarm runs on a thread of its own, off the GUI thread.
class SwarmThread final
{
public:
    explicit SwarmThread(const SwarmSettings &settings)
    {
        m_worker.run([&] {
            m_swarm = std::make_unique<StationSwarm>(settings);
            QObject::connect(m_swarm.get(), &StationSwarm::allRunning, [this] { m_allRunning = true; });
            m_swarm->start();
        });
    }

    ~SwarmThread()
    {
        m_worker.run([&] {
            m_swarm->stop();
            m_swarm.reset();
        });
    }

    SwarmThread(const SwarmThread &) = delete;
    SwarmThread &operator=(const SwarmThread &) = delete;

    bool allRunning() const { return m_allRunning; }

    int runningCount()
    {
        int running = 0;
        m_worker.run([&] { running = m_swarm->runningCount(); });
        return running;
    }

private:
    WorkerThread m_worker;
    std::unique_ptr<StationSwarm> m_swarm;
    std::atomic<bool> m_allRunning = false;
};

// Clicks at random moments, as input arrives: each click is posted to the GUI thread from a thread
// of its own and waits there for whatever runs, a tick included.
class Clicker final
{
public:
    // click runs on the GUI thread (in context) with the moment the click was made.
    Clicker(QObject &context, std::function<void(SteadyClock::time_point)> click)
        : m_thread([this, &context, click = std::move(click)] {
            std::mt19937 random(7469);
            std::uniform_int_distribution<int> pause(300, 1300);
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
                const SteadyClock::time_point made = SteadyClock::now();
                QMetaObject::invokeMethod(&context, [click, made] { click(made); }, Qt::QueuedConnection);
            }
        })
    {
    }

    ~Clicker()
    {
        m_stop = true;
        m_thread.join();
    }

    Clicker(const Clicker &) = delete;
    Clicker &operator=(const Clicker &) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// The figures of one tick on the GUI thread.
struct TickFigures
{
    double tickMs = 0; // the server's tick, the model's updates within it
    double modelMs = 0; // the model's updates alone
    double drawMs = 0; // drawing until the next tick began
};

QJsonValue rounded(double value)
{
    return std::round(value * 100.0) / 100.0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The console's station list under a swarm of stations; prints one JSON line."));
    parser.addHelpOption();
    const QCommandLineOption stationsOption(QStringLiteral("stations"), QStringLiteral("Stations in the swarm (default 500)."), QStringLiteral("N"),
                                            QStringLiteral("500"));
    const QCommandLineOption ticksOption(QStringLiteral("ticks"), QStringLiteral("Ticks to measure (default 30)."), QStringLiteral("K"),
                                         QStringLiteral("30"));
    parser.addOptions({stationsOption, ticksOption});
    parser.process(app);
    bool valid = false;
    const int stations = parser.value(stationsOption).toInt(&valid);
    if (!valid || stations < 1)
        fail(QStringLiteral("--stations: a number of stations, at least 1"));
    const int ticks = parser.value(ticksOption).toInt(&valid);
    if (!valid || ticks < 1)
        fail(QStringLiteral("--ticks: a number of ticks, at least 1"));
    RaiseOpenFileLimit();
    // The operator's log is not what is measured here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg && type != QtDebugMsg)
            QTextStream(stderr) << message << Qt::endl;
    });

    // --- The server, on a fresh data directory, on the computer's clock -------------------------
    QTemporaryDir dataDirectory;
    if (!dataDirectory.isValid())
        fail(QStringLiteral("cannot create a temporary directory"));
    ServerOptions options;
    options.dataDirectory = dataDirectory.filePath(QStringLiteral("data"));
    options.administratorPassword = QUuid::createUuid().toString(QUuid::WithoutBraces);
    options.port = 0;
    options.listenAddress = QHostAddress::LocalHost;
    options.listenText = QStringLiteral("127.0.0.1");
    options.announce = false;
    const SystemClock clock;
    NullSoundPlayer sounds;
    ServerRuntime::Start started = ServerRuntime::start(options, clock, sounds);
    if (!started.runtime)
        fail(started.error);
    TServer &server = started.runtime->server();

    // The model's share of the tick: timed by slots on either side of the model's own.
    SteadyClock::time_point modelStart;
    double modelMs = 0;
    std::vector<QMetaObject::Connection> timing;
    timing.push_back(QObject::connect(&server, &TServer::clientChange, [&] { modelStart = SteadyClock::now(); }));
    std::optional<HostedConsole> console(host(*started.runtime, clock));
    timing.push_back(QObject::connect(&server, &TServer::clientChange, [&] { modelMs += msSince(modelStart); }));

    // --- The swarm: every station connected with its session running ---------------------------
    SwarmSettings settings;
    settings.count = stations;
    settings.port = server.ListeningPort();
    auto swarm = std::make_unique<SwarmThread>(settings);
    if (!QTest::qWaitFor([&] { return swarm->allRunning(); }, 60000 + stations * 250))
        fail(QStringLiteral("only %1 of %2 sessions started").arg(swarm->runningCount()).arg(stations));

    // --- Ticks and clicks -----------------------------------------------------------------------
    std::vector<TickFigures> figures;
    std::optional<TickFigures> current;
    int ticksSeen = 0;
    double drawMs = 0;
    double tickModelMs = 0;
    // The end of a tick's steps, which told the model of the rows they changed. The tick's drawing
    // follows them: it is counted until the next tick's steps end.
    timing.push_back(QObject::connect(&server, &TServer::refresh, [&] {
        if (current) {
            current->drawMs = drawMs;
            figures.push_back(*current);
            current.reset();
        }
        drawMs = 0;
        tickModelMs = std::exchange(modelMs, 0);
    }));
    timing.push_back(QObject::connect(&server, &TServer::tickFinished, [&](std::chrono::nanoseconds duration) {
        if (++ticksSeen > WarmUpTicks)
            current = TickFigures{std::chrono::duration<double, std::milli>(duration).count(), tickModelMs, 0};
    }));

    // A click lasts from the moment it was made until the drawing after it.
    std::vector<double> clickMs;
    std::optional<SteadyClock::time_point> clickMade;
    app.onDrawn = [&](double ms) {
        drawMs += ms;
        if (clickMade)
            clickMs.push_back(msSince(*std::exchange(clickMade, std::nullopt)));
    };
    int clickedRow = 0;
    auto clickContext = std::make_unique<QObject>();
    {
        const Clicker clicker(*clickContext, [&](SteadyClock::time_point made) {
            QAbstractItemView &list = console->list();
            clickedRow = clickedRow == 2 ? 5 : 2;
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(clickedRow, 0)).center());
            clickMade = made;
        });
        if (!QTest::qWaitFor([&] { return figures.size() >= std::size_t(ticks); }, qint64(ticks + WarmUpTicks + 10) * server.Interval() * 10))
            fail(QStringLiteral("only %1 of %2 ticks were measured").arg(figures.size()).arg(ticks));
    }
    // Clicks still on their way are dropped with their context.
    clickContext.reset();
    app.onDrawn = nullptr;
    for (const QMetaObject::Connection &connection : timing)
        QObject::disconnect(connection);

    std::vector<double> gui;
    std::vector<double> tick;
    std::vector<double> model;
    std::vector<double> draw;
    for (const TickFigures &figure : figures) {
        gui.push_back(figure.tickMs + figure.drawMs);
        tick.push_back(figure.tickMs);
        model.push_back(figure.modelMs);
        draw.push_back(figure.drawMs);
    }
    QJsonObject report;
    report.insert(QStringLiteral("stations"), stations);
    report.insert(QStringLiteral("ticks"), int(figures.size()));
    report.insert(QStringLiteral("gui_ms_p50"), rounded(Percentile(gui, 50)));
    report.insert(QStringLiteral("gui_ms_p99"), rounded(Percentile(gui, 99)));
    report.insert(QStringLiteral("gui_ms_max"), rounded(Percentile(gui, 100)));
    report.insert(QStringLiteral("tick_ms_p50"), rounded(Percentile(tick, 50)));
    report.insert(QStringLiteral("tick_ms_p99"), rounded(Percentile(tick, 99)));
    report.insert(QStringLiteral("model_ms_p50"), rounded(Percentile(model, 50)));
    report.insert(QStringLiteral("model_ms_p99"), rounded(Percentile(model, 99)));
    report.insert(QStringLiteral("draw_ms_p50"), rounded(Percentile(draw, 50)));
    report.insert(QStringLiteral("draw_ms_p99"), rounded(Percentile(draw, 99)));
    report.insert(QStringLiteral("clicks"), int(clickMs.size()));
    report.insert(QStringLiteral("click_ms_p50"), rounded(Percentile(clickMs, 50)));
    report.insert(QStringLiteral("click_ms_p99"), rounded(Percentile(clickMs, 99)));
    report.insert(QStringLiteral("click_ms_max"), rounded(Percentile(clickMs, 100)));
    QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Compact) << Qt::endl;

    swarm.reset();
    console.reset();
    started.runtime->stop();
    return 0;
}
