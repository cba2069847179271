// TkxDataSet: the prepaid codes (tables CodeAccounts and CodeGrps).

#include "data/TkxDataSet.h"

#include "base/Clock.h"
#include "base/TextUtils.h"
#include "data/AccountColumns.h"
#include "data/Sql.h"
#include "data/TCodeItem.h"

namespace {

// The columns UpdateCode compares and writes, in that order.
Sql::Fields codeFields(const TCodeItem &item)
{
    // The code's own eight columns come first, and the expiry and login-time columns are appended
    // after them, so this list sets the order that UpdateCode compares and writes in.
    Sql::Fields fields{
        {"Code", item.Code()},
        {"SessionPricingID", item.PricingId()},
        {"PricingType", item.PricingType()},
        {"SessionFlatPricingID", item.FlatPricingId()},
        {"Sold", item.Sold()},
        {"Active", item.Active()},
        {"Credit", item.Credit()},
        {"OneUsing", item.OneUsing()},
    };
    AppendExpiryFields(fields, item);
    AppendLoginTimeFields(fields, item);
    return fields;
}

// Reads columns by name, so it works on the SELECT * rows of LoadCode whatever order the table's
// columns are in.
void fillCode(const SQLite::Statement &row, TCodeItem &item)
{
    item.setId(Sql::integer(row.getColumn("CodeID")));
    item.setPricingId(Sql::integer(row.getColumn("SessionPricingID")));
    item.setPricingType(Sql::integer(row.getColumn("PricingType")));
    item.setFlatPricingId(Sql::integer(row.getColumn("SessionFlatPricingID")));
    item.setCode(Sql::text(row.getColumn("Code")));
    item.setSold(Sql::flag(row.getColumn("Sold")));
    item.setActive(Sql::flag(row.getColumn("Active")));
    // A code always carries a limited credit, so the no-limit flag is cleared before Credit is
    // read in.
    item.setNoLimitCredit(false);
    item.setCredit(Sql::money(row.getColumn("Credit")));
    item.setOneUsing(Sql::flag(row.getColumn("OneUsing")));
    FillExpiryColumns(row, item);
}

// If several rows share a code, the lowest CodeID wins, the same row that GetCodeCredit reads.
constexpr char CodeIdByCode[] = "SELECT CodeID FROM CodeAccounts WHERE Code = ? ORDER BY CodeID LIMIT 1";
constexpr char GroupIdByName[] = "SELECT CodeGrpID FROM CodeGrps WHERE CodeGrpName = ? ORDER BY CodeGrpID LIMIT 1";
// Ticket codes are valid for a week from their first and their last login, once those rules are on.
constexpr int TicketCodeExpireDays = 7;
// The number of characters RandomCode is asked for in each new ticket code.
constexpr int TicketCodeLength = 10;

} // namespace

void TkxDataSet::LoadCode(int codeId, TCodeItem &item)
{
    if (!IsConnected())
        return;
    // Set before the query, so a missing row leaves Id at -1 as the not-found mark while the other
    // fields keep their old values; when not connected the item is left entirely untouched.
    item.setId(-1);
    Sql::firstRow(db(), "SELECT * FROM CodeAccounts WHERE CodeID = ?", {codeId}, [&](const SQLite::Statement &row) { fillCode(row, item); });
}

int TkxDataSet::FindCodeId(const QString &code)
{
    // Not connected gives 0 but an unknown code gives -1, so callers can tell the two apart.
    if (!IsConnected())
        return 0;
    return Sql::firstInteger(db(), CodeIdByCode, {code}, -1);
}

Currency TkxDataSet::GetCodeCredit(const QString &code)
{
    if (!IsConnected())
        return {};
    // Stays default-constructed when no row matches the code.
    Currency credit;
    Sql::firstRow(db(), "SELECT Credit FROM CodeAccounts WHERE Code = ? ORDER BY CodeID LIMIT 1", {code},
                  [&](const SQLite::Statement &row) { credit = Sql::money(row.getColumn(0)); });
    return credit;
}

void TkxDataSet::LoadCodeByCode(const QString &code, TCodeItem &item)
{
    // An unknown code finds -1, which no row has: Item.Id becomes -1.
    LoadCode(FindCodeId(code), item);
}

void TkxDataSet::UpdateCode(const TCodeItem &item, AccountRowStamp *stamp)
{
    // The fields go in as a lambda, so codeFields runs only when UpdateStampedRow calls it; the
    // row is picked by CodeID = item.Id().
    UpdateStampedRow("UpdateCode", "CodeAccounts", stamp, item.Revision(), [&] { return codeFields(item); }, "CodeID", item.Id());
}

void TkxDataSet::CreateTicketCode(const QString &groupName, QString &code, Currency credit)
{
    Write("CreateTicketCode", [&](SQLite::Database &database) {
        // The group is looked up and, if missing, created inside the same write as the code, so a
        // new group name gets its row and its id on first use.
        int groupId = Sql::firstInteger(database, GroupIdByName, {groupName}, -1);
        if (groupId == -1)
            groupId = int(Sql::insert(database, "CodeGrps", {{"CodeGrpName", groupName}}));
        const QString newCode = RandomCode(TicketCodeLength);
        const TDateTime now = clock().now();
        // All three expiry rules are off, so the seven-day limits and the ExpireDate of now have
        // no effect until a rule is switched on.
        Sql::insert(database, "CodeAccounts",
                    {{"SessionPricingID", 1},
                     {"CodeGrpID", groupId},
                     {"Active", true},
                     {"Sold", false},
                     {"Code", newCode},
                     {"Credit", credit},
                     {"CanExpireFromFirstLogin", false},
                     {"CanExpireFromLastLogin", false},
                     {"CanExpireFromDate", false},
                     {"OneUsing", false},
                     {"FirstLoginExpireDays", TicketCodeExpireDays},
                     {"LastLoginExpireDays", TicketCodeExpireDays},
                     {"CreatedDate", now},
                     {"ExpireDate", now}});
        // The code is handed back only after both inserts have run in the lambda; if the lambda
        // stops earlier, code keeps its old value.
        code = newCode;
    });
}

void TkxDataSet::LoadUnsoldCodes(QList<UnsoldCodeRow> &list)
{
    if (!IsConnected())
        return;
    // Rows collect in a local list and replace list in one assignment; when not connected, list
    // keeps what it held.
    QList<UnsoldCodeRow> codes;
    // CodeID breaks ties between equal codes, so the order is fixed.
    Sql::forEachRow(db(), "SELECT CodeID, Code, Credit FROM CodeAccounts WHERE Sold = 0 ORDER BY Code, CodeID", {}, [&](const SQLite::Statement &row) {
        codes.append({Sql::integer(row.getColumn(0)), Sql::text(row.getColumn(1)), Sql::money(row.getColumn(2))});
    });
    list = codes;
}
