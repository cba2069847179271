#include "data/DatabaseCheck.h"

#include "data/Schema.h"
#include "data/SqlFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rows a database cannot be served without: the settings, and the tariff, the profile and the
// employee that nothing may delete.
struct DefaultRow
{
    const char *table;
    const char *exists;
    const char *name;
};
constexpr DefaultRow DefaultRows[] = {
    {"Setting", "SELECT EXISTS (SELECT 1 FROM Setting)", "the Setting row"},
    {"SessionPricing", "SELECT EXISTS (SELECT 1 FROM SessionPricing WHERE PricingID = 1)", "tariff 1"},
    {"ProfileGrps", "SELECT EXISTS (SELECT 1 FROM ProfileGrps WHERE ProfileID = 1)", "profile 1"},
    {"Employees", "SELECT EXISTS (SELECT 1 FROM Employees WHERE EmployeeID = 1)", "employee 1"},
};

bool hasTable(SQLite::Database &database, const char *table)
{
    SQLite::Statement query(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, table);
    return query.executeStep();
}

QStringList missingDefaultRows(SQLite::Database &database)
{
    QStringList missing;
    for (const DefaultRow &row : DefaultRows) {
        if (!hasTable(database, row.table) || database.execAndGet(row.exists).getInt() == 0)
            missing.append(QString::fromLatin1(row.name));
    }
    return missing;
}

// Whether any table or index holds a row; the engine's own bookkeeping (sqlite_sequence keeps
// counters of deleted rows) is no data.
bool holdsData(SQLite::Database &database)
{
    return database.execAndGet("SELECT EXISTS (SELECT 1 FROM dbstat WHERE ncell > 0 AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\')").getInt() != 0;
}

constexpr char ReadOnly[] = "the file is read-only";

DatabaseCheck refused(const QString &problem)
{
    return {DatabaseCheck::Verdict::Refused, problem};
}

// Whether the file may be written. An owner who took every write permission away has said no,
// also to a process that the system would let write anyway (root).
bool writable(const QByteArray &path, const struct stat &info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.constData(), W_OK) == 0;
}

} // namespace

DatabaseCheck DatabaseCheck::ofFile(const QString &filePath)
{
    const QByteArray path = QFile::encodeName(filePath);
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0) {
        if (errno == ENOENT)
            return {Verdict::New, {}};
        return refused(QStringLiteral("it cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!S_ISREG(info.st_mode))
        return refused(QStringLiteral("it is not a file"));
    if (!writable(path, info))
        return refused(QString::fromLatin1(ReadOnly));
    if (info.st_size == 0)
        return {Verdict::New, {}};
    try {
        // Closing the last connection copies the write-ahead log into the file. A log that holds
        // something (a crash left it) stays as it is, so that a refused file keeps its bytes; an
        // empty one goes as it came.
        const bool logHoldsFrames = QFileInfo(filePath + QStringLiteral("-wal")).size() > 0;
        SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE);
        if (logHoldsFrames)
            sqlite3_db_config(database.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        database.setBusyTimeout(5000);
        // Indexes of text columns are ordered by the program's collation.
        RegisterSqlFunctions(database.getHandle());

        const QString damage = QString::fromStdString(database.execAndGet("PRAGMA quick_check(1)").getString());
        if (damage != QLatin1String("ok")) {
            // Without the engine's heading ("*** in database main ***") that names no file.
            const QString finding = damage.section(u'\n', damage.startsWith(QLatin1String("***")) ? 1 : 0);
            return refused(QStringLiteral("it is damaged: %1").arg(finding.simplified()));
        }
        if (const std::string problem = Schema::VersionProblem(Schema::VersionOf(database)); !problem.empty())
            return refused(QStringLiteral("it was %1").arg(QString::fromStdString(problem)));
        if (const QStringList missing = missingDefaultRows(database); !missing.isEmpty()) {
            if (!holdsData(database))
                return {Verdict::New, {}};
            return refused(QStringLiteral("it lacks %1 but holds data, so it is not made anew").arg(missing.join(QStringLiteral(", "))));
        }
        // The engine opens a file it may not write read-only (a read-only file system, say).
        if (sqlite3_db_readonly(database.getHandle(), "main") == 1)
            return refused(QString::fromLatin1(ReadOnly));
        // Takes the write lock and lets it go: nothing reaches the file.
        database.exec("BEGIN IMMEDIATE");
        database.exec("ROLLBACK");
        return {Verdict::Usable, {}};
    } catch (const std::exception &error) {
        return refused(QStringLiteral("it cannot be used: %1").arg(QString::fromUtf8(error.what())));
    }
}
