/*
 * Parses the swarm subcommand's options into SwarmSettings, and rejects each bad value with a
 * message on standard error and the BadCommand exit code before any station is made. It then
 * raises the open-file limit, starts a StationSwarm and runs the event loop. When the swarm
 * signals allRunning, measurement begins and a repeating timer prints the report summary as one
 * compact JSON line; if --seconds is above 0, a single-shot timer also ends the loop after that
 * many seconds. A termination signal ends the loop too. The final summary is printed after the
 * loop returns and before the swarm is stopped.
 */
#include "SwarmCommand.h"

#include "platform/OpenFileLimit.h"
#include "platform/TerminationSignals.h"
#include "station/StationSettings.h"
#include "station/StationSimulator.h"
#include "station/StationSwarm.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>
#include <QTimer>

namespace {

int usageError(const QString &message)
{
    QTextStream(stderr) << message << Qt::endl;
    return int(StationExitCode::BadCommand);
}

void printLine(const QJsonObject &figures)
{
    // Compact JSON has no line breaks of its own, so endl both ends the line and flushes it for a
    // reader piping the output.
    QTextStream(stdout) << QJsonDocument(figures).toJson(QJsonDocument::Compact) << Qt::endl;
}

} // namespace

int RunSwarm(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs many stations from this one process: each connects with its own GUID, keeps alive every second and "
                       "keeps a session of its kind running; user stations create their accounts, top them up with cash, and "
                       "log out and in again all the time. Once every station runs its session, the swarm measures (tick gaps, "
                       "login round trips, disconnects) and prints its figures as one JSON line, every --report-every seconds "
                       "and at the end."));
    parser.addHelpOption();
    const QCommandLineOption serverOption(QStringLiteral("server"), QStringLiteral("Server address (default 127.0.0.1:7469)."),
                                          QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:7469"));
    const QCommandLineOption countOption(QStringLiteral("count"), QStringLiteral("Number of stations (default 100)."), QStringLiteral("N"),
                                         QStringLiteral("100"));
    const QCommandLineOption mixOption(QStringLiteral("mix"), QStringLiteral("Share of each kind of session (default paylater=40,prepaid=30,user=30)."),
                                       QStringLiteral("MIX"), QStringLiteral("paylater=40,prepaid=30,user=30"));
    const QCommandLineOption prefixOption(QStringLiteral("name-prefix"),
                                          QStringLiteral("Station and account names begin with this; the GUIDs follow from the names (default swarm)."),
                                          QStringLiteral("PREFIX"), QStringLiteral("swarm"));
    const QCommandLineOption passwordOption(QStringLiteral("user-password"),
                                            QStringLiteral("Password of the user accounts (default: a new one for this run)."), QStringLiteral("PASSWORD"));
    const QCommandLineOption reloginOption(QStringLiteral("relogins-per-second"),
                                           QStringLiteral("User logouts and logins per second over the swarm (default 1)."), QStringLiteral("RATE"),
                                           QStringLiteral("1"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("Measure this long once every session runs, then stop (default: until SIGINT or SIGTERM)."),
                                           QStringLiteral("S"), QStringLiteral("0"));
    const QCommandLineOption reportOption(QStringLiteral("report-every"), QStringLiteral("Print the figures so far every S seconds (default 10)."),
                                          QStringLiteral("S"), QStringLiteral("10"));
    parser.addOptions({serverOption, countOption, mixOption, prefixOption, passwordOption, reloginOption, secondsOption, reportOption});
    // process() prints help or an unknown-option error itself and exits the program, before any of
    // the checks below.
    parser.process(arguments);

    SwarmSettings settings;
    const auto address = ParseServerAddress(parser.value(serverOption));
    if (!address)
        return usageError(QStringLiteral("--server: \"%1\" is not HOST:PORT").arg(parser.value(serverOption)));
    settings.host = address->host;
    settings.port = address->port;
    bool valid = false;
    // toInt sets valid to false for text that is no integer, so "abc" is refused here just as 0
    // is; valid is reused by each later conversion.
    settings.count = parser.value(countOption).toInt(&valid);
    if (!valid || settings.count < 1)
        return usageError(QStringLiteral("--count: a number of stations, at least 1"));
    QString mixError;
    const auto mix = SwarmMix::parse(parser.value(mixOption), &mixError);
    if (!mix)
        return usageError(QStringLiteral("--mix: ") + mixError);
    settings.mix = *mix;
    settings.namePrefix = parser.value(prefixOption);
    settings.userPassword = parser.value(passwordOption);
    settings.reloginsPerSecond = parser.value(reloginOption).toDouble(&valid);
    if (!valid || settings.reloginsPerSecond < 0)
        return usageError(QStringLiteral("--relogins-per-second: a rate, 0 or more"));
    // 0, the default, arms no stop timer: the run lasts until a termination signal.
    const double seconds = parser.value(secondsOption).toDouble(&valid);
    if (!valid || seconds < 0)
        return usageError(QStringLiteral("--seconds: a duration, 0 or more"));
    const double reportEvery = parser.value(reportOption).toDouble(&valid);
    // Zero is refused, since a zero-interval QTimer would fire on every pass of the event loop.
    if (!valid || reportEvery <= 0)
        return usageError(QStringLiteral("--report-every: a duration above 0"));

    const long openFiles = RaiseOpenFileLimit();
    // One descriptor per station plus 64 to spare: with 1000 stations and a limit of 1024 the
    // warning is shown, because 1024 < 1064. It is only a warning, and the run goes on; a negative
    // result skips the check.
    if (openFiles >= 0 && openFiles < settings.count + 64)
        QTextStream(stderr) << "warning: only " << openFiles << " open files allowed for " << settings.count << " stations" << Qt::endl;

    StationSwarm swarm(settings);
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, &swarm, [&swarm] { printLine(swarm.report().summary()); });
    QObject::connect(&swarm, &StationSwarm::allRunning, &swarm, [&] {
        swarm.beginMeasurement();
        // The interval is converted to whole milliseconds: 2.5 seconds becomes 2500, and 0.0004
        // truncates to 0.
        report.start(int(reportEvery * 1000));
        if (seconds > 0)
            QTimer::singleShot(int(seconds * 1000), &swarm, [] { QCoreApplication::exit(0); });
    });
    TerminationSignals termination;
    // A signal ends the loop with 0, so the final summary below is still printed.
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &swarm, [] { QCoreApplication::exit(0); });

    swarm.start();
    const int exitCode = QCoreApplication::exec();
    // This is printed however the loop ended: after --seconds, or after a signal, even one that
    // arrives before every session runs.
    printLine(swarm.report().summary());
    swarm.stop();
    return exitCode;
}
