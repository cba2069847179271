/*
 * Serves the windows' shared lookups: pick lists read from the database, money formats built from
 * the active server's pattern, and repair of the shipped warning-sound paths in the Setting row.
 * Database steps return early while the connection is closed.
 */
#include "data/TdmModule.h"

#include "data/Database.h"
#include "data/Sql.h"
#include "data/TDBConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <exception>
#include <string>

namespace {

// Pairs a Setting column with the file name, under the audio folder, that it falls back to.
struct WarningSound
{
    const char *column;
    const char *shippedFile;
};
// The low-inventory sound has no shipped file and stays as the operator set it.
constexpr WarningSound ShippedSounds[] = {
    {"OrderWarningFile", "Order.wav"},
    {"MessageWarningFile", "Message.wav"},
    {"EndOfBillableSessionWarningFile", "SessionEnd.wav"},
};

} // namespace

// The connection gets the module as its Qt parent, so the module deletes it.
TdmModule::TdmModule(const QString &databaseFilePath, QObject *parent)
    : QObject(parent)
    , m_connection(new TDBConnection(databaseFilePath, this))
{
}

TdmModule::TdmModule(TDBConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(&connection)
{
}

void TdmModule::FillEmployeeList(QStringList &names, QStringList &ids, const QString &allText)
{
    FillList("SELECT UserName, EmployeeID FROM Employees ORDER BY EmployeeID", names, ids, &allText);
}

void TdmModule::FillStationList(QStringList &names, QStringList &ids, const QString &allText)
{
    // IS NOT 1 keeps rows whose ClientType is NULL, which != 1 would drop.
    FillList("SELECT ClientName, ClientID FROM Clients WHERE ClientType IS NOT 1 ORDER BY ClientID", names, ids, &allText);
}

void TdmModule::FillCodeGroupList(QStringList &names, QStringList &ids, const QString &allText)
{
    FillList("SELECT CodeGrpName, CodeGrpID FROM CodeGrps ORDER BY CodeGrpID", names, ids, &allText);
}

void TdmModule::FillCodeGroupNames(QStringList &names, QStringList &ids)
{
    FillList("SELECT CodeGrpName, CodeGrpID FROM CodeGrps ORDER BY CodeGrpID", names, ids, nullptr);
}

void TdmModule::FillList(const char *sql, QStringList &names, QStringList &ids, const QString *allText)
{
    names.clear();
    ids.clear();
    // The all entry is added before the connection check, so a closed database still yields it
    // alone.
    if (allText) {
        names.append(*allText);
        ids.append(QString());
    }
    if (!m_connection->Connected())
        return;
    // Column 0 becomes the shown name, and column 1 the id in decimal, for example 7 as "7".
    Sql::forEachRow(m_connection->database()->connection(), sql, {}, [&](const SQLite::Statement &row) {
        names.append(Sql::text(row.getColumn(0)));
        ids.append(QString::number(Sql::integer(row.getColumn(1))));
    });
}

QString TdmModule::CurrencyFormat() const
{
    return m_serverCurrencyFormat.value_or(QStringLiteral("0.00"));
}

QString TdmModule::CurrencyDisplayFormat() const
{
    return GroupedFormat(CurrencyFormat());
}

QString TdmModule::GroupedFormat(const QString &currencyFormat)
{
    // With "0.00" this gives ",0.00;-,0.00": a positive section and a negative one, both grouped.
    return QStringLiteral(",%1;-,%1").arg(currencyFormat);
}

void TdmModule::EnsureWarningSounds(const QString &audioFolder)
{
    if (!m_connection->Connected())
        return;
    try {
        SQLite::Database &database = m_connection->database()->connection();
        for (const WarningSound &sound : ShippedSounds) {
            // A bound parameter cannot name a column, so the column is spliced in; only the
            // lowest-rowid Setting row is touched.
            const std::string select = std::string("SELECT rowid, ") + sound.column + " FROM Setting ORDER BY rowid LIMIT 1";
            const std::string update = std::string("UPDATE Setting SET ") + sound.column + " = ? WHERE rowid = ?";
            Sql::firstRow(database, select.c_str(), {}, [&](const SQLite::Statement &row) {
                // A path that is empty after trimming, or names a folder or a missing file, is
                // replaced, for example by audioFolder/Order.wav.
                if (!QFileInfo(Sql::text(row.getColumn(1)).trimmed()).isFile())
                    Sql::exec(database, update.c_str(), {QDir(audioFolder).filePath(QString::fromLatin1(sound.shippedFile)), Sql::integer(row.getColumn(0))});
            });
        }
    } catch (const std::exception &error) {
        // The first failure ends the loop, so the sounds after it keep their stored paths.
        qWarning() << "The warning sounds could not be set:" << error.what();
    }
}
