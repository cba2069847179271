#pragma once

#include "data/DataChanges.h"

#include <QString>

#include <memory>

class WalCheckpointer;
class WrittenRows;

namespace SQLite {
class Database;
}

// The one connection to the database file, set up as the system needs it: the schema upgraded to
// the program's version, write-ahead logging with full synchronisation (a stored receipt survives a
// crash or a power cut) whose log is copied back into the file off the event loop
// (WalCheckpointer), and the collation and functions of SqlFunctions.h.
class Database final
{
public:
    // Opens the file, creating it owner-only (mode 0600) when it does not exist. Throws
    // std::exception with a readable message when the file cannot be opened or upgraded.
    static std::unique_ptr<Database> open(const QString &filePath);
    // A private database in memory, for tests.
    static std::unique_ptr<Database> openInMemory();

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    SQLite::Database &connection() { return *m_connection; }
    // What this connection last wrote into the rows it writes again and again.
    WrittenRows &writtenRows() { return *m_writtenRows; }
    // The rows changed since the connection's last commit or rollback, as far as they are known:
    // a transaction that is undone in part is not reported row by row, and whoever undoes a whole
    // one through a savepoint clears them.
    DataChanges &uncommittedChanges() { return m_uncommittedChanges; }
    QString filePath() const { return m_filePath; }

private:
    Database(std::unique_ptr<SQLite::Database> connection, const QString &filePath);
    static std::unique_ptr<Database> prepare(std::unique_ptr<SQLite::Database> connection, const QString &filePath);

    std::unique_ptr<SQLite::Database> m_connection;
    DataChanges m_uncommittedChanges;
    // Both stop before the connection closes.
    std::unique_ptr<WalCheckpointer> m_checkpointer;
    std::unique_ptr<WrittenRows> m_writtenRows;
    QString m_filePath;
};
