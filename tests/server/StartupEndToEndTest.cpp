// The real quillon-server at start: what it refuses to start on, what it says, and that a refused
// start leaves the data directory as it found it.

#include "data/Database.h"
#include "data/DataDirectory.h"
#include "ServerProcess.h"

#include "common/FileDamage.h"
#include "common/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

class StartupEndToEnd : public ::testing::Test
{
protected:
    // The data directory sits two levels below the temporary root, at "new/quillon". Neither level
    // exists until a case or the server makes it, so a test can see whether a start left behind a
    // folder it created.
    QString dataDirectory() const { return root.filePath(QStringLiteral("new/quillon")); }
    // The database path is asked of DataDirectory rather than built here, so the tests follow
    // wherever it places the file.
    QString databaseFile() const { return DataDirectory(dataDirectory()).databaseFile(); }

    // A data directory as a server leaves it, with some accounts in its database.
    void makeServedDirectory() const
    {
        // A failed ASSERT here returns only from this helper, not from the calling test, so a case
        // built on it goes on and fails at its own checks.
        ASSERT_TRUE(DataDirectory(dataDirectory()).prepare(QStringLiteral("admin"), QLocale::c()).ok());
        // The recursive query inserts 3000 accounts, "user1" to "user3000", with credit i * 10000.
        // This makes the database file span many pages, so OverwriteMiddlePages has middle pages
        // to damage.
        Database::open(databaseFile())
            ->connection()
            .exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                  "INSERT INTO UserAccounts (UserName, Credit) SELECT 'user' || i, i * 10000 FROM n");
    }

    // QTemporaryDir deletes itself and everything under it when the fixture is destroyed, so each
    // test starts from an empty root.
    QTemporaryDir root;
};

