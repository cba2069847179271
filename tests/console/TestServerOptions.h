#pragma once

#include "console/ServerOptions.h"

// A server for a test: on loopback, on a port the system chooses, without announcement, with an
// administrator's password for a fresh directory.
inline ServerOptions TestServerOptions(const QString &dataDirectory)
{
    ServerOptions options;
    options.dataDirectory = dataDirectory;
    options.administratorPassword = QStringLiteral("admin");
    options.port = 0;
    options.listenAddress = QHostAddress::LocalHost;
    options.listenText = QStringLiteral("127.0.0.1");
    options.announce = false;
    return options;
}
