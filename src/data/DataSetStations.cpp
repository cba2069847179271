// TkxDataSet: the stations (table Clients).

#include "data/TkxDataSet.h"

#include "base/TextUtils.h"
#include "data/Sql.h"

namespace {

void fillClient(const SQLite::Statement &row, TClientItem &item)
{
    item.setId(Sql::integer(row.getColumn("ClientID")));
    item.setGuid(Sql::text(row.getColumn("Guid")));
    item.setName(Sql::text(row.getColumn("ClientName")));
    item.setPostPricingId(Sql::integer(row.getColumn("PostSessionPricingID")));
    item.setPrePricingId(Sql::integer(row.getColumn("PreSessionPricingID")));
    item.setProfileId(Sql::integer(row.getColumn("ProfileID")));
    item.setActive(Sql::flag(row.getColumn("Active")));
    item.setClientType(Sql::enumeration<TkxClientType>(row.getColumn("ClientType")));
}

} // namespace

void TkxDataSet::LoadClients(TClientItems &Items)
{
    if (!IsConnected())
        return;
    Items.Clear();
    Sql::forEachRow(db(), "SELECT * FROM Clients ORDER BY ClientID", {}, [&](const SQLite::Statement &row) { fillClient(row, Items.Add()); });
}

void TkxDataSet::LoadClient(int ClientID, TClientItem &Item)
{
    if (!IsConnected())
        return;
    Item.setId(-1);
    Sql::firstRow(db(), "SELECT * FROM Clients WHERE ClientID = ?", {ClientID}, [&](const SQLite::Statement &row) { fillClient(row, Item); });
}

void TkxDataSet::AddClient(TClientItem &Item)
{
    Write("AddClient", [&](SQLite::Database &database) {
        const qint64 id = Sql::insert(database, "Clients",
                                      {{"Guid", Item.Guid()},
                                       {"IdStr", NewGuidText()},
                                       {"ClientName", Item.Name()},
                                       {"PostSessionPricingID", Item.PostPricingId()},
                                       {"PreSessionPricingID", Item.PrePricingId()},
                                       {"ProfileID", Item.ProfileId()},
                                       {"Active", Item.Active()},
                                       {"ClientType", Item.ClientType()}});
        Item.setId(int(id));
    });
}
