// TkxDataSet: whether an account is in use and whether it has expired.

#include "data/TkxDataSet.h"

#include "base/Clock.h"
#include "data/AccountTable.h"
#include "data/Sql.h"

#include <string>

namespace {

// The expiry rules over an account row "a" left-joined with its running session "s"; ?1 is now.
// Times are compared to the millisecond, so that the double's last bit cannot decide a boundary.
// A login time counts as present when it is neither NULL nor the zero time that an unset time of
// an account object is written as.
constexpr char ExpiryRules[] =
    // A: more days since the first login than allowed.
    "(a.CanExpireFromFirstLogin <> 0 AND IFNULL(a.FirstLogin, 0) <> 0"
    " AND round((?1 - a.FirstLoginExpireDays - a.FirstLogin) * 86400000) > 0)"
    // B: more days since the last login than allowed.
    " OR (a.CanExpireFromLastLogin <> 0 AND IFNULL(a.LastLogin, 0) <> 0"
    " AND round((?1 - a.LastLoginExpireDays - a.LastLogin) * 86400000) > 0)"
    // C: past the expiry date; a zero date is long past.
    " OR (a.CanExpireFromDate <> 0 AND a.ExpireDate IS NOT NULL AND round((?1 - a.ExpireDate) * 86400000) > 0)";
// D, codes only: a one-session code that has been used and is not running now.
constexpr char OneSessionRule[] = " OR (a.OneUsing <> 0 AND s.SessionID IS NULL AND IFNULL(a.FirstLogin, 0) <> 0)";

// ?2 is the account's key, ?3 the session type of its kind.
std::string accountStateSql(const AccountTable &account, bool oneSessionRule)
{
    return std::string("SELECT s.SessionID IS NOT NULL, ") + ExpiryRules + (oneSessionRule ? OneSessionRule : "") + " FROM "
           + account.table + " a LEFT JOIN Sessions s ON s.AccountID = a." + account.keyColumn + " AND s.SessionType = ?3"
           + " WHERE a." + account.keyColumn + " = ?2 LIMIT 1";
}

} // namespace

AccountState TkxDataSet::CheckUserAccount(int userId)
{
    return CheckAccount(TAccountType::atUser, userId);
}

AccountState TkxDataSet::CheckCodeAccount(int codeId)
{
    return CheckAccount(TAccountType::atCode, codeId);
}

AccountState TkxDataSet::CheckAccount(TAccountType kind, int accountId)
{
    AccountState state;
    if (!IsConnected())
        return state;
    const AccountTable account = *AccountTableOf(kind);
    const std::string sql = accountStateSql(account, kind == TAccountType::atCode);
    Sql::firstRow(db(), sql.c_str(), {clock().now(), accountId, account.sessionType}, [&](const SQLite::Statement &row) {
        state.InUse = Sql::flag(row.getColumn(0));
        state.Expired = Sql::flag(row.getColumn(1));
    });
    return state;
}
