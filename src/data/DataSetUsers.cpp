// TkxDataSet: the user accounts (table UserAccounts).

#include "data/TkxDataSet.h"

#include "base/Clock.h"
#include "base/PasswordHash.h"
#include "data/AccountColumns.h"
#include "data/Sql.h"
#include "data/TUserItem.h"

namespace {

// Decides whether userFields includes the login-time columns.
enum class LoginTimes { Write, Keep };

// The columns UpdateUser compares and writes, in that order; SaveUser leaves the login times,
// which only sessions set.
Sql::Fields userFields(const TUserItem &item, LoginTimes loginTimes)
{
    Sql::Fields fields{
        {"SessionPricingID", item.PricingId()},
        {"PricingType", item.PricingType()},
        {"SessionFlatPricingID", item.FlatPricingId()},
        {"UserName", item.UserName()},
        {"Password", item.Password()},
        {"FirstName", item.FirstName()},
        {"LastName", item.LastName()},
        {"Birthday", item.Birthday()},
        {"Adress", item.Adress()},
        {"ZIP", item.Zip()},
        {"City", item.City()},
        {"Phone", item.Phone()},
        {"Mail", item.Mail()},
        {"Active", item.Active()},
        {"NoLimitCredit", item.NoLimitCredit()},
        {"Credit", item.Credit()},
        {"CreditLimit", item.CreditLimit()},
    };
    AppendExpiryFields(fields, item);
    // Example: UpdateUser (Write) gets the expiry columns, then the login times, then Comment;
    // SaveUser (Keep) gets the same list without the login times.
    if (loginTimes == LoginTimes::Write)
        AppendLoginTimeFields(fields, item);
    fields.push_back({"Comment", item.Comment()});
    return fields;
}

// Used by LoadUser to fill the item from the one row of its UserID, with the expiry columns read
// through FillExpiryColumns.
void fillUser(const SQLite::Statement &row, TUserItem &item)
{
    item.setId(Sql::integer(row.getColumn("UserID")));
    item.setPricingType(Sql::integer(row.getColumn("PricingType")));
    item.setPricingId(Sql::integer(row.getColumn("SessionPricingID")));
    item.setFlatPricingId(Sql::integer(row.getColumn("SessionFlatPricingID")));
    item.setUserName(Sql::text(row.getColumn("UserName")));
    item.setPassword(Sql::text(row.getColumn("Password")));
    item.setFirstName(Sql::text(row.getColumn("FirstName")));
    item.setLastName(Sql::text(row.getColumn("LastName")));
    item.setBirthday(Sql::time(row.getColumn("Birthday")));
    item.setAdress(Sql::text(row.getColumn("Adress")));
    item.setZip(Sql::text(row.getColumn("ZIP")));
    item.setCity(Sql::text(row.getColumn("City")));
    item.setPhone(Sql::text(row.getColumn("Phone")));
    item.setMail(Sql::text(row.getColumn("Mail")));
    item.setActive(Sql::flag(row.getColumn("Active")));
    item.setNoLimitCredit(Sql::flag(row.getColumn("NoLimitCredit")));
    item.setCredit(Sql::money(row.getColumn("Credit")));
    item.setCreditLimit(Sql::money(row.getColumn("CreditLimit")));
    FillExpiryColumns(row, item);
    item.setComment(Sql::text(row.getColumn("Comment")));
}

// Several rows may differ only in letter case; the oldest one is the account.
constexpr char UserIdByName[] = "SELECT UserID FROM UserAccounts WHERE UserName = ? ORDER BY UserID LIMIT 1";

} // namespace

void TkxDataSet::LoadUser(int userId, TUserItem &item)
{
    if (!IsConnected())
        return;
    // -1 stays when no row matches, and the other fields keep what item held.
    item.setId(-1);
    Sql::firstRow(db(), "SELECT * FROM UserAccounts WHERE UserID = ?", {userId}, [&](const SQLite::Statement &row) { fillUser(row, item); });
}

// When disconnected, FindUserId gives 0 and LoadUser returns before touching item, so item stays
// as it was.
void TkxDataSet::LoadUserByName(const QString &userName, TUserItem &item)
{
    // An unknown name finds -1, which no row has: Item.Id becomes -1.
    LoadUser(FindUserId(userName), item);
}

int TkxDataSet::FindUserId(const QString &userName)
{
    // Returns 0 when disconnected, and -1, the default handed to firstInteger, when no account has
    // this name.
    if (!IsConnected())
        return 0;
    return Sql::firstInteger(db(), UserIdByName, {userName}, -1);
}

void TkxDataSet::UpdateUser(const TUserItem &item, AccountRowStamp *stamp)
{
    // Every column, login times included, is offered; the item's revision goes to UpdateStampedRow
    // along with the UserID key.
    UpdateStampedRow("UpdateUser", "UserAccounts", stamp, item.Revision(), [&] { return userFields(item, LoginTimes::Write); }, "UserID", item.Id());
}

void TkxDataSet::SaveUser(TUserItem &item)
{
    Write("SaveUser", [&](SQLite::Database &database) {
        // Without its new key the next save would insert the account once more.
        if (const auto id = Sql::updateOrInsert(database, "UserAccounts", userFields(item, LoginTimes::Keep), "UserID", item.Id()))
            item.setId(int(*id));
    });
}

void TkxDataSet::UpdateUserPassword(int userId, const QString &password)
{
    Write("UpdateUserPassword", [&](SQLite::Database &database) {
        // The password text is stored as passed; unlike CreateUserAccount, no hash is made here.
        Sql::exec(database, "UPDATE UserAccounts SET Password = ? WHERE UserID = ?", {password, userId});
    });
}

bool TkxDataSet::CreateUserAccount(const TAccountDataRec &data)
{
    bool created = false;
    Write("CreateUserAccount", [&](SQLite::Database &database) {
        const QString userName = data.UserName.text();
        // The name check and the insert run in the same Write callback, and a name already found
        // leaves created false.
        if (Sql::firstInteger(database, UserIdByName, {userName}, -1) != -1)
            return;
        // A new account starts on tariff 1 with pricing type 0, active, with zero credit and
        // credit limit and NoLimitCredit off. No expiry rule is set, the password is hashed, and
        // the creation time comes from clock().
        Sql::insert(database, "UserAccounts",
                    {{"UserName", userName},
                     {"SessionPricingID", 1},
                     {"PricingType", 0},
                     {"Password", PasswordHash::hash(data.Password.text())},
                     {"FirstName", data.FirstName.text()},
                     {"LastName", data.LastName.text()},
                     {"Birthday", data.Birthday.get()},
                     {"Adress", data.Adress.text()},
                     {"ZIP", data.Zip.text()},
                     {"City", data.City.text()},
                     {"Phone", data.Phone.text()},
                     {"Mail", data.Mail.text()},
                     {"Active", true},
                     {"NoLimitCredit", false},
                     {"Credit", Currency()},
                     {"CreditLimit", Currency()},
                     {"CanExpireFromFirstLogin", false},
                     {"CanExpireFromLastLogin", false},
                     {"CanExpireFromDate", false},
                     {"CreatedDate", clock().now()}});
        // created is set only after insert returns, so a throwing insert also leaves it false.
        created = true;
    });
    return created;
}
