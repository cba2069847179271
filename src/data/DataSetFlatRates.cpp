// TkxDataSet: flat rates (table FlatRates) and the flat rates booked on accounts.

#include "data/TkxDataSet.h"

#include "base/Clock.h"
#include "data/AccountTable.h"
#include "data/Sql.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// The PricingType value of an account that books a flat rate; GetAccountFlatId finds a rate only
// for accounts with this type.
constexpr int PricingTypeFlatRate = 1;

// The duration of a flat rate from its FlatDays, FlatHours and FlatMinutes columns, starting at
// column `first`. A duration beyond the Integer range is cut to it rather than wrapping around.
int flatSeconds(const SQLite::Statement &row, int first)
{
    // Summed in 64 bits: 1 day, 2 hours and 30 minutes give 86400 + 7200 + 1800 = 95400 seconds;
    // 30000 days give 2,592,000,000, which the clamp cuts to 2,147,483,647.
    const qint64 seconds = qint64(Sql::integer(row.getColumn(first))) * 86400 + qint64(Sql::integer(row.getColumn(first + 1))) * 3600
                           + qint64(Sql::integer(row.getColumn(first + 2))) * 60;
    return int(std::clamp<qint64>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A query of one account row "a" of the kind's table, by its key.
std::string accountSql(const char *select, const AccountTable &account, const char *join = "", const char *condition = "")
{
    // The condition is appended after the key comparison, so it can add AND clauses, ORDER BY or
    // LIMIT.
    return std::string(select) + " FROM " + account.table + " a" + join + " WHERE a." + account.keyColumn + " = ?" + condition;
}

} // namespace

void TkxDataSet::GetFlatEndTime(TAccountType kind, int accountId, TFlatEndInfo &info)
{
    if (!IsConnected())
        return;
    // Reset only after the connection check; an unknown kind, a missing row or a NULL FlatEndTime
    // all leave info at its default.
    info = {};
    const auto account = AccountTableOf(kind);
    if (!account)
        return;
    const std::string sql = accountSql("SELECT a.FlatEndTime", *account);
    Sql::firstRow(db(), sql.c_str(), {accountId}, [&](const SQLite::Statement &row) {
        if (!row.getColumn(0).isNull())
            info = {true, Sql::time(row.getColumn(0))};
    });
}

void TkxDataSet::SetFlatEndTime(TAccountType kind, int accountId, const TFlatEndInfo &info)
{
    const auto account = AccountTableOf(kind);
    if (!IsConnected() || !account)
        return;
    // The table and key column come from AccountTableOf, not from callers, which is why they are
    // spliced into the text while the values are bound.
    const std::string sql = std::string("UPDATE ") + account->table + " SET FlatEndTime = ? WHERE " + account->keyColumn + " = ?";
    StartTrackingChanges();
    JoinBatch();
    // No flat is written as NULL, which GetFlatEndTime reads back as no flat.
    Sql::exec(db(), sql.c_str(), {info.HasFlat ? Sql::Value(info.EndTime) : Sql::Value(Sql::null), accountId});
    // Inside an open batch AnnounceCommitted is not called here.
    if (m_batchDepth == 0)
        AnnounceCommitted();
}

void TkxDataSet::ClearUserFlat(int userId)
{
    // A value-initialised TFlatEndInfo has HasFlat false, so this writes NULL.
    SetFlatEndTime(TAccountType::atUser, userId, {});
}

void TkxDataSet::ClearCodeFlat(int codeId)
{
    SetFlatEndTime(TAccountType::atCode, codeId, {});
}

void TkxDataSet::GetAccountFlatId(TAccountType kind, int accountId, TAccountFlatId &id)
{
    if (!IsConnected())
        return;
    // Reset only after the connection check, so when not connected id keeps its old values.
    id.Found = false;
    const auto account = AccountTableOf(kind);
    if (!account)
        return;
    // The account row joined with the flat rate it books; no row when either is missing.
    const std::string sql = accountSql("SELECT f.FlatId", *account, " INNER JOIN FlatRates f ON f.ID = a.SessionFlatPricingID",
                                       " AND a.PricingType = ? ORDER BY f.ID LIMIT 1");
    Sql::firstRow(db(), sql.c_str(), {accountId, PricingTypeFlatRate}, [&](const SQLite::Statement &row) {
        id.Found = true;
        id.FlatId = Sql::text(row.getColumn(0));
    });
}

void TkxDataSet::LoadFlatRate(const QString &flatId, TFlatRateInfo &info)
{
    if (!IsConnected())
        return;
    info.Id = -1;
    Sql::firstRow(db(), "SELECT ID, FlatPrice, FlatDays, FlatHours, FlatMinutes FROM FlatRates WHERE FlatId = ? ORDER BY ID LIMIT 1", {flatId},
                  [&](const SQLite::Statement &row) {
                      info.Id = Sql::integer(row.getColumn(0));
                      info.Price = Sql::money(row.getColumn(1));
                      info.Seconds = flatSeconds(row, 2);
                      // The end the rate would have if it were booked now.
                      info.EndTime = clock().now() + DateTime::fromSeconds(info.Seconds);
                  });
}

void TkxDataSet::LoadFlatRateList(TFlatPricingList &list)
{
    if (!IsConnected())
        return;
    // Built locally and assigned at the end; when not connected, list keeps its old entries.
    TFlatPricingList flatRates;
    Sql::forEachRow(db(), "SELECT FlatId, FlatName, FlatPrice, FlatDays, FlatHours, FlatMinutes FROM FlatRates ORDER BY ID", {},
                    [&](const SQLite::Statement &row) {
                        TFlatPricingRec &flatRate = flatRates.emplace_back();
                        flatRate.FlatId = Sql::text(row.getColumn(0));
                        flatRate.FlatName = Sql::text(row.getColumn(1));
                        flatRate.FlatPrice = Sql::money(row.getColumn(2));
                        flatRate.Duration = flatSeconds(row, 3);
                    });
    list = flatRates;
}

int TkxDataSet::GetFlatRateCount()
{
    if (!IsConnected())
        return 0;
    // Not connected also gives 0, the same as an empty table.
    return Sql::firstInteger(db(), "SELECT COUNT(*) FROM FlatRates", {}, 0);
}
