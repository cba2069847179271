/*
 * Tests TdmModule on an in-memory connection: the pick lists of stations, code groups and
 * employees it reads from their tables, how it fills in the warning sound settings, and its
 * currency formats. The fixture marks the connection as connected before any test body runs. It
 * reads Setting columns back with plain SQL, so each check sees what the module stored.
 */
#include "data/Database.h"
#include "data/TDBConnection.h"
#include "data/TdmModule.h"

#include "common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

namespace {

class DataModule : public ::testing::Test
{
protected:
    // Every test relies on the module's connection counting as connected from the start.
    DataModule() { module.DBConnection().setConnected(true); }
    SQLite::Database &db() { return module.DBConnection().database()->connection(); }
    // Returns the named column of the Setting row as text.
    QString settingText(const char *column) { return QString::fromStdString(db().execAndGet(std::string("SELECT ") + column + " FROM Setting").getString()); }

    TdmModule module{TDBConnection::MemoryPath()};
    const QString all = QStringLiteral("(alle)");
};

TEST_F(DataModule, PickListsStartWithTheEntryForAllAndLeaveTicketStationsOut)
{
    // The client ids follow insert order: 1, 2, 3. Only 'Kiosk', of type 1, is missing from the
    // expected station list.
    db().exec("INSERT INTO Clients (ClientName, ClientType) VALUES ('PC 1', 0), ('Kiosk', 1), ('Laptop', 3)");
    db().exec("INSERT INTO CodeGrps (CodeGrpName) VALUES ('Ticket Stations')");
    QStringList names{QStringLiteral("stale")};
    QStringList ids;
    // The "stale" entry must be gone afterwards, so the lists are refilled, not appended to. The
    // "all" entry comes first with an empty id.
    module.FillStationList(names, ids, all);
    EXPECT_EQ(names, (QStringList{all, QStringLiteral("PC 1"), QStringLiteral("Laptop")}));
    EXPECT_EQ(ids, (QStringList{QString(), QStringLiteral("1"), QStringLiteral("3")}));

    // Unlike the station list, the code group list has no "all" entry.
    module.FillCodeGroupNames(names, ids);
    EXPECT_EQ(names, QStringList{QStringLiteral("Ticket Stations")});
    EXPECT_EQ(ids, QStringList{QStringLiteral("1")});
    // No employees were inserted, so only the "all" entry remains.
    module.FillEmployeeList(names, ids, all);
    EXPECT_EQ(names, QStringList{all});
}

TEST_F(DataModule, WarningSoundsDefaultToTheShippedFilesWhereTheStoredOneIsMissing)
{
    QTemporaryDir dir;
    const QString ownSound = dir.filePath(QStringLiteral("own.wav"));
    QFile(ownSound).open(QIODevice::WriteOnly);
    SQLite::Statement insert(db(), "INSERT INTO Setting (OrderWarningFile, MessageWarningFile, EndOfBillableSessionWarningFile) VALUES (?, '', ?)");
    // The stored path has spaces around a file that exists. It must come back unchanged, spaces
    // included, so an existing file is kept exactly as written.
    insert.bind(1, (u' ' + ownSound + u' ').toStdString());
    insert.bind(2, dir.filePath(QStringLiteral("gone.wav")).toStdString());
    insert.exec();

    const QString audio = dir.filePath(QStringLiteral("Audio"));
    module.EnsureWarningSounds(audio);
    EXPECT_EQ(settingText("OrderWarningFile"), u' ' + ownSound + u' ');
    EXPECT_EQ(settingText("MessageWarningFile"), QDir(audio).filePath(QStringLiteral("Message.wav")));
    EXPECT_EQ(settingText("EndOfBillableSessionWarningFile"), QDir(audio).filePath(QStringLiteral("SessionEnd.wav")));
    // LowInventoryWarningFile, left unset by the insert, still reads as empty after the call.
    EXPECT_EQ(settingText("LowInventoryWarningFile"), QString());
}

TEST_F(DataModule, CurrencyFormatIsTheActiveServersElsePlain)
{
    // With no server format, the plain two-decimal format applies. The display form adds a
    // thousands separator and a negative section, in the server's format or in the plain one.
    EXPECT_EQ(module.CurrencyFormat(), QStringLiteral("0.00"));
    module.setServerCurrencyFormat(QStringLiteral("0.00 €"));
    EXPECT_EQ(module.CurrencyDisplayFormat(), QStringLiteral(",0.00 €;-,0.00 €"));
    module.setServerCurrencyFormat(std::nullopt);
    EXPECT_EQ(module.CurrencyDisplayFormat(), QStringLiteral(",0.00;-,0.00"));
}

} // namespace
