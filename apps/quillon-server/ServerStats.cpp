/*
 * Collects tick durations from the server's tickFinished signal into a bounded window and a
 * running maximum, and writes a compact JSON snapshot of them to a file every five seconds, after
 * each reset and after each recorded settings reload. The database row count is reported as the
 * difference from the count seen at the last reset. Station and session counts are read fresh from
 * the server's clients at each write. The constructor connects and starts the timer before calling
 * reset, so a first file exists before any tick.
 */
#include "ServerStats.h"

#include "base/Percentile.h"
#include "server/TClient.h"
#include "server/TServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtDebug>

#include <algorithm>
#include <vector>

namespace {

// One tick a second: an hour of them.
constexpr std::size_t KeptTicks = 3600;
constexpr int WriteIntervalMs = 5000;

double Milliseconds(std::chrono::nanoseconds duration)
{
    return double(duration.count()) / 1e6;
}

} // namespace

ServerStats::ServerStats(TServer &server, std::function<qint64()> changedRows, QString filePath, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_changedRows(std::move(changedRows))
    , m_filePath(std::move(filePath))
{
    connect(&server, &TServer::tickFinished, this, &ServerStats::recordTick);
    connect(&m_periodic, &QTimer::timeout, this, &ServerStats::write);
    m_periodic.start(WriteIntervalMs);
    // Sets the baselines and writes the first file; the timer's first write comes five seconds
    // later.
    reset();
}

void ServerStats::reset()
{
    m_since.start();
    m_changedRowsAtReset = m_changedRows();
    m_ticks = 0;
    m_longestTickMs = 0;
    m_tickMs.clear();
    write();
}

void ServerStats::recordTick(std::chrono::nanoseconds duration)
{
    const double ms = Milliseconds(duration);
    ++m_ticks;
    m_longestTickMs = std::max(m_longestTickMs, ms);
    m_tickMs.push_back(ms);
    // The oldest duration is dropped once the window holds more than an hour: the 3601st tick
    // pushes, then pops the first.
    if (m_tickMs.size() > KeptTicks)
        m_tickMs.pop_front();
}

void ServerStats::recordRefreshSettings(std::chrono::nanoseconds duration)
{
    m_refreshSettingsMs = Milliseconds(duration);
    write();
}

bool ServerStats::write() const
{
    // The percentiles read a vector, so the deque is copied on each write.
    const std::vector<double> ticks(m_tickMs.cbegin(), m_tickMs.cend());
    int connected = 0;
    int sessions = 0;
    for (const TClient *client : m_server.Clients()) {
        connected += client->Connected() ? 1 : 0;
        sessions += client->Session() ? 1 : 0;
    }
    QJsonObject figures{
        {QStringLiteral("seconds"), double(m_since.elapsed()) / 1000.0},
        {QStringLiteral("ticks"), m_ticks},
        {QStringLiteral("tick_ms_p50"), Percentile(ticks, 50)},
        {QStringLiteral("tick_ms_p99"), Percentile(ticks, 99)},
        {QStringLiteral("tick_ms_max"), m_longestTickMs},
        {QStringLiteral("db_changed_rows"), m_changedRows() - m_changedRowsAtReset},
        {QStringLiteral("stations_connected"), connected},
        {QStringLiteral("sessions_running"), sessions},
    };
    // The field appears only after a reload has been recorded, and reset does not clear it.
    if (m_refreshSettingsMs)
        figures.insert(QStringLiteral("refresh_settings_ms"), *m_refreshSettingsMs);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a reader
    // sees either the old or the new object whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(figures).toJson(QJsonDocument::Compact) + '\n') < 0 || !file.commit()) {
        qWarning("cannot write the statistics to %s: %s", qUtf8Printable(m_filePath), qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}
