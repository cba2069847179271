/*
 * Opens the directory's database file, waiting out the server's locks and registering the server's
 * SQL functions.
 */
#include "ServerDatabase.h"

#include "data/DataDirectory.h"
#include "data/SqlFunctions.h"
#include "TestStation.h"

ServerDatabase::ServerDatabase(const QString &dataDirectory, int mode)
    : m_database(DataDirectory(dataDirectory).databaseFile().toStdString(), mode)
{
    m_database.setBusyTimeout(TestStation::TimeoutMs);
    RegisterSqlFunctions(m_database.getHandle());
}
