// Passwords at login: a digest stored before the salted hash is replaced by the first login that
// starts a session, and a station that keeps guessing is refused without the server hashing for it.

#include "base/PasswordHash.h"
#include "link/StationMessages.h"
#include "server/PasswordAttempts.h"
#include "ServerFixture.h"

#include <chrono>
#include <functional>

namespace {

using enum TStationMessageType;
using enum TLoginResult;

// One way a right password reaches the server, and whether that request must replace the old
// digest.
struct UpgradeCase
{
    // Becomes the case's test-name suffix through the name generator of the instantiation.
    const char *name;
    // Sends the right password of the account "ann" (user) or "clerk" (employee) and takes the answer.
    std::function<void(ServerFixture &fixture, TestStation &station)> login;
    // The account's stored password.
    const char *storedQuery;
    // True for requests that start a session; false for those that only read or are refused.
    bool replaced;
};

class LegacyDigest : public ServerFixture, public ::testing::WithParamInterface<UpgradeCase>
{
};

TEST_P(LegacyDigest, IsReplacedByTheFirstLoginThatStartsASession)
{
    // Both accounts are made for every case with the old digest, addUser through PasswordDigest
    // and the employee by hand, so each case runs against the same rows.
    addUser(QStringLiteral("ann"), money(5));
    sql("INSERT INTO Employees (UserName, Password, AccessRights) VALUES ('clerk', ?, '')", PasswordDigest(password()).toStdString());
    auto station = admit();
    // Read afresh at each call, so it shows the row after the login.
    const auto stored = [&] { return QString::fromStdString(db().execAndGet(GetParam().storedQuery).getString()); };
    ASSERT_EQ(stored(), PasswordDigest(password()));

    GetParam().login(*this, *station);
    // A replaced row differs from the digest; a kept one still equals it.
    EXPECT_EQ(stored() != PasswordDigest(password()), GetParam().replaced) << qPrintable(stored());
    // Either form must still verify; only the kept digest asks to be rehashed, e.g. AccountInfo
    // gives Matches true and NeedsRehash true.
    const PasswordHash::Verdict verdict = PasswordHash::verify(password(), stored());
    EXPECT_TRUE(verdict.Matches);
    EXPECT_EQ(verdict.NeedsRehash, !GetParam().replaced);
}

constexpr const char *UserPassword = "SELECT Password FROM UserAccounts WHERE UserName = 'ann'";

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyDigest,
    ::testing::Values(
        UpgradeCase{"UserLogin",
                    [](ServerFixture &, TestStation &station) {
                        station.loginUser(QStringLiteral("ann"), ServerFixture::password());
                        ASSERT_EQ(station.nextOf(smSession), ServerMessages::session(TSessionType::stUser));
                    },
                    UserPassword, true},
        // The right password shows the account, but logs nobody in: a request that only reads.
        UpgradeCase{"AccountInfo",
                    [](ServerFixture &, TestStation &station) {
                        TAccountInfoRec info{};
                        info.UserName = QStringLiteral("ann");
                        info.Password = ServerFixture::password();
                        station.send(StationMessages::accountInfo(info));
                        // The answer is the account itself with its credit of 5, not a session.
                        ASSERT_EQ(station.next(), AccountInfo(QStringLiteral("ann"), money(5)));
                    },
                    UserPassword, false},
        UpgradeCase{"FlatRateLogin",
                    [](ServerFixture &fixture, TestStation &station) {
                        TUserFlatLoginRec booking{};
                        booking.UserName = QStringLiteral("ann");
                        booking.Password = ServerFixture::password();
                        // The flat rate (price 3, one hour) is added first so the booking can name
                        // its id.
                        booking.FlatId = fixture.addFlatRate(money(3), 1);
                        station.send(StationMessages::userFlatLogin(booking));
                        ASSERT_EQ(station.nextOf(smSession), ServerMessages::session(TSessionType::stUser));
                    },
                    UserPassword, true},
        UpgradeCase{"EmployeeLogin",
                    [](ServerFixture &, TestStation &station) {
                        TLoginRec login{};
                        login.UserName = QStringLiteral("clerk");
                        login.Password = ServerFixture::password();
                        station.send(StationMessages::employeeLogin(login));
                        ASSERT_EQ(station.nextOf(smSession), ServerMessages::session(TSessionType::stEmployee));
                    },
                    "SELECT Password FROM Employees WHERE UserName = 'clerk'", true},
        // The right password of an account switched off: no login, and the row is left alone.
        UpgradeCase{"InactiveUser",
                    [](ServerFixture &fixture, TestStation &station) {
                        // No WHERE: every user account is switched off, and "ann" is the only one
                        // added.
                        fixture.sql("UPDATE UserAccounts SET Active = 0");
                        station.loginUser(QStringLiteral("ann"), ServerFixture::password());
                        // next(), not nextOf(): the very next message must be the refusal.
                        ASSERT_EQ(station.next(), ServerMessages::result(lrNotActive));
                    },
                    UserPassword, false}),
    [](const ::testing::TestParamInfo<UpgradeCase> &info) { return std::string(info.param.name); });

