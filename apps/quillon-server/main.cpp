// The headless server: the station server without windows. It serves the stations on the data of
// one data directory, logged in as employee 1 as the console's autostart login does.

#include "base/Clock.h"
#include "console/ServerCommandLine.h"
#include "console/ServerLog.h"
#include "console/ServerRuntime.h"
#include "data/Database.h"
#include "data/TDBConnection.h"
#include "platform/NullSoundPlayer.h"
#include "platform/TerminationSignals.h"
#include "server/TServer.h"
#include "ServerStats.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <SQLiteCpp/Database.h>

#include <chrono>
#include <csignal>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-server"));
    ServerLog::installLineFormat();

    ServerCommandLine commandLine(QStringLiteral("Quillon server without windows: serves the café's stations."));
    const QCommandLineOption statsOption(QStringLiteral("stats"),
                                         QStringLiteral("Write tick durations and database changes as JSON to FILE every few seconds, "
                                                        "after SIGHUP (settings reloaded) and SIGUSR1 (figures reset), and at exit."),
                                         QStringLiteral("FILE"));
    commandLine.parser().addOption(statsOption);
    ServerOptions options;
    // Every mistake on the command line is a usage error (exit code 2), found before anything is
    // created or locked.
    if (!commandLine.parse(QCoreApplication::arguments(), options))
        return 2;

    const SystemClock systemClock;
    NullSoundPlayer sounds;
    const ServerRuntime::Start started = ServerRuntime::start(options, systemClock, sounds);
    if (!started.runtime) {
        qCritical("%s", qUtf8Printable(started.error));
        return 1;
    }
    ServerRuntime &runtime = *started.runtime;
    TServer &server = runtime.server();

    std::unique_ptr<ServerStats> stats;
    if (commandLine.parser().isSet(statsOption)) {
        // Rows inserted, updated or deleted: what reaches the disk, whatever the statements.
        const auto changedRows = [&database = runtime.database()] {
            return database.database() ? qint64(database.database()->connection().getTotalChanges()) : 0;
        };
        stats = std::make_unique<ServerStats>(server, changedRows, commandLine.parser().value(statsOption));
    }

    // Open sessions stay in the database and come back at the next start.
    TerminationSignals termination;
    termination.watch(SIGHUP);
    termination.watch(SIGUSR1);
    QObject::connect(&termination, &TerminationSignals::signalReceived, [&](int signalNumber) {
        if (signalNumber == SIGHUP) {
            QElapsedTimer elapsed;
            elapsed.start();
            server.RefreshSettings();
            const std::chrono::nanoseconds duration(elapsed.nsecsElapsed());
            qInfo("settings reloaded in %.1f ms", double(duration.count()) / 1e6);
            if (stats)
                stats->recordRefreshSettings(duration);
        } else if (signalNumber == SIGUSR1 && stats) {
            stats->reset();
        }
    });
    QObject::connect(&termination, &TerminationSignals::terminationRequested, [&](int signalNumber) {
        qInfo("signal %d: closing every connection", signalNumber);
        // The last figures, written while the database still counts its rows: nothing after.
        if (stats)
            stats->write();
        stats.reset();
        runtime.stop();
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
