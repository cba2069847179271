/*
 * Checks the verdict of DatabaseCheck::ofFile on files made in different states: New, Usable or
 * Refused, with a problem text that stays empty except on a refusal. It also checks that the check
 * leaves every byte of the file unchanged. Helpers create the schema through Database::open,
 * insert the four default rows, and fill a served database with 3000 accounts so that damage to
 * its middle pages hits real data.
 */
#include "data/Database.h"
#include "data/DatabaseCheck.h"

#include "common/FileDamage.h"
#include "common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The four rows that the refusal message lists as the Setting row, tariff 1, profile 1 and
// employee 1.
void insertDefaultRows(SQLite::Database &db)
{
    db.exec("INSERT INTO Setting (TaxID) VALUES (1)");
    db.exec("INSERT INTO SessionPricing (PricingID, Name) VALUES (1, 'Standard')");
    db.exec("INSERT INTO ProfileGrps (ProfileID, Name) VALUES (1, 'Standard')");
    db.exec("INSERT INTO Employees (EmployeeID, UserName) VALUES (1, 'Administrator')");
}

// A served database with a few thousand accounts: enough pages that its middle holds data.
void servedDatabase(const QString &path)
{
    auto database = Database::open(path);
    insertDefaultRows(database->connection());
    // The recursive CTE counts i from 1 to 3000, adding accounts user1 to user3000 with credit i *
    // 10000.
    database->connection().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                "INSERT INTO UserAccounts (UserName, Credit) SELECT 'user' || i, i * 10000 FROM n");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT in a void helper returns only from the helper; the test goes on and fails later, when
    // the file is checked.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(DatabaseCheck, TellsWhatAFileIsFitForAndWritesNothing)
{
    using enum DatabaseCheck::Verdict;
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> make;
        DatabaseCheck::Verdict verdict;
        const char *problem; // how the problem starts; none but for a refusal
    };
    // Tables whose rows were all deleted again still count as new, just like a missing, empty or
    // row-less file.
    const Case cases[] = {
        {"no file", [](const QString &) {}, New, ""},
        {"an empty file", [](const QString &path) { writeFile(path, {}); }, New, ""},
        {"the tables without a row", [](const QString &path) { Database::open(path); }, New, ""},
        {"rows deleted again",
         [](const QString &path) {
             auto database = Database::open(path);
             database->connection().exec("INSERT INTO UserAccounts (UserName) VALUES ('gone')");
             database->connection().exec("DELETE FROM UserAccounts");
         },
         New, ""},
        {"a served database", servedDatabase, Usable, ""},
        {"rows without the default rows",
         [](const QString &path) { Database::open(path)->connection().exec("INSERT INTO UserAccounts (UserName) VALUES ('anna')"); },
         Refused, "it lacks the Setting row, tariff 1, profile 1, employee 1 but holds data, so it is not made anew"},
        {"one default row missing",
         [](const QString &path) {
             servedDatabase(path);
             // With only the employees removed, the refusal names employee 1 alone.
             Database::open(path)->connection().exec("DELETE FROM Employees");
         },
         Refused, "it lacks employee 1 but holds data"},
        {"damaged in its middle",
         [](const QString &path) {
             servedDatabase(path);
             OverwriteMiddlePages(path, 3);
         },
         Refused, "it is damaged: "},
        {"a newer program's",
         [](const QString &path) {
             servedDatabase(path);
             // Sets the schema version above the current one, which the check reports as a newer
             // program's file.
             Database::open(path)->connection().exec("PRAGMA user_version = 999");
         },
         Refused, "it was written by a newer version of Quillon (schema 999, "},
        {"read-only",
         [](const QString &path) {
             servedDatabase(path);
             // Owner read permission only, so the file cannot be opened for writing.
             QFile::setPermissions(path, QFileDevice::ReadOwner);
         },
         Refused, "the file is read-only"},
        {"not a database", [](const QString &path) { writeFile(path, QByteArray(8192, 'x')); }, Refused, "it cannot be used: "},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data"));
        c.make(path);
        // The bytes are taken after the file is made, so any write by the check shows up in the
        // comparison below.
        const QByteArray before = FileBytes(path);

        const DatabaseCheck check = DatabaseCheck::ofFile(path);
        EXPECT_EQ(check.verdict, c.verdict) << c.name << ": " << qPrintable(check.problem);
        const QString problem = QString::fromUtf8(c.problem);
        // An empty expected text requires an empty problem; otherwise only the start must match,
        // because details follow it, such as the damage found or the schema versions.
        EXPECT_TRUE(problem.isEmpty() ? check.problem.isEmpty() : check.problem.startsWith(problem)) << c.name << ": " << qPrintable(check.problem);
        EXPECT_TRUE(FileBytes(path) == before) << c.name;
    }
}

} // namespace
