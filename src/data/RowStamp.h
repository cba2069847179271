#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/Enums.h"

#include <QtGlobal>

// What a writer last stored into a row it stores again and again (TkxDataSet::UpdateRow), and the
// write that left the row holding it (WrittenRows::remember). While the row is still remembered
// from that write and the writer's values are the same, storing them again would change nothing,
// so the row need not even be built: a running session and its account are stored every second and
// change about once a minute.
template<typename Values>
struct RowStamp
{
    Values values{};
    // 0: no write vouches for the row.
    quint64 write = 0;
};

// An account row is made from its item alone: the item's revision stands for all of its values.
using AccountRowStamp = RowStamp<quint64>;

// The values of a running session's row as TkxDataSet::UpdateSession stores them.
struct StoredSessionRow
{
    int Id = 0;
    int ClientId = 0;
    TSessionType SessionType{};
    TDateTime StartTime = 0;
    // Moved up to a whole number of minutes after StartTime while the session runs.
    TDateTime EndTime = 0;
    int AccountId = 0;
    Currency StartCredit;
    Currency LastCredit;
    bool LogedOut = false;

    bool operator==(const StoredSessionRow &) const = default;
};
using SessionRowStamp = RowStamp<StoredSessionRow>;
