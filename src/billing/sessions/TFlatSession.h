#pragma once

#include "base/Clock.h"
#include "base/DateTime.h"
#include "tariff/Moment.h"

// A flat rate running on an account: the session's time costs nothing and it runs until the booked
// end time, whatever the account's credit. AccountKind is TUserSession or TCodeSession.
template<typename AccountKind>
class TFlatSession : public AccountKind
{
public:
    TDateTime FlatEndTime() const { return m_FlatEndTime; }

    // Until the end time, to the millisecond.
    bool CanContinue() override
    {
        return !Moment::fromDateTime(m_FlatEndTime).isBefore(Moment::fromDateTime(this->Now()));
    }
    qint64 RemainingSeconds() override { return DateTime::WholeSecondsBetween(m_FlatEndTime, this->Now()); }

protected:
    TFlatSession(const Clock &clock, TDateTime flatEndTime) : AccountKind(clock), m_FlatEndTime(flatEndTime) {}

    // The flat rate was paid when it was booked: no tariff.
    void LoadPricing(int) override { AccountKind::LoadPricing(-1); }

private:
    TDateTime m_FlatEndTime = 0;
};
