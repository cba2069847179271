// Logins at a station: the account checks in their order and the answers the station gets.

#include "billing/sessions/TSession.h"
#include "link/StationMessages.h"
#include "ServerFixture.h"

#include <QSignalSpy>

#include <functional>

namespace {

using enum TStationMessageType;
using enum TLoginResult;

// One row of the user-login table: the name that becomes the generated test name, a hook run on
// the fixture before login, the credentials sent, and the exact bytes the station must receive
// next.
struct LoginCase
{
    // The name generator at the end of the instantiation turns this into the test name, so it must
    // be unique among the rows and hold only letters, digits and underscores, as googletest
    // requires.
    const char *name;
    // Changes the account "ann" (credit 5.00) before she logs in.
    std::function<void(ServerFixture &fixture, int userId)> prepare;
    QString userName;
    QString password;
    // Compared byte for byte with the next message: a result message for most refusals, but an
    // account-info reply when the credit is too low.
    QByteArray answer;
};

class UserLogin : public ServerFixture, public ::testing::WithParamInterface<LoginCase>
{
public:
    // The station admitted inside the InUseOnAnotherStation hook is stored here so that it
    // outlives the hook and still holds ann's session when the tested login is sent.
    std::unique_ptr<TestStation> otherStation;
};

TEST_P(UserLogin, IsRefusedByTheFirstFailingCheck)
{
    const int userId = addUser(QStringLiteral("ann"), money(5));
    // The hook runs after the account exists and before this test's station is admitted, so a hook
    // that admits its own station does so first.
    GetParam().prepare(*this, userId);
    auto station = admit();
    station->loginUser(GetParam().userName, GetParam().password);
    EXPECT_EQ(station->next(), GetParam().answer);
    // After every refusal in the table, this station is left with no session.
    EXPECT_EQ(clientOf(*station).Session(), nullptr);
}

const auto Unchanged = [](ServerFixture &, int) {};
const auto ExpiredYesterday = [](ServerFixture &fixture, int userId) {
    // Sets the expiry flag and an ExpireDate that the fixture clock must already be past; the
    // Expired row relies on this to get lrExpired.
    fixture.sql("UPDATE UserAccounts SET CanExpireFromDate = 1, ExpireDate = ? WHERE UserID = ?", ServerFixture::at(1, 10, 0), userId);
};

INSTANTIATE_TEST_SUITE_P(
    Cases, UserLogin,
    ::testing::Values(
        LoginCase{"UnknownName", Unchanged, QStringLiteral("bob"), QStringLiteral("secret"), ServerMessages::result(lrUnknownUser)},
        LoginCase{"WrongPassword", Unchanged, QStringLiteral("ann"), QStringLiteral("Secret"), ServerMessages::result(lrWrongPassword)},
        LoginCase{"InactiveBeforeExpired",
                  [](ServerFixture &fixture, int userId) {
                      ExpiredYesterday(fixture, userId);
                      // The account is both expired and inactive, yet the answer is lrNotActive:
                      // for users, activity is checked before expiry, the reverse of the order for
                      // codes.
                      fixture.sql("UPDATE UserAccounts SET Active = 0 WHERE UserID = ?", userId);
                  },
                  QStringLiteral("ann"), QStringLiteral("secret"), ServerMessages::result(lrNotActive)},
        LoginCase{"Expired", ExpiredYesterday, QStringLiteral("ann"), QStringLiteral("secret"), ServerMessages::result(lrExpired)},
        LoginCase{"InUseOnAnotherStation",
                  [](ServerFixture &fixture, int) {
                      // The hook is only called from the UserLogin test with *this, so this
                      // downcast to reach otherStation holds.
                      auto &login = static_cast<UserLogin &>(fixture);
                      login.otherStation = login.admit(QStringLiteral("PC-02"));
                      login.otherStation->loginUser(QStringLiteral("ann"), QStringLiteral("secret"));
                      // Waiting for smSessionSales makes sure the other session has started before
                      // the second login is sent; a failing ASSERT here only leaves the lambda.
                      ASSERT_TRUE(login.otherStation->nextOf(smSessionSales));
                  },
                  QStringLiteral("ann"), QStringLiteral("secret"), ServerMessages::result(lrInUse)},
        // Too little credit is answered with what the account has, so that the station can show it.
        LoginCase{"CreditBelowTheFirstMinute",
                  [](ServerFixture &fixture, int userId) {
                      // The column holds the raw currency value, so the amount goes through raw;
                      // 0.50 is below the first minute's price, and the reply reports that credit
                      // instead of a result code.
                      fixture.sql("UPDATE UserAccounts SET Credit = ? WHERE UserID = ?", ServerFixture::raw(money(0.5)), userId);
                  },
                  QStringLiteral("ann"), QStringLiteral("secret"), AccountInfo(QStringLiteral("ann"), Currency::fromDouble(0.5))},
        LoginCase{"NoCredit",
                  [](ServerFixture &fixture, int userId) { fixture.sql("UPDATE UserAccounts SET Credit = 0 WHERE UserID = ?", userId); },
                  QStringLiteral("ann"), QStringLiteral("secret"), AccountInfo(QStringLiteral("ann"), Currency())}),
    [](const ::testing::TestParamInfo<LoginCase> &info) { return std::string(info.param.name); });

struct CodeCase
{
    const char *name;
    const char *change; // an UPDATE of the code "A1B2C3"
    QString code;
    TLoginResult result;
};

class CodeLogin : public ServerFixture, public ::testing::WithParamInterface<CodeCase>
{
};

// Refusals from one code account "A1B2C3" with 5.00 credit, which each row changes with its SQL
// before the login.
TEST_P(CodeLogin, IsRefusedByTheFirstFailingCheck)
{
    addCode(QStringLiteral("A1B2C3"), money(5));
    // In the Unknown row, the update keeps the code active, so lrUnknownCode can only come from
    // the name "ZZZ" not matching.
    sql(GetParam().change);
    auto station = admit();
    station->loginCode(GetParam().code);
    EXPECT_EQ(station->next(), ServerMessages::result(GetParam().result));
}

// A one-use code that has a FirstLogin answers lrExpired, not a separate result. In NoCredit, the
// code is sent with spaces around it and still reaches the credit check instead of lrUnknownCode,
// so a code is trimmed before lookup.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeLogin,
    ::testing::Values(CodeCase{"Unknown", "UPDATE CodeAccounts SET Active = 1", QStringLiteral("ZZZ"), lrUnknownCode},
                      // For codes the expiry is tested before the activity.
                      CodeCase{"ExpiredBeforeInactive", "UPDATE CodeAccounts SET Active = 0, CanExpireFromDate = 1, ExpireDate = 1",
                               QStringLiteral("A1B2C3"), lrExpired},
                      CodeCase{"Inactive", "UPDATE CodeAccounts SET Active = 0", QStringLiteral("A1B2C3"), lrNotActive},
                      CodeCase{"UsedOnceAlready", "UPDATE CodeAccounts SET OneUsing = 1, FirstLogin = 46000", QStringLiteral("A1B2C3"), lrExpired},
                      // A code login does not test for "no credit": an empty code falls short of the first minute.
                      CodeCase{"NoCredit", "UPDATE CodeAccounts SET Credit = 0", QStringLiteral(" A1B2C3 "), lrCreditBelowMinPrice}),
    [](const ::testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

// A successful login starts a user session on this station and sends the session message followed
// by its status record.
TEST_F(ServerFixture, AUserLoginStartsASessionOnTheAccountsCredit)
{
    const int userId = addUser(QStringLiteral("ann"), money(5));
    auto station = admit();
    QSignalSpy sessions(&server, &TServer::newSession);
    station->loginUser(QStringLiteral("ann"), password());

    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stUser));
    // The message right after smSession must be the status record: its StartTime is the fixture
    // clock and its StartCredit is the account's 5.00.
    const std::optional<QByteArray> status = station->next();
    ASSERT_TRUE(status);
    const std::optional<TSessionStatusRec> record = StationMessages::readSessionStatus(*status);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->StartTime.get(), clock.now());
    EXPECT_EQ(record->StartCredit.get(), money(5));
    EXPECT_EQ(sessions.size(), 1);
    // One newSession signal is emitted, and the server now finds ann's client by her user id.
    EXPECT_EQ(server.FindUserClient(userId), &clientOf(*station));
}

