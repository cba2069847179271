#pragma once

#include "station/StationCommands.h"
#include "station/StationConnection.h"
#include "station/StationSettings.h"

#include <QList>
#include <QTimer>

class Clock;
class QTextStream;

// How the station simulator ends, for the scripts and tests that run it.
enum class StationExitCode : int {
    Success = 0, // quit, or the end of the commands
    WaitTimedOut = 1,
    BadCommand = 2,
    ConnectionFailed = 3, // could not connect, or (outside interactive use) lost the connection
};

// A station that speaks the protocol to a server: it connects (a script once all of it has come
// and every line of it is a command), says hello, keeps the connection alive every second and runs
// its commands one after the other, each as soon as the one before
// has finished (a wait or a sleep holds the commands after it back). It shows every message it
// receives, decoded, unless it is quiet; it answers none of them by itself.
//
// A wait takes the messages in the order of their arrival: it is met by the first message of its
// types that arrived after the message the previous wait was met by, even one that arrived before
// the wait began. So a script may ask, sleep and then wait for the answer.
class StationSimulator final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationSimulator)

public:
    StationSimulator(StationSettings settings, const Clock &clock, QTextStream &out, QTextStream &errors, QObject *parent = nullptr);

    void start();
    // A line of a script or one typed by the user.
    void addLine(const QString &line);
    // The words of one command (from the command line).
    void addCommand(const QStringList &words);
    // No more commands will come: the station ends once those queued have run.
    void endInput();
    // Ends at once, disconnecting cleanly.
    void stop();

signals:
    // Emitted once, after the connection has been closed.
    void finished(int exitCode);

private:
    struct PendingCommand
    {
        QStringList words;
        QString error; // the line could not be split into words
        QString origin; // "line 3" for a script's line, else empty
    };

    void enqueue(PendingCommand command);
    void startScript();
    void runPending();
    void execute(const PendingCommand &pending);
    StationCommandParse parse(const PendingCommand &pending) const;
    void beginWait(const StationCommand &command);
    bool takeWaitedMessage();
    void waitTimedOut();
    void reportBadCommand(const QString &origin, const QString &error);

    void connectToServer();
    void onConnected();
    void onDisconnected();
    void onError(const QString &message);
    void onMessage(const QByteArray &payload);
    void send(const QByteArray &payload);
    void printReceived(const QByteArray &payload);

    void finish(StationExitCode code);
    void emitFinished();

    StationSettings m_settings;
    const Clock &m_clock;
    QTextStream &m_out;
    QTextStream &m_errors;
    StationConnection m_connection;
    QTimer m_keepAlive;
    QTimer m_reconnect;
    QTimer m_waitTimer;
    QTimer m_sleepTimer;

    QList<PendingCommand> m_pending;
    int m_lineNumber = 0;
    bool m_started = false;
    bool m_inputEnded = false;
    bool m_running = false;

    // Received and not yet passed by a wait.
    QList<QByteArray> m_unmatched;
    QList<quint8> m_waitTypes;
    bool m_waiting = false;
    bool m_sleeping = false;

    bool m_connected = false;
    bool m_everConnected = false;
    QString m_connectionError;

    bool m_finishing = false;
    bool m_finishedEmitted = false;
    StationExitCode m_exitCode = StationExitCode::Success;
};
