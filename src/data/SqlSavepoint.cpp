#include "data/SqlSavepoint.h"

#include <SQLiteCpp/Database.h>

#include <exception>
#include <utility>

SqlSavepoint::SqlSavepoint(SQLite::Database &database, std::string name)
    : m_database(database)
    , m_name(std::move(name))
{
    m_database.exec("SAVEPOINT " + m_name);
}

SqlSavepoint::~SqlSavepoint()
{
    if (!m_released)
        undo(m_database, m_name);
}

void SqlSavepoint::release()
{
    m_database.exec("RELEASE " + m_name);
    m_released = true;
}

void SqlSavepoint::undo(SQLite::Database &database, const std::string &name)
{
    try {
        // ROLLBACK TO leaves the savepoint open; RELEASE closes it (and the transaction it began).
        database.exec("ROLLBACK TO " + name);
        database.exec("RELEASE " + name);
    } catch (const std::exception &) {
        // No such savepoint: SQLite has rolled the transaction back already.
    }
}
