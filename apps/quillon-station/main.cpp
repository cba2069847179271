// The station simulator: speaks the station protocol to a Quillon server, runs the commands it is
// given on the command line, in a script on standard input, or typed at a terminal, and prints
// what it hears.

#include "base/Clock.h"
#include "base/TextUtils.h"
#include "link/StationMessageType.h"
#include "platform/TerminationSignals.h"
#include "station/InputLines.h"
#include "station/StationCommands.h"
#include "station/StationIdentity.h"
#include "station/StationSimulator.h"
#include "SwarmCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QTextStream>

#include <unistd.h>

#include <memory>

namespace {

// Writes the message as its own line on the given stream and returns BadCommand (2 in the help
// text), which main returns as the exit code.
int usageError(QTextStream &errors, const QString &message)
{
    errors << message << Qt::endl;
    return int(StationExitCode::BadCommand);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-station"));
    // The "swarm" word is removed, so RunSwarm's parser sees the program name followed by its own
    // options only. This happens before this parser is built, so the simulator's options never
    // apply to a swarm.
    if (QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1 && arguments.at(1) == u"swarm") {
        arguments.removeAt(1);
        return RunSwarm(arguments);
    }
    QTextStream out(stdout);
    QTextStream errors(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quillon station simulator. It runs the commands given as arguments (separate several with \";\"), "
                       "else a script on standard input (one command a line, # starts a comment), else the commands typed "
                       "at the terminal. Arguments and a script are checked whole before connecting: a bad command is "
                       "reported (a script's with its line number) and nothing is sent. It exits with 0 after quit or the "
                       "last command, 1 when a wait times out, 2 on a bad command or option and 3 when the connection "
                       "cannot be made or is lost.\n\nCommands:\n")
        + StationCommands::help());
    parser.addHelpOption();
    const QCommandLineOption serverOption(QStringLiteral("server"), QStringLiteral("Server address (default 127.0.0.1:7469)."),
                                          QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:7469"));
    // The default station name is this computer's host name, taken when the option is built.
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Station name (default: this computer's name)."),
                                        QStringLiteral("NAME"), QHostInfo::localHostName());
    const QCommandLineOption guidOption(QStringLiteral("guid"), QStringLiteral("The station's GUID (default: the one kept in the GUID file)."),
                                        QStringLiteral("GUID"));
    const QCommandLineOption guidFileOption(QStringLiteral("guid-file"),
                                            QStringLiteral("File keeping the station's GUID, made on first use in a folder that must exist."),
                                            QStringLiteral("FILE"), DefaultStationGuidFile());
    const QCommandLineOption kioskOption(QStringLiteral("kiosk"), QStringLiteral("Announce as a ticket station with this access password."),
                                         QStringLiteral("PASSWORD"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Print only what waits and print commands show."));
    const QCommandLineOption showConfigOption(
        QStringLiteral("show-config"),
        QStringLiteral("Print each configuration document received whole (default: one line with its size, version, station name and state)."));
    parser.addOptions({serverOption, nameOption, guidOption, guidFileOption, kioskOption, quietOption, showConfigOption});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("Commands to run instead of reading standard input."),
                                 QStringLiteral("[COMMAND [ARGUMENT...]] [; COMMAND...]"));
    // Everything after the first command belongs to the commands, negative amounts included.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // process() prints help or an option error and exits on its own; after it, only the checks
    // below can refuse the options.
    parser.process(app);

    StationSettings settings;
    const auto address = ParseServerAddress(parser.value(serverOption));
    if (!address)
        return usageError(errors, QStringLiteral("--server: \"%1\" is not HOST:PORT").arg(parser.value(serverOption)));
    settings.host = address->host;
    settings.port = address->port;
    settings.name = parser.value(nameOption);
    settings.quiet = parser.isSet(quietOption);
    settings.showConfiguration = parser.isSet(showConfigOption);

    QString guid;
    // An explicit --guid must pass IsGuidText, and the GUID file is then neither read nor created.
    if (parser.isSet(guidOption)) {
        guid = parser.value(guidOption);
        if (!IsGuidText(guid))
            return usageError(errors, QStringLiteral("--guid: \"%1\" is not a GUID such as %2").arg(guid, ServerGuid));
    } else {
        const QString guidFile = parser.value(guidFileOption);
        // The default file's folder is the simulator's own; a folder named by the user must exist.
        if (!parser.isSet(guidFileOption))
            QDir().mkpath(QFileInfo(guidFile).absolutePath());
        QString guidError;
        // The file's GUID is read, or made and stored on first use; on failure the result is empty
        // and guidError explains why.
        const std::optional<QString> stored = LoadOrCreateStationGuid(guidFile, &guidError);
        if (!stored)
            return usageError(errors, QStringLiteral("--guid-file: ") + guidError);
        guid = *stored;
    }
    QString helloError;
    // The kiosk password is passed only when --kiosk is given, so an empty password given with
    // --kiosk still counts as a ticket station.
    const auto hello = MakeStationHello(settings.name, guid, parser.isSet(kioskOption) ? std::optional(parser.value(kioskOption)) : std::nullopt,
                                        &helloError);
    // Every failure to build the hello is reported as a usage error, before any connection is
    // tried.
    if (!hello)
        return usageError(errors, helloError);
    settings.hello = *hello;

    // Positional words are split at ";" into one command each; an empty result means that no
    // command was given on the command line.
    const QList<QStringList> commands = StationCommands::splitArguments(parser.positionalArguments());
    // Interactive only when no commands were given and standard input is a terminal, so a script
    // piped in runs without a prompt.
    settings.interactive = commands.isEmpty() && InputLines::isTerminal(STDIN_FILENO);

    const SystemClock clock;
    StationSimulator simulator(settings, clock, out, errors);
    // Queued: a bad script ends the station before the event loop runs, and exit() is lost then.
    QObject::connect(
        &simulator, &StationSimulator::finished, &app, [](int exitCode) { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    TerminationSignals termination;
    // A termination signal asks the simulator to stop instead of quitting the loop directly,
    // leaving the exit code to the simulator's finished signal.
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &simulator, &StationSimulator::stop);

    std::unique_ptr<InputLines> input;
    // All commands from the arguments are queued and the input is closed before start, which lets
    // the whole set be checked before anything is sent.
    if (!commands.isEmpty()) {
        for (const QStringList &words : commands)
            simulator.addCommand(words);
        simulator.endInput();
    } else {
        // Otherwise lines reach the simulator as standard input delivers them, and the end of
        // input closes it. The reader lives in this pointer until main returns.
        input = std::make_unique<InputLines>(STDIN_FILENO);
        QObject::connect(input.get(), &InputLines::lineRead, &simulator, &StationSimulator::addLine);
        QObject::connect(input.get(), &InputLines::ended, &simulator, &StationSimulator::endInput);
        // The hint is shown only to a person typing at a terminal, never under --quiet.
        if (settings.interactive && !settings.quiet)
            out << "Type help for the commands, quit to end." << Qt::endl;
    }
    // Started after the input is wired, so no command and no end of input can arrive before the
    // simulator is ready.
    simulator.start();
    // The loop returns the code that the simulator's finished signal passed to exit().
    return QCoreApplication::exec();
}
