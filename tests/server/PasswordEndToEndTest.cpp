// The real quillon-server with a database from before the salted password hash: a stored digest
// keeps logging in and is replaced by the first login that starts a session.

#include "base/PasswordHash.h"
#include "base/TextUtils.h"
#include "data/DataDirectory.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "ServerDatabase.h"
#include "ServerEndToEnd.h"
#include "TestStation.h"

#include "common/QtPrinters.h"



#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

using enum TStationMessageType;
using enum TLoginResult;

struct AccountCase
{
    const char *name;
    // Adds the account with the old digest of "pw".
    const char *insert;
    // The account's stored password, by its rowid.
    const char *storedQuery;
    TSessionType sessionType;
    QByteArray (*login)(const TLoginRec &login);
};

class PasswordEndToEnd : public ServerEndToEnd, public ::testing::WithParamInterface<AccountCase>
{
protected:
    void login(TestStation &station, const QString &password)
    {
        TLoginRec login{};
        login.UserName = QStringLiteral("ann");
        login.Password = password;
        station.send(GetParam().login(login));
    }

    // What the database holds, read beside the running server.
    QString stored() { return ServerDatabase(directory.path()).rows(GetParam().storedQuery, accountRow).value(0); }

    std::int64_t accountRow = 0;
};

TEST_P(PasswordEndToEnd, AnOldDigestLogsInUntilTheFirstLoginReplacesItAndAWrongPasswordDoesNeither)
{
    const QString digest = PasswordDigest(u"pw");
    {
        ASSERT_TRUE(DataDirectory(directory.path()).prepare(QStringLiteral("admin"), QLocale::c()).ok());
        ServerDatabase database(directory.path(), SQLite::OPEN_READWRITE);
        database.sql(GetParam().insert, digest);
        accountRow = database.db().getLastInsertRowid();
    }
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    TestStation station(NewGuidText());
    ASSERT_TRUE(station.connectTo(server.port()));
    station.hello(QStringLiteral("PC-01"));
    ASSERT_TRUE(station.nextOf(smConfiguration));

    login(station, QStringLiteral("PW"));
    EXPECT_EQ(station.nextOf(smResult), ServerMessages::result(lrWrongPassword));
    EXPECT_EQ(stored(), digest);

    login(station, QStringLiteral("pw"));
    EXPECT_EQ(station.nextOf(smSession), ServerMessages::session(GetParam().sessionType));
    const QString replaced = stored();
    EXPECT_TRUE(replaced.startsWith(u"$argon2id$")) << qPrintable(replaced);
    const PasswordHash::Verdict verdict = PasswordHash::verify(u"pw", replaced);
    EXPECT_TRUE(verdict.Matches);
    EXPECT_FALSE(verdict.NeedsRehash);

    // The new form logs in as the old one did, and a wrong password changes nothing.
    station.send(StationMessages::logoutRequest());
    ASSERT_EQ(station.nextOf(smSession), ServerMessages::session(TSessionType::stNone));
    login(station, QStringLiteral("pw "));
    EXPECT_EQ(station.nextOf(smResult), ServerMessages::result(lrWrongPassword));
    login(station, QStringLiteral("pw"));
    EXPECT_EQ(station.nextOf(smSession), ServerMessages::session(GetParam().sessionType));
    EXPECT_EQ(stored(), replaced);
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, PasswordEndToEnd,
    ::testing::Values(AccountCase{"User", "INSERT INTO UserAccounts (UserName, Password, Active, Credit, SessionPricingID) VALUES ('ann', ?, 1, 50000, 1)",
                                  "SELECT Password FROM UserAccounts WHERE UserID = ?", TSessionType::stUser, StationMessages::userLogin},
                      AccountCase{"Employee", "INSERT INTO Employees (UserName, Password, AccessRights) VALUES ('ann', ?, '')",
                                  "SELECT Password FROM Employees WHERE EmployeeID = ?", TSessionType::stEmployee, StationMessages::employeeLogin}),
    [](const ::testing::TestParamInfo<AccountCase> &info) { return std::string(info.param.name); });

} // namespace
