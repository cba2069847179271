#pragma once

#include "base/Currency.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

// The kinds of session a swarm station keeps running.
enum class SwarmSessionKind {
    PayLater, // a pay-later session the station starts itself
    Prepaid, // a prepaid session paid with cash inserted at the station
    User, // a user login on an account the station creates and tops up with cash
};

// How many of every hundred stations run each kind: "paylater=40,prepaid=30,user=30".
struct SwarmMix
{
    int payLater = 40;
    int prepaid = 30;
    int user = 30;

    // Nothing and *error when the text names an unknown kind, a negative share or no share at all.
    static std::optional<SwarmMix> parse(QStringView text, QString *error);
    // The kinds of count stations, in the proportions of the mix and spread evenly.
    std::vector<SwarmSessionKind> kinds(int count) const;
};

struct SwarmSettings
{
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 7469;
    int count = 100;
    SwarmMix mix;
    // Stations are named prefix-0001 and so on; their GUIDs follow from the prefix, so that a
    // swarm started again is the same set of stations to the server.
    QString namePrefix = QStringLiteral("swarm");
    // First connections being made at once: the rest wait, so that the listen queue does not overflow.
    int connectingAtOnce = 100;
    Currency prepaidCash = Currency::fromUnits(100);
    Currency userTopUp = Currency::fromUnits(100);
    // The password of the user accounts; empty makes one up for this run.
    QString userPassword;
    // User stations logging out and straight back in, per second over the whole swarm.
    double reloginsPerSecond = 1.0;
    // The server's tick period: a tick gap is measured as its distance from this.
    int tickIntervalMs = 1000;
    int keepAliveIntervalMs = 1000;
    int reconnectDelayMs = 1000;
};

// What the swarm saw since the measurement began.
struct SwarmReport
{
    int stations = 0;
    int connected = 0;
    int sessionsRunning = 0;
    double seconds = 0;
    // Per station, the largest distance from the tick period between two consecutive ticks.
    std::vector<double> tickGapsMs;
    // A user login request to its session-start answer.
    std::vector<double> loginRoundTripsMs;
    int loginRefusals = 0;
    int disconnects = 0;
    // Received per station and tick, on average: what the server sends to a station in one tick.
    double framesPerStationTick = 0;
    double bytesPerStationTick = 0;

    // The figures as JSON: counts, tick_gap_ms_p99 (over stations), login_rtt_ms_p50 and _p99.
    QJsonObject summary() const;
};

// Many stations in one process, on one event loop, for load tests: each with its own connection
// and GUID, keeping alive every second, starting and keeping a session of its kind, and recording
// what it receives. User stations log out and back in all the time, so that logins are measured
// while everything else runs.
class StationSwarm final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationSwarm)

public:
    explicit StationSwarm(SwarmSettings settings, QObject *parent = nullptr);
    ~StationSwarm() override;

    void start();
    void stop();

    int connectedCount() const;
    int runningCount() const;
    // Forgets what was recorded so far; the report covers what follows.
    void beginMeasurement();
    SwarmReport report() const;

signals:
    // Every station is connected and runs its session (once).
    void allRunning();

private:
    class Station;
    friend class Station;

    void connectMore();
    // A station's first connection was admitted or failed: the next may begin.
    void firstAttemptEnded();
    void sendKeepAlives();
    void relogNext();
    void stationRunning();
    double sinceStartMs() const;

    SwarmSettings m_settings;
    const QString m_userPassword;
    std::vector<std::unique_ptr<Station>> m_stations;
    QTimer m_connectPacer;
    QTimer m_keepAlive;
    QTimer m_relogin;
    int m_nextToConnect = 0;
    int m_connecting = 0;
    int m_keepAliveSlice = 0;
    int m_nextToRelog = 0;
    bool m_allRunningSent = false;
    QElapsedTimer m_clock;
    double m_measurementStartMs = 0;
    std::vector<double> m_loginRoundTripsMs;
    int m_loginRefusals = 0;
};
