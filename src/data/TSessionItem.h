#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/Enums.h"
#include "data/ItemProperty.h"

// The persistent state of a running session: its row of Sessions.
class TSessionItem final : public TNotifyingItem<TSessionItem>
{
    // SessionID, assigned by the database.
    NOTIFYING_PROPERTY(int, Id)
    NOTIFYING_PROPERTY(int, ClientId)
    NOTIFYING_PROPERTY(TSessionType, SessionType)
    NOTIFYING_PROPERTY(TDateTime, StartTime)
    // The last time the clock ran.
    NOTIFYING_PROPERTY(TDateTime, EndTime)
    // UserID, CodeID or EmployeeID; 0 for sessions without account.
    NOTIFYING_PROPERTY(int, AccountId)
    NOTIFYING_PROPERTY(Currency, StartCredit)
    NOTIFYING_PROPERTY(Currency, LastCredit)

public:
    // The customer has left, but the session still waits for payment. Its setter raises
    // OnLogedOutChange after OnChange, so that the station learns of it.
    bool LogedOut() const { return m_LogedOut; }
    void setLogedOut(bool value);

    std::function<void(TSessionItem *sender)> OnLogedOutChange;

    // Copies the nine values through the setters.
    void Assign(const TSessionItem &source);

private:
    bool m_LogedOut = false;
};
