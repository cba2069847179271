#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class TServer;

// The headless server's figures for whoever watches it: how long its ticks take (percentiles and
// the longest), how many rows the database changed, how long the last settings reload took. They
// cover the time since the server started or since the last reset, and are written as one JSON
// object to a file, replaced whole, every few seconds, after a reset or reload, and at exit.
class ServerStats final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerStats)

public:
    // changedRows counts the rows the database has changed so far.
    ServerStats(TServer &server, std::function<qint64()> changedRows, QString filePath, QObject *parent = nullptr);

    // A new measurement begins: the ticks and the database changes so far are forgotten.
    void reset();
    void recordRefreshSettings(std::chrono::nanoseconds duration);
    // Writes the file now; false (with a warning) when it cannot.
    bool write() const;

private:
    void recordTick(std::chrono::nanoseconds duration);

    TServer &m_server;
    std::function<qint64()> m_changedRows;
    QString m_filePath;
    QTimer m_periodic;
    QElapsedTimer m_since;
    qint64 m_changedRowsAtReset = 0;
    qint64 m_ticks = 0;
    double m_longestTickMs = 0;
    // The durations of the latest ticks, for the percentiles; bounded, so that a server running
    // for months keeps the last hour's.
    std::deque<double> m_tickMs;
    std::optional<double> m_refreshSettingsMs;
};
