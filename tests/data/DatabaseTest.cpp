/*
 * Tests what Database::open and openInMemory provide. A fresh file is owner-only, at the current
 * schema version, in WAL mode with full sync, and has every table, including the spellings named
 * below. Reopening keeps rows, and a file with a newer schema version is refused with an
 * exception. Receipt lookups go through an index, and names compare and sort without letter case,
 * with accents sorted beside their base letter. A last test runs WalCheckpointer both with its own
 * connection and without one, and checks that committed rows reach the main file.
 */
#include "data/Database.h"
#include "data/Schema.h"
#include "data/WalCheckpointer.h"

#include "common/QtPrinters.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QStringList columnsOf(SQLite::Database &db, const char *table)
{
    QStringList columns;
    SQLite::Statement query(db, std::string("PRAGMA table_info(") + table + ")");
    while (query.executeStep())
        columns.append(QString::fromStdString(query.getColumn(1).getString()));
    return columns;
}

TEST(Database, FreshFileHasEveryTableAndIsOwnerOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data"));
    auto db = Database::open(path);

    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Masking with 0777 keeps only the permission bits; 0600 is read and write for the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_EQ(Schema::VersionOf(db->connection()), Schema::CurrentVersion());
    EXPECT_EQ(db->connection().execAndGet("PRAGMA journal_mode").getString(), "wal");
    EXPECT_EQ(db->connection().execAndGet("PRAGMA synchronous").getInt(), 2); // FULL

    const char *tables[] = {"UserAccounts", "CodeAccounts", "CodeGrps", "Employees", "Clients", "Sessions",
                            "SessionHistory", "Receipts", "Transactions", "DebitSales", "Orders", "Products",
                            "ProductGrps", "Taxes", "FlatRates", "SessionPricing", "ProfileGrps", "Setting"};
    for (const char *table : tables)
        EXPECT_FALSE(columnsOf(db->connection(), table).isEmpty()) << table;
    // Spellings that other programs and stored files rely on.
    EXPECT_TRUE(columnsOf(db->connection(), "Employees").contains(QStringLiteral("FristName")));
    EXPECT_TRUE(columnsOf(db->connection(), "Sessions").contains(QStringLiteral("LogedOut")));
    EXPECT_TRUE(columnsOf(db->connection(), "UserAccounts").contains(QStringLiteral("Adress")));
}

TEST(Database, ReopeningKeepsEveryRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data"));
    // The first handle is a temporary that is destroyed at the end of this statement, before the
    // file is opened again.
    Database::open(path)->connection().exec("INSERT INTO Taxes (PercentVAT, TaxName) VALUES (19, 'VAT')");
    auto reopened = Database::open(path);
    EXPECT_EQ(reopened->connection().execAndGet("SELECT TaxName FROM Taxes WHERE PercentVAT = 19").getString(), "VAT");
}

TEST(Database, RefusesAFileWrittenByANewerProgram)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data"));
    Database::open(path)->connection().exec("PRAGMA user_version = 999");
    // A user_version above the current schema version makes open throw rather than use the file.
    EXPECT_THROW(Database::open(path), std::runtime_error);
}

TEST(Database, ReceiptsOfASessionOrAnAccountAreFoundWithoutReadingEveryReceipt)
{
    auto db = Database::openInMemory();
    const char *lookups[] = {
        "SELECT * FROM Receipts WHERE SessionID = 1",
        "SELECT * FROM Receipts WHERE AccountType = 1 AND AccountID = 1",
    };
    for (const char *lookup : lookups) {
        SQLite::Statement explained(db->connection(), std::string("EXPLAIN QUERY PLAN ") + lookup);
        ASSERT_TRUE(explained.executeStep());
        // Column 3 of EXPLAIN QUERY PLAN holds the plan's detail text, which names any index used.
        const std::string plan = explained.getColumn(3).getString();
        EXPECT_NE(plan.find("USING INDEX"), std::string::npos) << lookup << ": " << plan;
    }
}