// Each case builds a state under the root and runs the server expecting a refusal. It then checks
// the exit code, a substring of the log, that "new" exists exactly as before, and that the
// database bytes are unchanged.
TEST_F(StartupEndToEnd, ARefusedStartSaysWhyAndLeavesTheDirectoryAsItWas)
{
    // The listener stays open for the whole test, so its port is still taken when the "a port in
    // use" case runs.
    QTcpServer portInUse;
    ASSERT_TRUE(portInUse.listen(QHostAddress::LocalHost));
    const QString busyPort = QString::number(portInUse.serverPort());
    struct Case
    {
        const char *name;
        std::function<void()> make;
        QStringList arguments;
        // In these cases, argument errors exit with 2 and refusals of the directory, database or
        // port exit with 1.
        int exitCode;
        // The message is matched as a substring. Messages ending in ": " leave out the reason text
        // that follows them in the log.
        QString message;
    };
    // All cases share one root. The loop deletes "new" after each case, so the next case starts
    // from a root with nothing in it.
    const Case cases[] = {
        {"damaged in its middle",
         [this] {
             makeServedDirectory();
             OverwriteMiddlePages(databaseFile(), 3);
         },
         {}, 1, QStringLiteral("the database %1 is refused and left as it is: it is damaged: ").arg(databaseFile())},
        {"read-only",
         [this] {
             makeServedDirectory();
             // Only the owner's read bit is left set, so the server cannot write the file.
             QFile::setPermissions(databaseFile(), QFileDevice::ReadOwner);
         },
         {}, 1, QStringLiteral("the database %1 is refused and left as it is: the file is read-only").arg(databaseFile())},
        {"half made but holding data",
         [this] {
             ASSERT_TRUE(QDir().mkpath(dataDirectory()));
             // The insert succeeds only if the opened file already has a UserAccounts table. The
             // database thus holds data but lacks the rows listed in the expected message.
             Database::open(databaseFile())->connection().exec("INSERT INTO UserAccounts (UserName) VALUES ('anna')");
         },
         {}, 1, QStringLiteral("it lacks the Setting row, tariff 1, profile 1, employee 1 but holds data, so it is not made anew")},
        {"a stray argument", [] {}, {QStringLiteral("start")}, 2, QStringLiteral("unexpected argument \"start\"")},
        {"seconds that are no number", [] {}, {QStringLiteral("--hello-timeout"), QStringLiteral("abc")}, 2,
         QStringLiteral("--hello-timeout: \"abc\" is not a number of seconds")},
        {"no port", [] {}, {QStringLiteral("--port"), QStringLiteral("70000")}, 2,
         QStringLiteral("--port: \"70000\" is not a port number")},
        {"no address", [] {}, {QStringLiteral("--listen"), QStringLiteral("nowhere")}, 2,
         QStringLiteral("--listen: \"nowhere\" is not an IP address")},
        {"a port in use", [] {}, {QStringLiteral("--port"), busyPort}, 1,
         QStringLiteral("cannot listen on port %1 at 127.0.0.1: ").arg(busyPort)},
        {"a file where a folder belongs",
         [this] {
             // An empty file named "new" takes the place of the parent folder, so creating
             // "new/quillon" fails with "not a directory".
             QFile file(root.filePath(QStringLiteral("new")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         {}, 1, QStringLiteral("cannot create the folder %1: not a directory").arg(dataDirectory())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // "new" is the topmost path a start could create, so checking it covers both folder
        // levels.
        const QFileInfo made(root.filePath(QStringLiteral("new")));
        const bool existed = made.exists();
        // The database bytes are read before the start and compared afterwards, so any write by
        // the refused server shows up as a difference.
        const QByteArray data = FileBytes(databaseFile());

        ServerProcess server(dataDirectory());
        EXPECT_EQ(server.startRefused(c.arguments), c.exitCode);
        EXPECT_TRUE(QString::fromUtf8(server.log()).contains(c.message)) << server.log().toStdString();
        // When "new" did not exist before the start, the refused server must have removed whatever
        // it created.
        EXPECT_EQ(QFileInfo::exists(made.filePath()), existed) << "a refused start removes what it made";
        EXPECT_TRUE(FileBytes(databaseFile()) == data) << "a refused start writes nothing to the database";

        // Both removals run because "new" is a file in one case and a folder in the others. Each
        // call affects only its own kind of entry.
        QFile::remove(made.filePath());
        QDir(made.filePath()).removeRecursively();
    }
}

// A zero-byte database file is initialised as a new database rather than refused.
TEST_F(StartupEndToEnd, AnEmptyDatabaseFileIsMadeAnewAndTheStartNamesAddressAndDirectory)
{
    ASSERT_TRUE(QDir().mkpath(dataDirectory()));
    QFile empty(databaseFile());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    ServerProcess server(dataDirectory());
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    // The line names the chosen port and the directory. The trailing comma leaves room for
    // whatever the line says after them.
    EXPECT_TRUE(server.log().contains(QStringLiteral("serving stations on port %1 at 127.0.0.1, data in %2,")
                                          .arg(server.port())
                                          .arg(dataDirectory())
                                          .toUtf8()))
        << server.log().toStdString();
    // The database is read only after the server has stopped with exit code 0.
    ASSERT_EQ(server.stop(), 0);

    auto database = Database::open(databaseFile());
    // The database made anew has employee 1 named "Administrator" and exactly one Setting row.
    EXPECT_EQ(database->connection().execAndGet("SELECT UserName FROM Employees WHERE EmployeeID = 1").getString(), "Administrator");
    EXPECT_EQ(database->connection().execAndGet("SELECT count(*) FROM Setting").getInt(), 1);
}

TEST_F(StartupEndToEnd, ASecondServerOnTheDirectoryIsRefusedUntilTheFirstIsGoneHoweverItEnds)
{
    ServerProcess first(dataDirectory());
    ASSERT_TRUE(first.start()) << first.log().toStdString();

    ServerProcess second(dataDirectory());
    // With no arguments, the second server finds the directory in use and exits with 1. Its log
    // names the pid of the first.
    EXPECT_EQ(second.startRefused(), 1);
    EXPECT_TRUE(QString::fromUtf8(second.log())
                    .contains(QStringLiteral("the data directory %1 is served by quillon-server (pid %2) already").arg(dataDirectory()).arg(first.processId())))
        << second.log().toStdString();

    // A crashed server leaves no lock behind.
    first.kill();
    // The first server was killed, not stopped, yet the third still starts. So the lock of a dead
    // process does not block a new start.
    ServerProcess third(dataDirectory());
    ASSERT_TRUE(third.start()) << third.log().toStdString();
    EXPECT_EQ(third.stop(), 0);
}

} // namespace
