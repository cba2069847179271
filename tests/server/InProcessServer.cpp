/*
 * Prepares the temporary data directory, hands its database and profile folder to the data set,
 * then activates the server on loopback with a system-chosen port, no announcing and a one-day
 * tick interval.
 */
#include "InProcessServer.h"

#include <QHostAddress>
#include <QLocale>

bool InProcessServer::start()
{
    if (!directory.isValid())
        return false;
    const DataDirectory data(directory.path());
    if (!data.prepare(QStringLiteral("admin"), QLocale::c()).ok())
        return false;
    connection = std::make_unique<TDBConnection>(data.databaseFile());
    dataSet.setDBConnection(connection.get());
    dataSet.setProfileFolder(data.profileFolder());
    dataSet.setActive(true);
    dataSet.setAdminId(1);
    server.setListenAddress(QHostAddress::LocalHost);
    server.setPort(0);
    server.setAnnounce(false);
    server.setInterval(24 * 3600 * 1000);
    server.setDataSet(&dataSet);
    return server.setActive(true);
}
