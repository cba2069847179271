// The headless server: the station server without windows. It serves the stations on the data of
// one data directory, logged in as employee 1 as the console's autostart login does.

#include "base/Clock.h"
#include "base/MessageMonitorList.h"
#include "data/Database.h"
#include "data/DataDirectory.h"
#include "data/TDBConnection.h"
#include "data/TkxServerDataSet.h"
#include "platform/DataLocation.h"
#include "platform/FileDataDirectoryLock.h"
#include "platform/NullSoundPlayer.h"
#include "platform/OpenFileLimit.h"
#include "platform/TerminationSignals.h"
#include "server/TServer.h"
#include "ServerLog.h"
#include "ServerStats.h"
#include "texts/Languages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QScopeGuard>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>

namespace {

// The employee the server works as: the administrator, as at an autostart of the console.
constexpr int AutostartEmployeeId = 1;
// Descriptors kept free of station connections: the database and its journal, the log, the
// listening and announcement sockets, backups, and the connections accepted in one batch after
// the bound is reached.
constexpr long DescriptorsKeptFree = 64;

// An option's value that cannot be used, named with the option and what it should be.
QString BadOption(const QCommandLineOption &option, const QString &value, const char *expected)
{
    return QStringLiteral("--%1: \"%2\" is not %3").arg(option.names().constFirst(), value, QString::fromLatin1(expected));
}

// A number of seconds from an option, as milliseconds; nothing when it is not a sensible one.
std::optional<std::chrono::milliseconds> SecondsOption(const QCommandLineParser &parser, const QCommandLineOption &option,
                                                       std::chrono::milliseconds fallback)
{
    if (!parser.isSet(option))
        return fallback;
    bool valid = false;
    const double seconds = parser.value(option).toDouble(&valid);
    if (!valid || seconds <= 0 || seconds > 86400) {
        qCritical("%s", qUtf8Printable(BadOption(option, parser.value(option), "a number of seconds (above 0, up to 86400)")));
        return std::nullopt;
    }
    return std::chrono::milliseconds(qRound64(seconds * 1000));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A write beyond the file-size limit must fail as a full disk does (the step that made it is
    // not stored, and the server goes on), not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-server"));
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{if-warning}warning: %{endif}%{if-critical}error: %{endif}%{message}"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillon server without windows: serves the café's stations."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"), QStringLiteral("The data directory."), QStringLiteral("DIR"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port for stations (default 7469; 0 lets the system choose)."),
                                       QStringLiteral("PORT"), QStringLiteral("7469"));
    const QCommandLineOption listenOption(QStringLiteral("listen"), QStringLiteral("Address to listen on (default: all)."), QStringLiteral("ADDR"));
    const QCommandLineOption noAnnounceOption(QStringLiteral("no-announce"), QStringLiteral("Do not announce the server on the local network."));
    const QCommandLineOption helloTimeoutOption(QStringLiteral("hello-timeout"),
                                                QStringLiteral("Seconds a new connection has to say hello (default 60)."), QStringLiteral("SECONDS"));
    const QCommandLineOption frameTimeoutOption(QStringLiteral("frame-timeout"),
                                                QStringLiteral("Seconds a station has to complete a frame it began (default 60)."),
                                                QStringLiteral("SECONDS"));
    const QCommandLineOption statsOption(QStringLiteral("stats"),
                                         QStringLiteral("Write tick durations and database changes as JSON to FILE every few seconds, "
                                                        "after SIGHUP (settings reloaded) and SIGUSR1 (figures reset), and at exit."),
                                         QStringLiteral("FILE"));
    parser.addOptions({dataDirOption, portOption, listenOption, noAnnounceOption, helloTimeoutOption, frameTimeoutOption, statsOption});
    // Every mistake on the command line is a usage error (exit code 2), found before anything is
    // created or locked.
    if (!parser.parse(QCoreApplication::arguments())) {
        qCritical("%s", qUtf8Printable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty()) {
        qCritical("unexpected argument \"%s\": every setting is an option (see --help)", qUtf8Printable(parser.positionalArguments().constFirst()));
        return 2;
    }
    bool portValid = false;
    const uint port = parser.value(portOption).toUInt(&portValid);
    if (!portValid || port > 65535) {
        qCritical("%s", qUtf8Printable(BadOption(portOption, parser.value(portOption), "a port number (0 to 65535)")));
        return 2;
    }
    QHostAddress listenAddress = QHostAddress::Any;
    if (parser.isSet(listenOption) && !listenAddress.setAddress(parser.value(listenOption))) {
        qCritical("%s", qUtf8Printable(BadOption(listenOption, parser.value(listenOption), "an IP address")));
        return 2;
    }
    // As the operator wrote it: the system's form of an address may differ (::ffff:127.0.0.1).
    const QString listenText = parser.isSet(listenOption) ? parser.value(listenOption) : QStringLiteral("every address");
    ConnectionLimits limits;
    const std::optional<std::chrono::milliseconds> helloTimeout = SecondsOption(parser, helloTimeoutOption, limits.helloTimeout);
    const std::optional<std::chrono::milliseconds> frameTimeout = SecondsOption(parser, frameTimeoutOption, limits.frameTimeout);
    if (!helloTimeout || !frameTimeout)
        return 2;
    limits.helloTimeout = *helloTimeout;
    limits.frameTimeout = *frameTimeout;
    const long openFileLimit = RaiseOpenFileLimit();
    if (openFileLimit > 0)
        limits.maxConnections = qsizetype(openFileLimit - std::min(DescriptorsKeptFree, openFileLimit / 2));

    // The lock comes before the database, and before listening, so that a second start on the same
    // directory names the process that serves it rather than a port in use. It lives in the
    // directory, so the directory is made first; a start that then fails (the database refused,
    // the port in use) removes again what it made.
    const DataDirectory dataDirectory(ResolveDataDirectory(parser.value(dataDirOption)));
    const DataDirectory::Creation creation = dataDirectory.create();
    if (!creation.ok()) {
        qCritical("%s", qUtf8Printable(creation.error));
        return 1;
    }
    FileDataDirectoryLock lock(dataDirectory.path());
    if (const QString refusal = lock.acquire(); !refusal.isEmpty()) {
        // Whatever this start made may hold the other process's files already: it stays.
        qCritical("%s", qUtf8Printable(refusal));
        return 1;
    }
    // Declared after the lock, so that the folders go while this process still holds it.
    auto removeMadeFolders = qScopeGuard([&creation] {
        if (!creation.outermost.isEmpty())
            QDir(creation.outermost).removeRecursively();
    });
    const DataDirectory::Result prepared = dataDirectory.prepare(qEnvironmentVariable("QUILLON_ADMIN_PASSWORD"), QLocale::system());
    if (!prepared.ok()) {
        qCritical("%s", qUtf8Printable(prepared.error));
        return 1;
    }

    const SystemClock systemClock;
    TDBConnection database(dataDirectory.databaseFile());
    TkxServerDataSet dataSet(systemClock);
    dataSet.setDBConnection(&database);
    dataSet.setProfileFolder(dataDirectory.profileFolder());
    try {
        dataSet.setActive(true);
    } catch (const std::exception &error) {
        qCritical("cannot open the database %s: %s", qUtf8Printable(database.FilePath()), error.what());
        return 1;
    }
    dataSet.setAdminId(AutostartEmployeeId);

    MessageMonitorList notifications;
    const Languages languages(dataDirectory.languagesFolder(), notifications);
    NullSoundPlayer sounds;
    TServer server(systemClock, sounds);
    server.setPort(quint16(port));
    server.setListenAddress(listenAddress);
    server.setAnnounce(!parser.isSet(noAnnounceOption));
    server.setLimits(limits);
    const ServerLog log(server, languages);
    server.setDataSet(&dataSet);
    if (!server.setActive(true)) {
        qCritical("cannot listen on port %u at %s: %s", port, qUtf8Printable(listenText), qUtf8Printable(server.ListenError()));
        return 1;
    }
    removeMadeFolders.dismiss();
    if (prepared.created)
        qInfo("initialised a new data directory in %s", qUtf8Printable(dataDirectory.path()));
    qInfo("serving stations on port %u at %s, data in %s, up to %lld connections", server.ListeningPort(), qUtf8Printable(listenText),
          qUtf8Printable(dataDirectory.path()), static_cast<long long>(limits.maxConnections));

    std::unique_ptr<ServerStats> stats;
    if (parser.isSet(statsOption)) {
        // Rows inserted, updated or deleted: what reaches the disk, whatever the statements.
        const auto changedRows = [&database] { return database.database() ? qint64(database.database()->connection().getTotalChanges()) : 0; };
        stats = std::make_unique<ServerStats>(server, changedRows, parser.value(statsOption));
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
        server.setActive(false);
        dataSet.setActive(false);
        qInfo("stopped");
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