TEST(Database, NamesCompareWithoutLetterCaseIncludingUmlauts)
{
    auto db = Database::openInMemory();
    SQLite::Database &c = db->connection();
    // Both 'jörg' and 'jorg' are stored, so each equality case below matching exactly one row
    // shows that ö and o stay distinct while letter case does not count.
    c.exec("INSERT INTO UserAccounts (UserName) VALUES ('jörg'), ('Anna'), ('ÉMILE'), ('jorg')");
    struct Case
    {
        const char *query;
        int matches;
    };
    const Case cases[] = {
        {"SELECT count(*) FROM UserAccounts WHERE UserName = 'JÖRG'", 1},
        {"SELECT count(*) FROM UserAccounts WHERE UserName = 'anna'", 1},
        {"SELECT count(*) FROM UserAccounts WHERE UserName = 'émile'", 1},
        {"SELECT count(*) FROM UserAccounts WHERE UserName = 'JORG'", 1},
        {"SELECT count(*) FROM UserAccounts WHERE UserName LIKE 'JÖ%'", 1},
        {"SELECT count(*) FROM UserAccounts WHERE UserName LIKE '_NNA'", 1},
        {"SELECT count(*) FROM UserAccounts WHERE UserName LIKE '%É%'", 1},
        {"SELECT count(*) FROM UserAccounts WHERE UserName LIKE 'a'", 0},
    };
    for (const Case &testCase : cases)
        EXPECT_EQ(c.execAndGet(testCase.query).getInt(), testCase.matches) << testCase.query;
    // Letter case is ignored in sorting, so ÉMILE sorts under E, and jorg comes before jörg.
    EXPECT_EQ(c.execAndGet("SELECT group_concat(UserName, ',') FROM (SELECT UserName FROM UserAccounts ORDER BY UserName)").getString(),
              "Anna,ÉMILE,jorg,jörg"); // accented letters sort beside their base letter
}

// Committed rows reach the database file itself, by the checkpointer's thread or, when it has no
// connection of its own, by the commits; the log does not grow without end either way.
TEST(WalCheckpointer, CopiesTheLogBackIntoTheFile)
{
    constexpr int PagesPerCheckpoint = 4;
    // With true the checkpointer gets the real file and its own thread; with false its path cannot
    // be opened, so checkpoints happen on the commits.
    for (const bool ownConnection : {true, false}) {
        QTemporaryDir dir;
        const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("Data"))).toStdString();
        SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("CREATE TABLE Blobs (Data BLOB)");
        const qint64 fileBefore = QFileInfo(QString::fromStdString(path)).size();
        // A folder cannot be opened as a database.
        const std::string checkpointerPath = ownConnection ? path : QFile::encodeName(dir.path()).toStdString();
        WalCheckpointer checkpointer(db.getHandle(), checkpointerPath, PagesPerCheckpoint);
        ASSERT_EQ(checkpointer.runsOnItsOwnThread(), ownConnection);

        for (int row = 0; row < 20; ++row)
            db.exec("INSERT INTO Blobs VALUES (randomblob(8000))");
        // Returns the number of checkpoints run on the checkpointer's thread, which must be zero
        // when it has no connection of its own.
        const int checkpointsOnTheThread = checkpointer.waitUntilIdle();

        EXPECT_EQ(checkpointsOnTheThread > 0, ownConnection);
        // What the log took on since it last started over, fewer pages than ask for a checkpoint,
        // may still wait in it.
        const qint64 mayWaitInTheLog = PagesPerCheckpoint * db.execAndGet("PRAGMA page_size").getInt64();
        // Twenty rows of 8000 bytes add 160000 bytes to the main file, less up to four pages that
        // may still sit in the log.
        EXPECT_GT(QFileInfo(QString::fromStdString(path)).size(), fileBefore + 20 * 8000 - mayWaitInTheLog) << ownConnection;
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Blobs").getInt(), 20);
    }
}

} // namespace
