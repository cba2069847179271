/*
 * Tests the data set's account methods for users, codes and employees. Lookups by name ignore
 * letter case, and names holding quotes or SQL text are stored and found as plain values. A taken
 * name is refused, and updates write only values that differ. The file also tests the three expiry
 * rules, one-session codes, ticket codes, and employee loading. The fixture inserts rows through
 * plain SQL and takes their IDs from the last insert row ID, while writes(), sql(), count() and
 * the test clock come from DataSetFixture.
 */
#include "base/PasswordHash.h"
#include "data/TCodeItem.h"
#include "data/TEmployeeItem.h"
#include "data/TUserItem.h"
#include "DataSetFixture.h"

#include "common/QtPrinters.h"

#include <QRegularExpression>

namespace {

class DataSetAccounts : public DataSetFixture
{
protected:
    int addUser(const char *name)
    {
        sql("INSERT INTO UserAccounts (UserName) VALUES (?)", name);
        return int(db().getLastInsertRowid());
    }
    int addCode(const char *code)
    {
        sql("INSERT INTO CodeAccounts (Code) VALUES (?)", code);
        return int(db().getLastInsertRowid());
    }
    // A new account in the form CreateUserAccount takes it: a plain password, which gets hashed,
    // and a city that a later test reads back.
    TAccountDataRec accountData(const QString &userName)
    {
        TAccountDataRec data;
        data.UserName = userName;
        data.Password = QStringLiteral("password");
        data.City = QStringLiteral("Köln");
        return data;
    }
};

TEST_F(DataSetAccounts, NamesAreFoundInAnyLetterCaseAndWithQuotes)
{
    const int jorg = addUser("jörg");
    const int obrien = addUser("O'Brien");
    const int anna = addUser("anna");
    const int code = addCode("Ab3xY");
    // The only employee, so its ID is 1.
    sql("INSERT INTO Employees (UserName) VALUES ('Chef')");
    struct Case
    {
        QString name;
        int userId;
    };
    const Case cases[] = {
        {QStringLiteral("JÖRG"), jorg},
        {QStringLiteral("jörg"), jorg},
        {QStringLiteral("o'brien"), obrien},
        {QStringLiteral("ANNA"), anna},
        {QStringLiteral("jorg"), -1}, // an umlaut is not its base letter
        {QStringLiteral("ann"), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dataSet.FindUserId(c.name), c.userId) << c.name.toStdString();

    TUserItem user;
    // A lookup in any letter case loads the spelling as it is stored.
    dataSet.LoadUserByName(QStringLiteral("O'BRIEN"), user);
    EXPECT_EQ(user.Id(), obrien);
    EXPECT_EQ(user.UserName(), QStringLiteral("O'Brien")); // callers compare the stored name exactly
    // An unknown name resets the item that was loaded before, so Id falls back to -1 instead of
    // keeping the previous row.
    dataSet.LoadUserByName(QStringLiteral("nobody"), user);
    EXPECT_EQ(user.Id(), -1);

    EXPECT_EQ(dataSet.FindCodeId(QStringLiteral("AB3XY")), code);
    EXPECT_EQ(dataSet.FindEmployeeId(QStringLiteral("CHEF")), 1);
}

TEST_F(DataSetAccounts, HostileNamesAreStoredAndFoundAsTheyStandAndTouchNothingElse)
{
    addUser("anna");
    addCode("Ab3xY");
    const QString names[] = {
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("\"; DROP TABLE UserAccounts; --"),
        QStringLiteral("'); DELETE FROM CodeAccounts; --"),
    };
    for (const QString &name : names) {
        ASSERT_TRUE(dataSet.CreateUserAccount(accountData(name))) << name.toStdString();
        TUserItem user;
        dataSet.LoadUserByName(name, user);
        EXPECT_EQ(user.UserName(), name);
        EXPECT_EQ(dataSet.FindCodeId(name), -1);
    }
    // The three new users and the one added before make four rows, and the code table still holds
    // its single row, so none of the names ran as SQL.
    EXPECT_EQ(count("UserAccounts"), 4);
    EXPECT_EQ(count("CodeAccounts"), 1);
    // "x" is only the start of the first name, and the lookup finds nothing.
    EXPECT_EQ(dataSet.FindUserId(QStringLiteral("x")), -1);
    EXPECT_NE(dataSet.FindUserId(QStringLiteral("anna")), -1);
}

TEST_F(DataSetAccounts, CreateUserAccountRefusesATakenNameInAnyLetterCase)
{
    ASSERT_TRUE(dataSet.CreateUserAccount(accountData(QStringLiteral("Jörg"))));
    // The upper-case spelling counts as taken, and no second row is written.
    EXPECT_FALSE(dataSet.CreateUserAccount(accountData(QStringLiteral("JÖRG"))));
    EXPECT_EQ(count("UserAccounts"), 1);

    TUserItem user;
    dataSet.LoadUserByName(QStringLiteral("jörg"), user);
    EXPECT_TRUE(user.Active());
    // A new account starts active and with pricing 1.
    EXPECT_EQ(user.PricingId(), 1);
    EXPECT_EQ(user.City(), QStringLiteral("Köln"));
    // The password as the station sent it is kept as its salted hash.
    EXPECT_TRUE(PasswordHash::verify(u"password", user.Password()).Matches) << qPrintable(user.Password());
    // The creation date comes from the fixture's clock.
    EXPECT_EQ(user.CreatedDate(), clock.now());
    EXPECT_EQ(user.FirstLogin(), 0); // null until the first login
}

TEST_F(DataSetAccounts, UpdateUserWritesOnlyWhenAValueDiffers)
{
    // A row with every optional column NULL: the object loads them as 0 and "" and must still count
    // as unchanged.
    const int id = addUser("jörg");
    struct Case
    {
        const char *change;
        std::function<void(TUserItem &)> apply;
        // The number of rows the update is expected to write.
        int rowsWritten;
    };
    const Case cases[] = {
        {"nothing", [](TUserItem &) {}, 0},
        {"the comment", [](TUserItem &u) { u.setComment(QStringLiteral("regular")); }, 1},
        {"only the letter case of the name", [](TUserItem &u) { u.setUserName(QStringLiteral("Jörg")); }, 1},
        {"the credit by one raw unit", [](TUserItem &u) { u.setCredit(Currency::fromRaw(1)); }, 1},
        {"the last login", [](TUserItem &u) { u.setLastLogin(at(2, 9, 0)); }, 1},
    };
    for (const Case &c : cases) {
        TUserItem user;
        dataSet.LoadUser(id, user);
        c.apply(user);
        const int before = writes();
        dataSet.UpdateUser(user);
        EXPECT_EQ(writes() - before, c.rowsWritten) << c.change;
        TUserItem stored;
        dataSet.LoadUser(id, stored);
        EXPECT_EQ(stored.UserName(), user.UserName()) << c.change;
        EXPECT_EQ(stored.Comment(), user.Comment()) << c.change;
        EXPECT_EQ(stored.Credit(), user.Credit()) << c.change;
        EXPECT_EQ(stored.LastLogin(), user.LastLogin()) << c.change;
        // Puts the row back to its NULL state, so every case starts from the same stored values.
        sql("UPDATE UserAccounts SET UserName = 'jörg', Comment = NULL, Credit = NULL, LastLogin = NULL WHERE UserID = ?", id);
    }
    // A user ID without a row writes nothing at all.
    TUserItem missing;
    missing.setId(999);
    missing.setComment(QStringLiteral("x"));
    const int before = writes();
    dataSet.UpdateUser(missing);
    EXPECT_EQ(writes(), before);
}

TEST_F(DataSetAccounts, SaveUserInsertsOnceAndKeepsTheLoginTimes)
{
    TUserItem user;
    // Id -1 makes SaveUser insert the row and set the new ID on the item.
    user.setId(-1);
    user.setUserName(QStringLiteral("neu"));
    user.setFirstLogin(at(1, 8, 0));
    dataSet.SaveUser(user);
    ASSERT_NE(user.Id(), -1);
    user.setCredit(Currency::fromUnits(5));
    // The second save updates the same row instead of inserting again.
    dataSet.SaveUser(user);
    EXPECT_EQ(count("UserAccounts"), 1);

    TUserItem stored;
    dataSet.LoadUser(user.Id(), stored);
    EXPECT_EQ(stored.Credit(), Currency::fromUnits(5));
    // The first login set before the insert is not stored and reads back as 0.
    EXPECT_EQ(stored.FirstLogin(), 0);
}

TEST_F(DataSetAccounts, UpdateCodeWritesOnlyWhenAValueDiffers)
{
    const int id = addCode("Ab3xY");
    TCodeItem code;
    dataSet.LoadCode(id, code);
    EXPECT_EQ(code.Code(), QStringLiteral("Ab3xY"));
    int before = writes();
    // A code that was loaded and not changed writes nothing.
    dataSet.UpdateCode(code);
    EXPECT_EQ(writes(), before);
    code.setSold(true);
    dataSet.UpdateCode(code);
    EXPECT_EQ(writes(), before + 1);
    TCodeItem stored;
    // The lookup by code text ignores letter case.
    dataSet.LoadCodeByCode(QStringLiteral("ab3xy"), stored);
    EXPECT_TRUE(stored.Sold());
}

// The expiry rules at their boundaries, for users and codes alike. ?1 in the set-up is the first
// login time T0; "now" is T0 plus the given seconds.
struct ExpiryCase
{
    const char *rule;
    const char *setUp;
    int secondsAfterT0;
    bool expired;
};
// Seconds in a day.
constexpr int Day = 86400;
// A rule expires only strictly past its limit: at exactly seven days rule A still holds, and one
// second more expires it. A missing or zero login never expires, and neither does a missing date.
// The zero expiry date of rule C, however, counts as past. Without its CanExpire flag a rule never
// applies.
const ExpiryCase ExpiryCases[] = {
    {"A without a first login", "CanExpireFromFirstLogin = 1, FirstLoginExpireDays = 7", 100 * Day, false},
    {"A with a zero first login", "CanExpireFromFirstLogin = 1, FirstLoginExpireDays = 7, FirstLogin = 0", 100 * Day, false},
    {"A, ten days of seven", "CanExpireFromFirstLogin = 1, FirstLoginExpireDays = 7, FirstLogin = ?1", 10 * Day, true},
    {"A, exactly seven days", "CanExpireFromFirstLogin = 1, FirstLoginExpireDays = 7, FirstLogin = ?1", 7 * Day, false},
    {"A, a second past seven days", "CanExpireFromFirstLogin = 1, FirstLoginExpireDays = 7, FirstLogin = ?1", 7 * Day + 1, true},
    {"A switched off", "FirstLoginExpireDays = 7, FirstLogin = ?1", 10 * Day, false},
    {"B, exactly three days", "CanExpireFromLastLogin = 1, LastLoginExpireDays = 3, LastLogin = ?1", 3 * Day, false},
    {"B, a second past three days", "CanExpireFromLastLogin = 1, LastLoginExpireDays = 3, LastLogin = ?1", 3 * Day + 1, true},
    {"C at the expiry date", "CanExpireFromDate = 1, ExpireDate = ?1", 0, false},
    {"C a second past it", "CanExpireFromDate = 1, ExpireDate = ?1", 1, true},
    {"C without a date", "CanExpireFromDate = 1", 100 * Day, false},
    {"C with the zero date", "CanExpireFromDate = 1, ExpireDate = 0", 0, true},
};

TEST_F(DataSetAccounts, ExpiryRulesAToCAtTheirBoundaries)
{
    const TDateTime t0 = at(1, 12, 0);
    for (const ExpiryCase &c : ExpiryCases) {
        // Every case adds a fresh user and a fresh code, so no state carries over from the case
        // before.
        const int user = addUser("u");
        const int code = addCode("c");
        // The set-up text is spliced into the statement, with ?1 bound to T0 and ?2 to the row ID,
        // so the same text serves both tables.
        sql((std::string("UPDATE UserAccounts SET ") + c.setUp + " WHERE UserID = ?2").c_str(), t0, user);
        sql((std::string("UPDATE CodeAccounts SET ") + c.setUp + " WHERE CodeID = ?2").c_str(), t0, code);
        clock.set(t0);
        clock.advanceSeconds(c.secondsAfterT0);
        EXPECT_EQ(dataSet.CheckUserAccount(user).Expired, c.expired) << "user: " << c.rule;
        EXPECT_EQ(dataSet.CheckCodeAccount(code).Expired, c.expired) << "code: " << c.rule;
    }
}

TEST_F(DataSetAccounts, AOneSessionCodeExpiresOnceItsSessionIsGone)
{
    const int used = addCode("used");
    const int fresh = addCode("fresh");
    // The used code has a first login and the fresh one has none.
    sql("UPDATE CodeAccounts SET OneUsing = 1, FirstLogin = ? WHERE CodeID = ?", at(2, 9, 0), used);
    sql("UPDATE CodeAccounts SET OneUsing = 1 WHERE CodeID = ?", fresh);
    // A user session of the same account number does not count for the code.
    sql("INSERT INTO Sessions (ClientID, SessionType, AccountID) VALUES (1, 3, ?)", used);
    // Only this session, of the other type, keeps the code in use.
    sql("INSERT INTO Sessions (ClientID, SessionType, AccountID) VALUES (2, 4, ?)", used);

    const AccountState running = dataSet.CheckCodeAccount(used);
    EXPECT_TRUE(running.InUse);
    EXPECT_FALSE(running.Expired);
    // Once its session is gone, the used one-session code is expired and no longer in use; the
    // fresh one, never logged in, is not expired.
    sql("DELETE FROM Sessions WHERE SessionType = 4");
    const AccountState ended = dataSet.CheckCodeAccount(used);
    EXPECT_FALSE(ended.InUse);
    EXPECT_TRUE(ended.Expired);
    EXPECT_FALSE(dataSet.CheckCodeAccount(fresh).Expired);
    // No user has this ID, so the result is neither in use nor expired.
    EXPECT_FALSE(dataSet.CheckUserAccount(used).InUse || dataSet.CheckUserAccount(used).Expired); // no such user
}

TEST_F(DataSetAccounts, TicketCodesShareOneListWhateverItsLetterCase)
{
    // The second group, with ID 2, holds the ticket stations' name in upper case.
    sql("INSERT INTO CodeGrps (CodeGrpName) VALUES ('Kasse'), ('TICKET STATIONS')");
    QString first;
    QString second;
    // The group name matches the stored one whatever its letter case, so both codes join group 2
    // and no group is added.
    dataSet.CreateTicketCode(QStringLiteral("Ticket Stations"), first, Currency::fromUnits(5));
    dataSet.CreateTicketCode(QStringLiteral("Ticket Stations"), second, Currency::fromUnits(2));
    EXPECT_EQ(count("CodeGrps"), 2);
    // A ticket code is ten letters or digits, and two calls give different codes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-zA-Z]{10}$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, second);

    TCodeItem code;
    dataSet.LoadCodeByCode(first, code);
    EXPECT_EQ(code.Credit(), Currency::fromUnits(5));
    EXPECT_TRUE(code.Active());
    EXPECT_FALSE(code.Sold());
    // A new ticket code expires seven days after its first login, and its expiry date is the
    // clock's now.
    EXPECT_EQ(code.FirstLoginExpireDays(), 7);
    EXPECT_EQ(code.ExpireDate(), clock.now());
    EXPECT_EQ(db().execAndGet("SELECT COUNT(*) FROM CodeAccounts WHERE CodeGrpID = 2").getInt(), 2);
    // The credit lookup also ignores the letter case of the code.
    EXPECT_EQ(dataSet.GetCodeCredit(second.toUpper()), Currency::fromUnits(2));

    // A group name that is not stored yet adds a third group.
    dataSet.CreateTicketCode(QStringLiteral("a new list"), first, Currency::fromUnits(1));
    EXPECT_EQ(count("CodeGrps"), 3);
}

TEST_F(DataSetAccounts, EmployeesLoadTheirLoginColumnsOnly)
{
    sql("INSERT INTO Employees (UserName, Password, FristName, AccessRights) VALUES ('Chef', 'digest', 'Hans', '1010')");
    TEmployeeItem employee;
    dataSet.LoadEmployeeByName(QStringLiteral("chef"), employee);
    EXPECT_EQ(employee.Id(), 1);
    EXPECT_EQ(employee.Password(), QStringLiteral("digest"));
    EXPECT_EQ(employee.AccessRights(), QStringLiteral("1010"));
    // Only the login columns are loaded, so the first name stays empty although the row holds one.
    EXPECT_EQ(employee.FirstName(), QString());
    // Employee 2 does not exist, and the item is reset to Id -1.
    dataSet.LoadEmployee(2, employee);
    EXPECT_EQ(employee.Id(), -1);
}

TEST_F(DataSetAccounts, EmployeeNamesComeInTableOrder)
{
    sql("INSERT INTO Employees (EmployeeID, UserName) VALUES (3, 'Zoe'), (1, 'Administrator'), (2, 'Kim'), (4, 'Kim')");
    // The list starts with a left over entry, which the load replaces instead of appending to.
    QList<EmployeeNameRow> names{{9, QStringLiteral("left over")}};
    dataSet.LoadEmployeeNames(names);
    QStringList shown;
    for (const EmployeeNameRow &row : names)
        shown.append(QString::number(row.EmployeeID) + u':' + row.UserName);
    // Names come sorted by EmployeeID whatever the insert order, and a repeated name is kept once
    // for each row.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1:Administrator"), QStringLiteral("2:Kim"), QStringLiteral("3:Zoe"), QStringLiteral("4:Kim")}));
}

} // namespace
