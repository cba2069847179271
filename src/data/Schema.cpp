/*
 * Upgrades a database by running the SQL migration files embedded as Qt resources, and records
 * progress in the file's user_version. The schema version is the number of migration files, so a
 * database at version v has had the first v files applied. The file at index v, in name order,
 * moves it from v to v + 1.
 */
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <stdexcept>
#include <string>

namespace {

// Each file moves the schema from one version to the next, in the order of their numbers. Append
// only: a migration that shipped is never changed.
const QStringList &migrationFiles()
{
    // Built once, on the first call, and then reused for the life of the process.
    static const QStringList files = [] {
        // Sorted by file name, so the names must sort in the order the migrations apply.
        QStringList names = QDir(QStringLiteral(":/quillon/migrations")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (QString &name : names)
            name.prepend(QStringLiteral(":/quillon/migrations/"));
        return names;
    }();
    return files;
}

std::string readMigration(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing migration " + path.toStdString());
    return file.readAll().toStdString();
}

} // namespace

namespace Schema {

int CurrentVersion()
{
    return int(migrationFiles().size());
}

int VersionOf(SQLite::Database &database)
{
    return database.execAndGet("PRAGMA user_version").getInt();
}

std::string VersionProblem(int version)
{
    // Any version up to the current one can be upgraded: with 5 files, version 7 is refused and
    // version 3 is accepted.
    if (version <= CurrentVersion())
        return {};
    return "written by a newer version of Quillon (schema " + std::to_string(version) + ", this program knows "
        + std::to_string(CurrentVersion()) + ")";
}

void Upgrade(SQLite::Database &database)
{
    const int version = VersionOf(database);
    if (const std::string problem = VersionProblem(version); !problem.empty())
        throw std::runtime_error("the database was " + problem);
    // From version 2 with 5 files, this runs the files at indexes 2, 3 and 4 and sets user_version
    // to 3, 4 and 5.
    for (int next = version; next < CurrentVersion(); ++next) {
        // Each migration and its version bump share one transaction. A failing statement throws
        // before commit, so both are rolled back and the file stays at the last version that
        // completed.
        SQLite::Transaction transaction(database);
        database.exec(readMigration(migrationFiles().at(next)));
        database.exec("PRAGMA user_version = " + std::to_string(next + 1));
        transaction.commit();
    }
}

} // namespace Schema
