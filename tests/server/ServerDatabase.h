#pragma once

#include "common/Sql.h"

#include <QString>

#include <SQLiteCpp/Database.h>

// The database of a server's data directory, opened beside the server as an operator or an auditor
// reaches it: it waits out the server's writes and knows the SQL functions the server registers.
class ServerDatabase final : public SqlAccess
{
public:
    explicit ServerDatabase(const QString &dataDirectory, int mode = SQLite::OPEN_READONLY);

    SQLite::Database &db() override { return m_database; }

private:
    SQLite::Database m_database;
};
