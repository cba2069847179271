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
    // Example: start 10:00:20.500, end 10:05:40.000. startInMinute is 20500 and endSecond is 40.
    // The end first becomes 10:05:20.500, and since 20 < 40 it moves on to 10:06:20.500. An end of
    // 10:05:20.900 has endSecond 20 and becomes 10:05:20.500, which is 400 ms earlier.
    const qint64 startInMinute = DateTime::split(startTime).msecsOfDay % MSecsPerMinute;
    DateTime::Parts end = DateTime::split(endTime);
    const qint64 endSecond = end.msecsOfDay % MSecsPerMinute / 1000;
    end.msecsOfDay += startInMinute - end.msecsOfDay % MSecsPerMinute;
    if (startInMinute / 1000 < endSecond)
        end.msecsOfDay += MSecsPerMinute;
    // Adding a minute can pass midnight. An end of 23:59:50 with a start at second 20 gives
    // 24:00:20, which is carried to 00:00:20 of the next day.
    if (end.msecsOfDay >= MSecsPerDay) {
        end.msecsOfDay -= MSecsPerDay;
        ++end.days;
    }
    return DateTime::join(end);
}

// The end time is passed separately so that AddSession stores item.EndTime() unchanged, while
// UpdateSession stores the aligned or standing end.
StoredSessionRow storedRow(const TSessionItem &item, TDateTime endTime)
{
    return {item.Id(), item.ClientId(), item.SessionType(), item.StartTime(), endTime, item.AccountId(), item.StartCredit(), item.LastCredit(), item.LogedOut()};
}

// The columns of a Sessions row, in the order UpdateSession compares them.
Sql::Fields sessionFields(const StoredSessionRow &row, Sql::Match endTimeMatch)
{
    // A row without session type belongs to no station.
    const Sql::Value clientId = row.SessionType == TSessionType::stNone ? Sql::Value(Sql::null) : Sql::Value(row.ClientId);
    // AddSession passes Match::Exact for EndTime and UpdateSession passes Match::ToTheSecond; no
    // other column names a match.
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

void TkxDataSet::LoadStationSession(int clientId, TSessionItem &item)
{
    if (!IsConnected())
        return;
    // Id -1 marks a station without a session, and the other fields keep what item held. When the
    // station has several rows, the lowest SessionID is read.
    item.setId(-1);
    Sql::firstRow(db(), "SELECT * FROM Sessions WHERE ClientID = ? ORDER BY SessionID", {clientId}, [&](const SQLite::Statement &row) {
        item.setId(Sql::integer(row.getColumn("SessionID")));
        item.setClientId(Sql::integer(row.getColumn("ClientID")));
        item.setSessionType(Sql::enumeration<TSessionType>(row.getColumn("SessionType")));
        item.setStartTime(Sql::time(row.getColumn("StartTime")));
        item.setEndTime(Sql::time(row.getColumn("EndTime")));
        item.setAccountId(Sql::integer(row.getColumn("AccountID")));
        item.setStartCredit(Sql::money(row.getColumn("StartCredit")));
        item.setLastCredit(Sql::money(row.getColumn("LastCredit")));
        item.setLogedOut(Sql::flag(row.getColumn("LogedOut")));
    });
}

void TkxDataSet::AddSession(TSessionItem &item)
{
    Write("AddSession", [&](SQLite::Database &database) {
        // The end time is stored as the item has it, not aligned, and the new SessionID is written
        // back to the item.
        item.setId(int(Sql::insert(database, "Sessions", sessionFields(storedRow(item, item.EndTime()), Sql::Match::Exact))));
    });
}

void TkxDataSet::UpdateSession(const TSessionItem &item, SessionRowStamp *stamp)
{
    // A logged-out session's clock stands: its end is stored as it is, so that a restart bills the
    // time it would have billed before.
    const TDateTime endTime = item.LogedOut() ? item.EndTime() : alignedEndTime(item.StartTime(), item.EndTime());
    const StoredSessionRow row = storedRow(item, endTime);
    // UpdateStampedRow receives the stored row itself, so it is given the aligned or standing end
    // time rather than item.EndTime(); the field list is built by the callback with the same row.
    UpdateStampedRow("UpdateSession", "Sessions", stamp, row, [&] { return sessionFields(row, Sql::Match::ToTheSecond); }, "SessionID", item.Id());
}

void TkxDataSet::DeleteSession(const TSessionItem &item)
{
    // Only the running-session row goes; SessionHistory rows are not touched.
    Write("DeleteSession", [&](SQLite::Database &database) { Sql::exec(database, "DELETE FROM Sessions WHERE SessionID = ?", {item.Id()}); });
}

void TkxDataSet::MoveSession(int sessionId, int clientId)
{
    Write("MoveSession", [&](SQLite::Database &database) {
        // Only the owning station changes; times and credits stay as stored.
        Sql::exec(database, "UPDATE Sessions SET ClientID = ? WHERE SessionID = ?", {clientId, sessionId});
    });
}

void TkxDataSet::SaveSessionHistory(const TLogHistoryRec &rec)
{
    Write("SaveSessionHistory", [&](SQLite::Database &database) {
        const int sessionId = rec.SessionID;
        // The row is keyed by SessionID, which is passed both as a column and as the key. AdminID
        // comes from the data set's current admin rather than from rec, and SessionType is stored
        // as its raw value.
        Sql::updateOrInsert(database, "SessionHistory",
                            {{"SessionID", sessionId},
                             {"ClientID", int(rec.ClientID)},
                             {"AdminID", AdminId()},
                             {"AccountID", int(rec.AccountID)},
                             {"SessionType", int(rec.SessionType.raw())},
                             {"StartTime", rec.StartTime.get()},
                             {"EndTime", rec.EndTime.get()},
                             {"TactDuration", int(rec.TactDuration)},
                             {"Cost", rec.Cost.get()}},
                            "SessionID", sessionId);
    });
}

void TkxDataSet::LoadLogHistory(int accountId, TSessionType sessionType, TLogHistoryList &list)
{
    if (!IsConnected())
        return;
    // Rows are read into a local list in SessionID order and assigned at the end, so a
    // disconnected data set or a throwing read leaves list as it was.
    TLogHistoryList history;
    Sql::forEachRow(db(), "SELECT * FROM SessionHistory WHERE AccountID = ? AND SessionType = ? ORDER BY SessionID",
                    {accountId, sessionType}, [&](const SQLite::Statement &row) {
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
    list = history;
}