// While a guest session runs, a user login, a code login and a prepaid start are each refused with
// lrStationHasSession, and the guest session stays in place.
TEST_F(ServerFixture, ASecondRequestWhileASessionRunsAnswers9)
{
    addUser(QStringLiteral("ann"), money(5));
    addCode(QStringLiteral("A1B2C3"), money(5));
    auto station = admit();
    station->send(StationMessages::guestStart());
    // The guest session is running once smSessionSales arrives; the refusals below depend on that.
    ASSERT_TRUE(station->nextOf(smSessionSales));

    station->loginUser(QStringLiteral("ann"), password());
    EXPECT_EQ(station->next(), ServerMessages::result(lrStationHasSession));
    station->loginCode(QStringLiteral("A1B2C3"));
    EXPECT_EQ(station->next(), ServerMessages::result(lrStationHasSession));
    station->send(StationMessages::prepaidStart(money(2)));
    EXPECT_EQ(station->next(), ServerMessages::result(lrStationHasSession));
    EXPECT_EQ(clientOf(*station).Session()->Item().SessionType(), TSessionType::stGuest);
}

// No account is added: the fixture's database must already hold Administrator with the password
// "admin".
TEST_F(ServerFixture, AnEmployeeLogsInWithNameAndPassword)
{
    auto station = admit();
    TLoginRec login{};
    login.UserName = QStringLiteral("Administrator");
    login.Password = QStringLiteral("wrong");
    station->send(StationMessages::employeeLogin(login));
    EXPECT_EQ(station->next(), ServerMessages::result(lrWrongPassword));

    login.Password = QStringLiteral("admin");
    station->send(StationMessages::employeeLogin(login));
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stEmployee));
    EXPECT_EQ(clientOf(*station).Session()->AccountName(), QStringLiteral("Administrator"));
}

TEST_F(ServerFixture, AccountInformationNeedsTheRightPassword)
{
    addUser(QStringLiteral("ann"), money(3));
    auto station = admit();
    TAccountInfoRec request{};
    request.UserName = QStringLiteral("ann");
    request.Password = QStringLiteral("wrong");
    station->send(StationMessages::accountInfo(request));
    EXPECT_EQ(station->next(), ServerMessages::result(lrWrongPassword));

    request.Password = password();
    station->send(StationMessages::accountInfo(request));
    // With the right password, the reply carries the account name and its credit of 3.00.
    EXPECT_EQ(station->next(), AccountInfo(QStringLiteral("ann"), money(3)));
}

} // namespace
