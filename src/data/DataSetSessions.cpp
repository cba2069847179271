// TkxDataSet: running sessions (table Sessions) and finished ones (table SessionHistory).

#include "data/TkxDataSet.h"

#include "data/Sql.h"
#include "data/TSessionItem.h"

namespace {

constexpr qint64 MSecsPerMinute = 60'000;
constexpr qint64 MSecsPerDay = 86'400'000;

// The end of a running session as stored: moved up to a whole number of minutes after its start
// (seconds and milliseconds taken from StartTime, one minute more when EndTime's seconds were past
// StartTime's). EndTime moves every second, its stored form once a minute.
TDateTime alignedEndTime(TDateTime startTime, TDateTime endTime)
{
    const qint64 startInMinute = DateTime::split(startTime).msecsOfDay % MSecsPerMinute;
    DateTime::Parts end = DateTime::split(endTime);
    const qint64 endSecond = end.msecsOfDay % MSecsPerMinute / 1000;
    end.msecsOfDay += startInMinute - end.msecsOfDay % MSecsPerMinute;
    if (startInMinute / 1000 < endSecond)
        end.msecsOfDay += MSecsPerMinute;
    if (end.msecsOfDay >= MSecsPerDay) {
        end.msecsOfDay -= MSecsPerDay;
        ++end.days;
    }
    return DateTime::join(end);
}

StoredSessionRow storedRow(const TSessionItem &item, TDateTime endTime)
{
    return {item.Id(), item.ClientId(), item.SessionType(), item.StartTime(), endTime, item.AccountId(), item.StartCredit(), item.LastCredit(), item.LogedOut()};
}

// The columns of a Sessions row, in the order UpdateSession compares them.
Sql::Fields sessionFields(const StoredSessionRow &row, Sql::Match endTimeMatch)
{
    // A row without session type belongs to no station.
    const Sql::Value clientId = row.SessionType == TSessionType::stNone ? Sql::Value(Sql::null) : Sql::Value(row.ClientId);
    return {
        {"ClientID", clientId},
        {"SessionType", row.SessionType},
        {"StartTime", row.StartTime},
        {"EndTime", row.EndTime, endTimeMatch},
        {"AccountID", row.AccountId},
        {"StartCredit", row.StartCredit},
        {"LastCredit", row.LastCredit},
        {"LogedOut", row.LogedOut},
    };
}

} // namespace

void TkxDataSet::LoadStationSession(int ClientID, TSessionItem &Item)
{
    if (!IsConnected())
        return;
    Item.setId(-1);
    Sql::firstRow(db(), "SELECT * FROM Sessions WHERE ClientID = ? ORDER BY SessionID", {ClientID}, [&](const SQLite::Statement &row) {
        Item.setId(Sql::integer(row.getColumn("SessionID")));
        Item.setClientId(Sql::integer(row.getColumn("ClientID")));
        Item.setSessionType(Sql::enumeration<TSessionType>(row.getColumn("SessionType")));
        Item.setStartTime(Sql::time(row.getColumn("StartTime")));
        Item.setEndTime(Sql::time(row.getColumn("EndTime")));
        Item.setAccountId(Sql::integer(row.getColumn("AccountID")));
        Item.setStartCredit(Sql::money(row.getColumn("StartCredit")));
        Item.setLastCredit(Sql::money(row.getColumn("LastCredit")));
        Item.setLogedOut(Sql::flag(row.getColumn("LogedOut")));
    });
}

void TkxDataSet::AddSession(TSessionItem &Item)
{
    Write("AddSession", [&](SQLite::Database &database) {
        Item.setId(int(Sql::insert(database, "Sessions", sessionFields(storedRow(Item, Item.EndTime()), Sql::Match::Exact))));
    });
}

void TkxDataSet::UpdateSession(const TSessionItem &Item, SessionRowStamp *Stamp)
{
    // A logged-out session's clock stands: its end is stored as it is, so that a restart bills the
    // time it would have billed before.
    const TDateTime endTime = Item.LogedOut() ? Item.EndTime() : alignedEndTime(Item.StartTime(), Item.EndTime());
    const StoredSessionRow row = storedRow(Item, endTime);
    UpdateStampedRow("UpdateSession", "Sessions", Stamp, row, [&] { return sessionFields(row, Sql::Match::ToTheSecond); }, "SessionID", Item.Id());
}

void TkxDataSet::DeleteSession(const TSessionItem &Item)
{
    Write("DeleteSession", [&](SQLite::Database &database) { Sql::exec(database, "DELETE FROM Sessions WHERE SessionID = ?", {Item.Id()}); });
}

void TkxDataSet::MoveSession(int SessionID, int ClientID)
{
    Write("MoveSession", [&](SQLite::Database &database) {
        Sql::exec(database, "UPDATE Sessions SET ClientID = ? WHERE SessionID = ?", {ClientID, SessionID});
    });
}

void TkxDataSet::SaveSessionHistory(const TLogHistoryRec &Rec)
{
    Write("SaveSessionHistory", [&](SQLite::Database &database) {
        const int sessionId = Rec.SessionID;
        Sql::updateOrInsert(database, "SessionHistory",
                            {{"SessionID", sessionId},
                             {"ClientID", int(Rec.ClientID)},
                             {"AdminID", AdminId()},
                             {"AccountID", int(Rec.AccountID)},
                             {"SessionType", int(Rec.SessionType.raw())},
                             {"StartTime", Rec.StartTime.get()},
                             {"EndTime", Rec.EndTime.get()},
                             {"TactDuration", int(Rec.TactDuration)},
                             {"Cost", Rec.Cost.get()}},
                            "SessionID", sessionId);
    });
}

void TkxDataSet::LoadLogHistory(int AccountID, TSessionType SessionType, TLogHistoryList &List)
{
    if (!IsConnected())
        return;
    TLogHistoryList history;
    Sql::forEachRow(db(), "SELECT * FROM SessionHistory WHERE AccountID = ? AND SessionType = ? ORDER BY SessionID",
                    {AccountID, SessionType}, [&](const SQLite::Statement &row) {
                        TLogHistoryRec &rec = history.emplace_back();
                        rec.SessionID = Sql::integer(row.getColumn("SessionID"));
                        rec.ClientID = Sql::integer(row.getColumn("ClientID"));
                        rec.AdminID = Sql::integer(row.getColumn("AdminID"));
                        rec.AccountID = Sql::integer(row.getColumn("AccountID"));
                        rec.SessionType = Sql::enumeration<TSessionType>(row.getColumn("SessionType"));
                        rec.StartTime = Sql::time(row.getColumn("StartTime"));
                        rec.EndTime = Sql::time(row.getColumn("EndTime"));
                        rec.TactDuration = Sql::integer(row.getColumn("TactDuration"));
                        rec.Cost = Sql::money(row.getColumn("Cost"));
                    });
    List = history;
}
