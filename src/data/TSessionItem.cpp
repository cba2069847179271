/*
 * Gives the session item its LogedOut setter, which notifies only on a real change, and a
 * value-by-value copy.
 */
#include "data/TSessionItem.h"

void TSessionItem::setLogedOut(bool value)
{
    if (ChangeTo(m_LogedOut, value) && OnLogedOutChange)
        OnLogedOutChange(this);
}

void TSessionItem::Assign(const TSessionItem &source)
{
    setId(source.Id());
    setClientId(source.ClientId());
    setSessionType(source.SessionType());
    setStartTime(source.StartTime());
    setEndTime(source.EndTime());
    setAccountId(source.AccountId());
    setStartCredit(source.StartCredit());
    setLastCredit(source.LastCredit());
    // LogedOut is copied last, so its handler sees every other value already copied.
    setLogedOut(source.LogedOut());
}
