/*
 * Writes the operator's log by connecting one lambda to each TServer signal it reports on; each
 * lambda builds a line from the station's name, helper texts and ServerLogLines, and writes it
 * through qInfo (qWarning for a pause in accepting). The object keeps no state of its own: it is
 * only the context of the connections, which end when it is destroyed. The lambdas hold the server
 * and the languages by reference, so both must outlive this object.
 */
#include "console/ServerLog.h"

#include "billing/sessions/TSession.h"
#include "console/ServerLogLines.h"
#include "link/MessageRecords.h"
#include "link/TkxConnectionItem.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "texts/DataModuleTexts.h"
#include "texts/Languages.h"

#include <QtDebug>

namespace {

// client must not be null; the line is built from its item's ID and name.
QString StationName(const TClient *client)
{
    return ServerLogLines::Station(client->Item().Id(), client->Item().Name());
}

QString RefusalText(HelloRefusal reason)
{
    // Every enumerator returns here; the empty text after the switch appears only for a value
    // outside them, leaving the line ending in ": ".
    switch (reason) {
    case HelloRefusal::TicketStationRefused: return QStringLiteral("ticket stations are not allowed or the password is wrong");
    case HelloRefusal::KindMismatch: return QStringLiteral("the GUID belongs to a station of the other kind");
    case HelloRefusal::AlreadyConnected: return QStringLiteral("a station with this GUID is connected already (result 12)");
    case HelloRefusal::InvalidGuid: return QStringLiteral("no GUID to register the station by");
    case HelloRefusal::RegistrationFailed: return QStringLiteral("the station could not be registered");
    }
    return QString();
}

QString DropText(ConnectionDrop reason)
{
    switch (reason) {
    case ConnectionDrop::HelloTimeout: return QStringLiteral("no hello in time");
    case ConnectionDrop::TooManyUnadmitted: return QStringLiteral("too many connections wait for their hello, this one the longest");
    case ConnectionDrop::InvalidFrameLength: return QStringLiteral("a frame announced a payload length out of bounds");
    case ConnectionDrop::FrameTimeout: return QStringLiteral("a frame was not completed in time");
    case ConnectionDrop::UnreadOutput: return QStringLiteral("it does not read what it is sent");
    }
    return QString();
}

// Informational lines carry no severity word under the pattern installLineFormat sets.
void Log(const QString &line)
{
    qInfo("%s", qUtf8Printable(line));
}

} // namespace

ServerLog::ServerLog(TServer &server, const Languages &languages, QObject *parent)
    : QObject(parent)
{
    connect(&server, &TServer::newClient, this, [](TClient *client) {
        // Stations loaded from the database connect later; a new one is registered by its hello.
        if (client->Connected())
            Log(QStringLiteral("%1 registered with GUID %2, connected from %3")
                    .arg(StationName(client), client->Item().Guid(), client->RemoteAddress()));
    });
    connect(&server, &TServer::clientConnect, this, [](TClient *client) {
        Log(QStringLiteral("%1 connected from %2").arg(StationName(client), client->RemoteAddress()));
    });
    connect(&server, &TServer::clientDisconnect, this, [](TClient *client) { Log(StationName(client) + QStringLiteral(" disconnected")); });
    connect(&server, &TServer::clientRemove, this, [](TClient *client) { Log(StationName(client) + QStringLiteral(" removed")); });
    connect(&server, &TServer::helloRefused, this, [](TkxConnectionItem *connection, HelloRefusal reason) {
        Log(QStringLiteral("hello of \"%1\" (%2) from %3 refused: %4")
                .arg(connection->reportedName(), connection->guid(), connection->remoteAddress(), RefusalText(reason)));
    });
    // FindClient gives null for a connection that no station owns, such as one dropped before its
    // hello; the line then says "without a station".
    connect(&server, &TServer::connectionDropped, this, [&server](TkxConnectionItem *connection, ConnectionDrop reason) {
        const TClient *client = server.FindClient(connection);
        Log(QStringLiteral("connection %1 from %2 dropped: %3")
                .arg(client ? StationName(client) : QStringLiteral("without a station"), connection->remoteAddress(), DropText(reason)));
    });
    // A warning, so the line takes the "warning: " prefix of installLineFormat.
    connect(&server, &TServer::acceptPaused, this, [](const QString &reason) {
        qWarning("not accepting connections for now: %s", qUtf8Printable(reason));
    });
    connect(&server, &TServer::newSession, this, [](TClient *client) {
        // A station with no session yields no line.
        if (const TSession *session = client->Session())
            Log(StationName(client) + QStringLiteral(": ") +
                ServerLogLines::SessionStarted(session->Item().SessionType(), session->AccountName(), session->Restored()));
    });
    connect(&server, &TServer::sessionEnd, this, [&server](TClient *client, const SessionSummary &summary) {
        Log(StationName(client) + QStringLiteral(": ") + ServerLogLines::SessionEnded(summary, server.Settings()));
    });
    connect(&server, &TServer::newBooking, this, [&server](TClient *client, const Booking &booking) {
        Log(StationName(client) + QStringLiteral(": ") + ServerLogLines::Booked(booking, server.Settings()));
    });
    connect(&server, &TServer::logOutBillableSession, this, [](TClient *client) {
        Log(StationName(client) + QStringLiteral(": session logged out, waiting for payment at the console"));
    });
    connect(&server, &TServer::requestRefused, this, [&languages](TClient *client, TLoginResult code, const QString &triedName) {
        // A code the language has no text for gives an empty string, and Refused then uses its
        // built-in meaning.
        const QString languageText = LoginResultText(languages, int(code)).value_or(QString());
        Log(StationName(client) + QStringLiteral(": ") + ServerLogLines::Refused(code, languageText, triedName));
    });
    connect(&server, &TServer::inputRefused, this, [](TClient *client, const QString &what) {
        Log(QStringLiteral("%1: refused %2; nothing booked").arg(StationName(client), what));
    });
    connect(&server, &TServer::billClient, this, [](TClient *client, TSales *, const TSaleList &lines, TBillType billType) {
        // The bill type is written as its integer value; the sales object itself does not appear
        // in the line.
        Log(QStringLiteral("%1: bill of type %2 with %3 lines requested; no cash desk here, the bill stays open for the console")
                .arg(StationName(client))
                .arg(int(billType))
                .arg(lines.size()));
    });
    connect(&server, &TServer::newOrder, this, [](TClient *client) { Log(StationName(client) + QStringLiteral(": new order")); });
    // This signal carries no station, so the line names none.
    connect(&server, &TServer::orderChange, this, [] { Log(QStringLiteral("orders billed")); });
    connect(&server, &TServer::newServerMessage, this, [](TClient *client, const TMessageRec &message) {
        // simplified turns line breaks and runs of blanks into single blanks, so a message takes
        // one log line.
        Log(QStringLiteral("%1 writes to the operator: %2").arg(StationName(client), message.Text.text().simplified()));
    });
}

void ServerLog::installLineFormat()
{
    // Each line starts with the time to the millisecond; qWarning lines add "warning: ", qCritical
    // lines "error: ", and other lines go straight to the text.
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{if-warning}warning: %{endif}%{if-critical}error: %{endif}%{message}"));
}
