// The station simulator: speaks the station protocol to a Quillon server and prints what it hears.

#include "MessageDescription.h"
#include "StationConnection.h"
#include "StationIdentity.h"
#include "StationMessages.h"
#include "TerminationSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostInfo>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int KeepAliveIntervalMs = 1000;
constexpr int ReconnectDelayMs = 3000;

THelloRec makeHello(const QString &name, const QString &guid, bool ticketStation, const QString &password)
{
    THelloRec hello;
    hello.Name = ticketStation ? name + QStringLiteral("\u00A7(pwd)") + password : name;
    hello.Kind = ticketStation ? 1 : 0;
    hello.Guid = guid;
    return hello;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-station"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillon station simulator."));
    parser.addHelpOption();
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Server address (default 127.0.0.1)."), QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Server port (default 7469)."), QStringLiteral("PORT"), QStringLiteral("7469"));
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Station name (default: this computer's name)."), QStringLiteral("NAME"), QHostInfo::localHostName());
    const QCommandLineOption guidFileOption(QStringLiteral("guid-file"), QStringLiteral("File keeping the station's GUID."), QStringLiteral("FILE"), DefaultStationGuidFile());
    const QCommandLineOption ticketOption(QStringLiteral("ticket-station"), QStringLiteral("Announce as a ticket station with this access password."), QStringLiteral("PASSWORD"));
    parser.addOptions({hostOption, portOption, nameOption, guidFileOption, ticketOption});
    parser.process(app);

    bool portValid = false;
    const uint port = parser.value(portOption).toUInt(&portValid);
    if (!portValid || port == 0 || port > 65535) {
        qCritical("invalid port: %s", qUtf8Printable(parser.value(portOption)));
        return 2;
    }
    const QString host = parser.value(hostOption);
    const QString guid = LoadOrCreateStationGuid(parser.value(guidFileOption));
    const THelloRec hello = makeHello(parser.value(nameOption), guid, parser.isSet(ticketOption), parser.value(ticketOption));

    QTextStream out(stdout);
    StationConnection connection;
    QTimer keepAlive;
    keepAlive.setInterval(KeepAliveIntervalMs);
    QObject::connect(&keepAlive, &QTimer::timeout, &connection, [&] { connection.send(StationMessages::keepAlive()); });
    // One timer, so that an error followed by a disconnect schedules one attempt, not two.
    QTimer reconnect;
    reconnect.setSingleShot(true);
    reconnect.setInterval(ReconnectDelayMs);
    QObject::connect(&reconnect, &QTimer::timeout, &connection, [&] { connection.connectToServer(host, quint16(port)); });

    QObject::connect(&connection, &StationConnection::connected, [&] {
        out << "connected to " << host << ':' << port << " as " << guid << Qt::endl;
        connection.send(StationMessages::hello(hello));
        keepAlive.start();
    });
    bool quitting = false;
    QObject::connect(&connection, &StationConnection::disconnected, [&] {
        keepAlive.stop();
        if (quitting)
            return;
        out << "disconnected; reconnecting in " << ReconnectDelayMs / 1000 << " s" << Qt::endl;
        reconnect.start();
    });
    QObject::connect(&connection, &StationConnection::errorOccurred, [&](const QString &message) {
        out << "error: " << message << Qt::endl;
        keepAlive.stop();
        reconnect.start();
    });
    QObject::connect(&connection, &StationConnection::messageReceived, [&](const QByteArray &payload) {
        out << DescribeServerMessage(payload) << Qt::endl;
    });

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app, [&] {
        quitting = true;
        connection.disconnectFromServer();
        QCoreApplication::quit();
    });

    connection.connectToServer(host, quint16(port));
    return QCoreApplication::exec();
}
