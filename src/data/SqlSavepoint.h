#pragma once

#include <string>

namespace SQLite {
class Database;
}

// A transaction that nests: opened on construction, kept by release() (made durable when it is the
// outermost, folded into the enclosing one otherwise), undone by the destructor when release() was
// not reached. Unlike BEGIN it works whether or not a transaction is already open.
class SqlSavepoint final
{
public:
    // Throws SQLite::Exception when the savepoint cannot be opened.
    SqlSavepoint(SQLite::Database &database, std::string name);
    ~SqlSavepoint();
    SqlSavepoint(const SqlSavepoint &) = delete;
    SqlSavepoint &operator=(const SqlSavepoint &) = delete;

    // Throws SQLite::Exception when the commit fails; the destructor then undoes the savepoint.
    void release();

    // Undoes the open savepoint of that name and closes it; nothing when SQLite already undid the
    // whole transaction itself (as it may after a full disk or an I/O error).
    static void undo(SQLite::Database &database, const std::string &name);

private:
    SQLite::Database &m_database;
    std::string m_name;
    bool m_released = false;
};
