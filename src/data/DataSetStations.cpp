// TkxDataSet: the stations (table Clients).

#include "data/TkxDataSet.h"

#include "base/TextUtils.h"
#include "data/Sql.h"

namespace {

// Shared by LoadClients and LoadClient, so both map the Clients columns the same way; ClientType
// is read as an enumeration.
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

void TkxDataSet::LoadClients(TClientItems &items)
{
    if (!IsConnected())
        return;
    // The list is cleared only once the connection is known, then refilled in ClientID order.
    items.Clear();
    Sql::forEachRow(db(), "SELECT * FROM Clients ORDER BY ClientID", {}, [&](const SQLite::Statement &row) { fillClient(row, items.Add()); });
}

void TkxDataSet::LoadClient(int clientId, TClientItem &item)
{
    if (!IsConnected())
        return;
    // -1 remains when no row has this id, and the other fields then keep what item held.
    item.setId(-1);
    Sql::firstRow(db(), "SELECT * FROM Clients WHERE ClientID = ?", {clientId}, [&](const SQLite::Statement &row) { fillClient(row, item); });
}

void TkxDataSet::AddClient(TClientItem &item)
{
    // Guid comes from the item, while IdStr is freshly generated. The assigned ClientID is written
    // back to item.
    Write("AddClient", [&](SQLite::Database &database) {
        const qint64 id = Sql::insert(database, "Clients",
                                      {{"Guid", item.Guid()},
                                       {"IdStr", NewGuidText()},
                                       {"ClientName", item.Name()},
                                       {"PostSessionPricingID", item.PostPricingId()},
                                       {"PreSessionPricingID", item.PrePricingId()},
                                       {"ProfileID", item.ProfileId()},
                                       {"Active", item.Active()},
                                       {"ClientType", item.ClientType()}});
        item.setId(int(id));
    });
}
