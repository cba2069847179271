// The headless server: the station link without windows.

#include "DataDirectory.h"
#include "DataLocation.h"
#include "MessageDescription.h"
#include "TDBConnection.h"
#include "TerminationSignals.h"
#include "TkxConnectionItem.h"
#include "TkxServerSocket.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTcpSocket>

namespace {

// The peer's address, remembered at connect so that the disconnect can still be told whose it was.
QString peerOf(const TkxConnectionItem *item)
{
    return item->objectName();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-server"));
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{if-warning}warning: %{endif}%{if-critical}error: %{endif}%{message}"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillon server without windows: serves the café's stations."));
    parser.addHelpOption();
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"), QStringLiteral("The data directory."), QStringLiteral("DIR"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port for stations (default 7469)."), QStringLiteral("PORT"), QStringLiteral("7469"));
    const QCommandLineOption listenOption(QStringLiteral("listen"), QStringLiteral("Address to listen on (default: all)."), QStringLiteral("ADDR"));
    parser.addOptions({dataDirOption, portOption, listenOption});
    parser.process(app);

    bool portValid = false;
    const uint port = parser.value(portOption).toUInt(&portValid);
    if (!portValid || port > 65535) {
        qCritical("invalid port: %s", qUtf8Printable(parser.value(portOption)));
        return 2;
    }
    QHostAddress listenAddress = QHostAddress::Any;
    if (parser.isSet(listenOption) && !listenAddress.setAddress(parser.value(listenOption))) {
        qCritical("invalid listen address: %s", qUtf8Printable(parser.value(listenOption)));
        return 2;
    }
    const DataDirectory dataDirectory(ResolveDataDirectory(parser.value(dataDirOption)));
    const DataDirectory::Result prepared = dataDirectory.prepare(qEnvironmentVariable("QUILLON_ADMIN_PASSWORD"), QLocale::system());
    if (!prepared.ok()) {
        qCritical("%s", qUtf8Printable(prepared.error));
        return 1;
    }
    if (prepared.created)
        qInfo("initialised a new data directory in %s", qUtf8Printable(dataDirectory.path()));
    TDBConnection database(dataDirectory.databaseFile());
    try {
        database.setConnected(true);
    } catch (const std::exception &error) {
        qCritical("cannot open the database %s: %s", qUtf8Printable(database.FilePath()), error.what());
        return 1;
    }

    TkxServerSocket socket;
    socket.setPort(quint16(port));
    socket.setListenAddress(listenAddress);
    QObject::connect(&socket, &TkxServerSocket::clientConnect, [](TkxConnectionItem *item) {
        item->setObjectName(item->remoteAddress() + u':' + QString::number(item->socket()->peerPort()));
        qInfo("%s connected", qUtf8Printable(peerOf(item)));
    });
    QObject::connect(&socket, &TkxServerSocket::clientDisconnect, [](TkxConnectionItem *item) {
        qInfo("%s disconnected", qUtf8Printable(peerOf(item)));
        item->deleteLater();
    });
    QObject::connect(&socket, &TkxServerSocket::clientReadComplete, [](TkxConnectionItem *item, const QByteArray &payload) {
        qInfo("%s: %s", qUtf8Printable(peerOf(item)), qUtf8Printable(DescribeStationMessage(payload)));
    });
    if (!socket.setActive(true)) {
        qCritical("cannot listen on port %u: %s", port, qUtf8Printable(socket.errorString()));
        return 1;
    }
    qInfo("serving stations on port %u, data in %s", socket.listeningPort(), qUtf8Printable(dataDirectory.path()));

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, [&](int signalNumber) {
        qInfo("signal %d: closing every connection", signalNumber);
        socket.setActive(false);
        database.setConnected(false);
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
