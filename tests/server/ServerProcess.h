#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The real quillon-server, run on a data directory: listening on loopback on a port the system
// chooses, without announcement, with the administrator's password for a fresh directory.
class ServerProcess final
{
public:
    explicit ServerProcess(const QString &dataDirectory);
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Starts the server, with further options of its command line, and waits until it serves;
    // false when it does not (see log()).
    bool start(const QStringList &extraArguments = {});
    // The two halves of start(): the process is started, and later waited for.
    void launch(const QStringList &extraArguments = {});
    bool waitUntilServing();
    // Starts the server expecting it to refuse to start: its exit code once it has ended, or -1 when
    // it served after all (it is then killed) or crashed.
    int startRefused(const QStringList &extraArguments = {});
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    quint16 port() const { return m_port; }
    // Asks the server to stop (SIGTERM) and waits for it; its exit code, or -1 when it crashed or
    // did not stop.
    int stop();
    // Kills the server outright (SIGKILL), as a power cut would.
    void kill();
    // The running server's disk fills up: a file-size limit fails every write into its files past
    // their first byte, as a full disk fails it. freeDisk() lifts the limit. False when the limit
    // cannot be set.
    bool fillDisk();
    bool freeDisk();
    // What the server wrote to standard error so far.
    QByteArray log();

private:
    QString m_dataDirectory;
    QProcess m_process;
    QByteArray m_log;
    quint16 m_port = 0;
    qsizetype m_runStart = 0;
};
