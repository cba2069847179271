/*
 * Reads the server's command line with Qt's QCommandLineParser into ServerOptions. The constructor
 * registers every option; parse calls read and logs each mistake it returns. read stops at the
 * first problem in parsing, positional arguments, the port or the listen address, but collects the
 * timeout mistakes together. Fields already read stay written into options even when parse then
 * returns false.
 */
#include "console/ServerCommandLine.h"

#include "platform/DataLocation.h"

#include <chrono>
#include <optional>

namespace {

// An option's value that cannot be used, named with the option and what it should be.
QString BadOption(const QCommandLineOption &option, const QString &value, const char *expected)
{
    // Names the option by its first name: "--port: "abc" is not a port number (0 to 65535)".
    return QStringLiteral("--%1: \"%2\" is not %3").arg(option.names().constFirst(), value, QString::fromLatin1(expected));
}

// A number of seconds from an option, as milliseconds, into target; a mistake goes to errors.
void ReadSeconds(const QCommandLineParser &parser, const QCommandLineOption &option, std::chrono::milliseconds &target, QStringList &errors)
{
    // An unset option leaves target at the default it already holds.
    if (!parser.isSet(option))
        return;
    bool valid = false;
    const double seconds = parser.value(option).toDouble(&valid);
    // Fractions are accepted ("0.5" gives 500 ms); zero, negative values and more than one day's
    // seconds are rejected.
    if (!valid || seconds <= 0 || seconds > 86400) {
        errors.append(BadOption(option, parser.value(option), "a number of seconds (above 0, up to 86400)"));
        return;
    }
    // Rounds to the nearest millisecond: 1.0004 seconds becomes 1000 ms.
    target = std::chrono::milliseconds(qRound64(seconds * 1000));
}

} // namespace

ServerCommandLine::ServerCommandLine(const QString &description)
    : m_helpOption(m_parser.addHelpOption())
    , m_dataDirOption(QStringLiteral("data-dir"), QStringLiteral("The data directory."), QStringLiteral("DIR"))
    , m_portOption(QStringLiteral("port"), QStringLiteral("TCP port for stations (default 7469; 0 lets the system choose)."),
                   QStringLiteral("PORT"), QString::number(TServer::DefaultPort))
    , m_listenOption(QStringLiteral("listen"), QStringLiteral("Address to listen on (default: all)."), QStringLiteral("ADDR"))
    , m_noAnnounceOption(QStringLiteral("no-announce"), QStringLiteral("Do not announce the server on the local network."))
    , m_helloTimeoutOption(QStringLiteral("hello-timeout"), QStringLiteral("Seconds a new connection has to say hello (default 60)."),
                           QStringLiteral("SECONDS"))
    , m_frameTimeoutOption(QStringLiteral("frame-timeout"), QStringLiteral("Seconds a station has to complete a frame it began (default 60)."),
                           QStringLiteral("SECONDS"))
{
    m_parser.setApplicationDescription(description);
    m_parser.addOptions({m_dataDirOption, m_portOption, m_listenOption, m_noAnnounceOption, m_helloTimeoutOption, m_frameTimeoutOption});
}

bool ServerCommandLine::parse(const QStringList &arguments, ServerOptions &options)
{
    const QStringList errors = read(arguments, options);
    for (const QString &error : errors)
        qCritical("%s", qUtf8Printable(error));
    return errors.isEmpty();
}

QStringList ServerCommandLine::read(const QStringList &arguments, ServerOptions &options)
{
    // An unknown option or a missing value ends reading at once with the parser's own message.
    if (!m_parser.parse(arguments))
        return {m_parser.errorText()};
    // showHelp prints and exits the process, so no other value is checked after --help.
    if (m_parser.isSet(m_helpOption))
        m_parser.showHelp(0);
    if (!m_parser.positionalArguments().isEmpty())
        return {QStringLiteral("unexpected argument \"%1\": every setting is an option (see --help)").arg(m_parser.positionalArguments().constFirst())};

    bool portValid = false;
    // toUInt rejects negatives and non-numbers; the upper bound is needed because quint16 would
    // wrap 70000 to 4464.
    const uint port = m_parser.value(m_portOption).toUInt(&portValid);
    if (!portValid || port > 65535)
        return {BadOption(m_portOption, m_parser.value(m_portOption), "a port number (0 to 65535)")};
    options.port = quint16(port);
    if (m_parser.isSet(m_listenOption)) {
        // setAddress accepts only literal IPv4 or IPv6 addresses, not host names; the text is kept
        // as typed for the log.
        if (!options.listenAddress.setAddress(m_parser.value(m_listenOption)))
            return {BadOption(m_listenOption, m_parser.value(m_listenOption), "an IP address")};
        options.listenText = m_parser.value(m_listenOption);
    }
    // Both timeouts are checked, so that one run names every mistake among them.
    QStringList errors;
    ReadSeconds(m_parser, m_helloTimeoutOption, options.limits.helloTimeout, errors);
    ReadSeconds(m_parser, m_frameTimeoutOption, options.limits.frameTimeout, errors);
    // Set whether or not a timeout was wrong, since errors only decide what parse returns.
    options.announce = !m_parser.isSet(m_noAnnounceOption);
    options.dataDirectory = ResolveDataDirectory(m_parser.value(m_dataDirOption));
    // An unset variable gives an empty password.
    options.administratorPassword = qEnvironmentVariable("QUILLON_ADMIN_PASSWORD");
    return errors;
}
