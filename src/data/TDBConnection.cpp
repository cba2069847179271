/*
 * Opens and closes the held database, using an in-memory one for MemoryPath and signalling after
 * each change.
 */
#include "data/TDBConnection.h"

#include "data/Database.h"

TDBConnection::TDBConnection(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
{
}

TDBConnection::~TDBConnection() = default;

void TDBConnection::setConnected(bool value)
{
    if (value == Connected())
        return;
    if (value) {
        // A throwing open assigns nothing and emits nothing, so the connection stays closed.
        m_database = m_filePath == MemoryPath() ? Database::openInMemory() : Database::open(m_filePath);
        emit afterConnect();
    } else {
        m_database.reset();
        emit afterDisconnect();
    }
}
