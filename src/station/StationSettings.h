#pragma once

#include "link/MessageRecords.h"

#include <QString>

#include <optional>

// How the station simulator connects and behaves.
struct StationSettings
{
    static constexpr quint16 DefaultPort = 7469;

    QString host = QStringLiteral("127.0.0.1");
    quint16 port = DefaultPort;
    QString name; // the station's computer name, without a ticket station's password
    THelloRec hello;
    bool quiet = false; // print only what the commands ask for
    bool showConfiguration = false; // print every configuration document whole, not just its summary
    // Typed commands: a bad command or a wait that times out is reported and the station goes on,
    // and a lost connection is made again. A script ends on them instead, and is read and checked
    // whole before the station connects.
    bool interactive = false;
    int keepAliveIntervalMs = 1000;
    int reconnectDelayMs = 3000;
};

// "HOST:PORT", "HOST" (the default port) or "[IPv6]:PORT"; nothing when the text is none of them.
struct ServerAddress
{
    QString host;
    quint16 port = StationSettings::DefaultPort;
};
std::optional<ServerAddress> ParseServerAddress(QStringView text);

// The first message of a connection. A ticket station appends "§(pwd)" and its access password to
// its name; the whole must fit the record, since a cut password would fail at the server without a
// word. Nothing and *error when it does not fit.
std::optional<THelloRec> MakeStationHello(const QString &name, const QString &guid, const std::optional<QString> &kioskPassword,
                                          QString *error);