// One way a station spends a password attempt.
struct SpendCase
{
    const char *name;
    // One slow hash that starts no session, answered; the attempt's number is i.
    std::function<void(TestStation &station, int i)> spend;
};

class PasswordAttemptsSpent : public ServerFixture, public ::testing::WithParamInterface<SpendCase>
{
};

TEST_P(PasswordAttemptsSpent, RefuseThePasswordsAndNewAccountsOfTheStationUntilThePauseIsOver)
{
    addUser(QStringLiteral("ann"), money(5));
    auto station = admit();
    // After Limit answered attempts the station has used all it is allowed; each attempt is
    // awaited so none is still pending.
    for (int i = 0; i < PasswordAttempts::Limit; ++i)
        GetParam().spend(*station, i);
    const auto storedPassword = [&] { return QString::fromStdString(db().execAndGet("SELECT Password FROM UserAccounts WHERE UserName = 'ann'").getString()); };
    // Taken after the spending, so the refusals below are checked against whatever the attempts
    // left.
    const QString before = storedPassword();

    // Now even the right password is refused, unseen: a stored digest is not replaced.
    const auto refused = [&] {
        station->loginUser(QStringLiteral("ann"), password());
        EXPECT_EQ(station->next(), ServerMessages::result(lrWrongPassword));
        TAccountDataRec account{};
        account.UserName = QStringLiteral("late");
        account.Password = password();
        station->send(StationMessages::accountCreate(account));
        EXPECT_EQ(station->next(), ServerMessages::result(lrAccountCreateFailed));
        EXPECT_EQ(value("SELECT COUNT(*) FROM UserAccounts WHERE UserName = 'late'"), 0);
        EXPECT_EQ(storedPassword(), before);
    };
    refused();
    // The test clock stops one millisecond short of the pause: still refused, with no real wait.
    clock.advanceMilliseconds(PasswordAttempts::Pause.count() - 1);
    refused();
    // Connecting again starts nothing afresh.
    const QString guid = station->guid();
    const TClient &client = clientOf(*station);
    // Dropping the station closes its connection; the wait lets the server see it gone, so the new
    // hello with the same guid is not met as a connected station.
    station.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.Connected(); }, TestStation::TimeoutMs));
    station = std::make_unique<TestStation>(guid);
    ASSERT_TRUE(station->connectTo(server.ListeningPort()));
    station->hello(QStringLiteral("PC-01"));
    ASSERT_TRUE(station->nextOf(smConfiguration));
    refused();

    // Exactly Pause has now passed, and the right password logs in again.
    clock.advanceMilliseconds(1);
    station->loginUser(QStringLiteral("ann"), password());
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stUser));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordAttemptsSpent,
    ::testing::Values(SpendCase{"WrongPasswords",
                                [](TestStation &station, int i) {
                                    // A different wrong guess each time, e.g. "guess 0" to "guess
                                    // 4" if Limit were 5.
                                    station.loginUser(QStringLiteral("ann"), QStringLiteral("guess %1").arg(i));
                                    ASSERT_EQ(station.next(), ServerMessages::result(lrWrongPassword));
                                }},
                      // The right password, but no login: asked again at once, it would be hashed again.
                      SpendCase{"AccountInformation",
                                [](TestStation &station, int) {
                                    TAccountInfoRec info{};
                                    info.UserName = QStringLiteral("ann");
                                    info.Password = ServerFixture::password();
                                    // The right password is hashed for each request even though no
                                    // one logs in.
                                    station.send(StationMessages::accountInfo(info));
                                    ASSERT_EQ(station.next(), AccountInfo(QStringLiteral("ann"), money(5)));
                                }},
                      SpendCase{"NewAccounts",
                                [](TestStation &station, int i) {
                                    TAccountDataRec account{};
                                    // A new name each time, so every creation succeeds and is
                                    // answered with accountCreated.
                                    account.UserName = QStringLiteral("new %1").arg(i);
                                    account.Password = QStringLiteral("pw");
                                    station.send(StationMessages::accountCreate(account));
                                    ASSERT_EQ(station.next(), ServerMessages::accountCreated());
                                }}),
    [](const ::testing::TestParamInfo<SpendCase> &info) { return std::string(info.param.name); });

} // namespace
