#pragma once

#include "link/ConnectionLimits.h"
#include "server/TServer.h"

#include <QHostAddress>
#include <QString>

// What a running server is built from (ServerRuntime), as both programs take it.
struct ServerOptions
{
    QString dataDirectory; // absolute
    // Used only when the directory is made anew; a fresh directory without one is refused.
    QString administratorPassword;
    quint16 port = TServer::DefaultPort; // 0 lets the system choose
    QHostAddress listenAddress = QHostAddress::Any;
    // The address as the operator wrote it, for the log: the system's form may differ
    // (::ffff:127.0.0.1).
    QString listenText = QStringLiteral("every address");
    bool announce = true;
    // maxConnections is lowered further to what the process's open-file limit allows.
    ConnectionLimits limits;
};
