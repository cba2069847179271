#pragma once

#include "billing/sessions/TFlatSession.h"
#include "billing/sessions/TUserSession.h"

// A user account's flat rate: a user session whose time is paid until FlatEndTime.
class TUserFlatSession final : public TFlatSession<TUserSession>
{
public:
    static std::unique_ptr<TUserFlatSession> Create(const Clock &clock, int userId, TDateTime flatEndTime);
    static std::unique_ptr<TUserFlatSession> CreateFromItem(const Clock &clock, const TSessionItem &stored, TDateTime flatEndTime);

private:
    friend class TSession;
    TUserFlatSession(const Clock &clock, TDateTime flatEndTime) : TFlatSession(clock, flatEndTime) {}
};
