#pragma once

#include "data/DataDirectory.h"
#include "platform/FileDataDirectoryLock.h"

#include <QString>

#include <memory>

class Clock;
class Languages;
class MessageMonitorList;
class SoundPlayer;
class TDBConnection;
class TkxServerDataSet;
class TServer;
struct ServerOptions;

// The one place a running server is built, for the headless server and the console alike: the data
// directory made, locked and prepared, the database and its data set, the languages and the
// program-wide notifications, the station server listening and announcing (at once, or from the
// console's first employee login on), and the operator's log.
// Timed work of the server's own (alarms) is created here too, beside the server it serves.
class ServerRuntime final
{
    Q_DISABLE_COPY_MOVE(ServerRuntime)

public:
    // The employee the server works as: the administrator, as at an autostart of the console.
    static constexpr int AutostartEmployeeId = 1;

    struct Start
    {
        enum class Outcome {
            Started,
            HeldElsewhere, // another process serves the directory: error names it
            Cancelled, // the operator gave no administrator's password for a new directory
            Failed,
        };

        std::unique_ptr<ServerRuntime> runtime; // null unless started
        Outcome outcome = Outcome::Failed;
        QString error; // why it did not start, for the operator
    };

    // Builds a server from the options and logs where it serves: listening at once, or inactive
    // until activateServer() when the options say so (the data set is active either way). A start
    // that did not succeed holds nothing afterwards (no lock, no database, no port) and has removed
    // the folders it made, unless the directory turned out to be another process's. clock and sounds
    // outlive the runtime.
    static Start start(const ServerOptions &options, const Clock &clock, SoundPlayer &sounds);
    ~ServerRuntime();

    const DataDirectory &dataDirectory() const { return m_dataDirectory; }
    TDBConnection &database();
    TkxServerDataSet &dataSet();
    MessageMonitorList &notifications();
    const Languages &languages() const;
    Languages &languages();
    TServer &server();

    // Lets the station server listen, tick and announce itself; nothing when it does already. Empty
    // on success, else why not (the port cannot be listened on); the server then stays inactive.
    QString activateServer();
    // Closes every connection (the announcement stops with the server) and the database, each step's
    // failure passed over so that nothing holds up the way out, and logs "stopped" as the last line.
    // Open sessions stay in the database and come back at the next start.
    void stop();

private:
    struct Parts;

    explicit ServerRuntime(const QString &dataDirectory);
    // The steps after the directory is locked; the runtime is left to the caller.
    Start serve(const ServerOptions &options, const Clock &clock, SoundPlayer &sounds);

    DataDirectory m_dataDirectory;
    FileDataDirectoryLock m_lock;
    // The outermost folder this start made, removed again while the lock is held when the start
    // fails; cleared once it serves.
    QString m_madeFolder;
    // The listening address as the operator wrote it, for the log.
    QString m_listenText;
    std::unique_ptr<Parts> m_parts;
};
