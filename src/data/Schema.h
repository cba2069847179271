#pragma once

#include <string>

namespace SQLite {
class Database;
}

// The database's tables, built and upgraded by numbered migrations. The number of the last one
// applied is kept in the file (PRAGMA user_version); opening a file upgrades it in place, each
// migration in its own transaction, and never touches the rows already there.
namespace Schema {

// The schema version this program writes.
int CurrentVersion();
// The version of an open database: 0 for an empty file.
int VersionOf(SQLite::Database &database);
// Why a file of this version cannot be used ("written by a newer version ..."), empty when it can.
std::string VersionProblem(int version);
// Applies every migration the file lacks. A file newer than the program is refused
// (std::runtime_error): writing to it could lose what the newer program keeps.
void Upgrade(SQLite::Database &database);

} // namespace Schema
