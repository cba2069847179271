#pragma once

#include "link/ConnectionLimits.h"
#include "server/TServer.h"

#include <QHostAddress>
#include <QString>

#include <functional>
#include <optional>

// What a running server is built from (ServerRuntime), as both programs take it.
struct ServerOptions
{
    QString dataDirectory; // absolute
    // Used only when the directory is made anew; a fresh directory without one is refused.
    QString administratorPassword;
    // Asked for the password instead when the directory holds no database yet and
    // administratorPassword is empty, once the directory is locked: the password chosen, or nothing
    // (an empty one counts as nothing) when the operator gave none, which ends the start.
    std::function<std::optional<QString>()> askAdministratorPassword;
    // Called once the directory is this process's and the password (if asked) given, before the
    // database is opened: the start proper, which the console covers with its splash window.
    std::function<void()> onOpening;
    // Whether the station server listens from the start (the headless server), or waits for
    // ServerRuntime::activateServer (the console, at the first employee login).
    bool serveAtStart = true;
    quint16 port = TServer::DefaultPort; // 0 lets the system choose
    QHostAddress listenAddress = QHostAddress::Any;
    // The address as the operator wrote it, for the log: the system's form may differ
    // (::ffff:127.0.0.1).
    QString listenText = QStringLiteral("every address");
    bool announce = true;
    // maxConnections is lowered further to what the process's open-file limit allows.
    ConnectionLimits limits;
};
