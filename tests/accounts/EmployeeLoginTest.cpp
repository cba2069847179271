/*
 * Tests EmployeeLogin against a database from DataSetFixture holding two employees, each with a
 * hashed password and a preset of rights. The cases cover a successful login and failed logins
 * that leave the previous person on duty. They also cover a stored MD5 hex digest being replaced
 * by a current hash on login, and rights being read from the row only at login. A last case checks
 * that loginAs needs no password.
 */
#include "accounts/EmployeeLogin.h"

#include "base/PasswordHash.h"
#include "data/DataSetFixture.h"

#include <QCryptographicHash>

namespace {

using enum TAccessRight;

class EmployeeLoginTest : public DataSetFixture
{
protected:
    EmployeeLoginTest()
    {
        sql("INSERT INTO Employees (EmployeeID, UserName, Password, AccessRights) VALUES (1, 'Administrator', ?, ?)",
            PasswordHash::hash(u"boss"), TAccessRights::AdministratorPreset);
        sql("INSERT INTO Employees (EmployeeID, UserName, Password, AccessRights) VALUES (2, 'Kim', ?, ?)", PasswordHash::hash(u"kasse"),
            TAccessRights::StaffPreset);
    }

    QString storedPassword(int employeeId)
    {
        return rows("SELECT Password FROM Employees WHERE EmployeeID = ?", employeeId).value(0);
    }

    EmployeeLogin login;
};

TEST_F(EmployeeLoginTest, TheRightPasswordPutsTheEmployeeOnDutyWithTheStoredRights)
{
    EXPECT_FALSE(login.loggedIn());
    ASSERT_TRUE(login.login(dataSet, 2, QStringLiteral("kasse")));
    EXPECT_EQ(login.employeeId(), 2);
    EXPECT_EQ(login.userName(), QStringLiteral("Kim"));
    EXPECT_EQ(login.rights(), TAccessRights::FromText(TAccessRights::StaffPreset));
    EXPECT_FALSE(login.rights()[arEmployees]);
}

TEST_F(EmployeeLoginTest, AFailedLoginKeepsWhoeverWasOnDuty)
{
    EXPECT_FALSE(login.login(dataSet, 2, QStringLiteral("wrong")));
    EXPECT_FALSE(login.loggedIn());
    EXPECT_EQ(login.rights(), TAccessRights::BeforeLogin());

    ASSERT_TRUE(login.login(dataSet, 1, QStringLiteral("boss")));
    // The password check is case-sensitive: "Kasse" does not match "kasse", so the administrator
    // stays on duty.
    EXPECT_FALSE(login.login(dataSet, 2, QStringLiteral("Kasse")));
    EXPECT_FALSE(login.login(dataSet, 7, QStringLiteral("kasse"))); // no such row
    EXPECT_EQ(login.employeeId(), 1);
    EXPECT_TRUE(login.rights()[arEmployees]);
}

TEST_F(EmployeeLoginTest, AnOldDigestLogsInOnceAndIsReplacedByAHash)
{
    // The password's MD5 hex digest, the stored form this test calls an old digest, which login
    // must still accept.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash("kasse", QCryptographicHash::Md5).toHex());
    sql("UPDATE Employees SET Password = ? WHERE EmployeeID = 2", digest);

    ASSERT_TRUE(login.login(dataSet, 2, QStringLiteral("kasse")));
    const QString stored = storedPassword(2);
    EXPECT_NE(stored, digest);
    // NeedsRehash being false shows that the new stored value is in the current hash form, not
    // merely different from the digest.
    EXPECT_FALSE(PasswordHash::verify(u"kasse", stored).NeedsRehash);
    EXPECT_TRUE(PasswordHash::verify(u"kasse", stored).Matches);
}

TEST_F(EmployeeLoginTest, RightsChangedInTheRowCountFromTheNextLogin)
{
    ASSERT_TRUE(login.login(dataSet, 2, QStringLiteral("kasse")));
    // Changing the row after login leaves the rights already held untouched, so arSales is still
    // granted until the next login reads the row.
    sql("UPDATE Employees SET AccessRights = '1' WHERE EmployeeID = 2");
    EXPECT_TRUE(login.rights()[arSales]);
    ASSERT_TRUE(login.login(dataSet, 2, QStringLiteral("kasse")));
    // "1" fills only the first position, so only arCloseProgram remains.
    EXPECT_FALSE(login.rights()[arSales]);
    EXPECT_TRUE(login.rights()[arCloseProgram]);
}

TEST_F(EmployeeLoginTest, LoginAsNeedsNoPassword)
{
    login.loginAs(1, QStringLiteral("Administrator"), TAccessRights::AdministratorPreset);
    EXPECT_EQ(login.employeeId(), 1);
    EXPECT_EQ(login.userName(), QStringLiteral("Administrator"));
    EXPECT_TRUE(login.rights()[arDeleteStatistic]);
    // loginAs takes the rights straight from the given preset text, which grants arDeleteStatistic
    // but not arArchiveDatabase.
    EXPECT_FALSE(login.rights()[arArchiveDatabase]);
}

} // namespace
