#include "billing/sessions/TUserFlatSession.h"

std::unique_ptr<TUserFlatSession> TUserFlatSession::Create(const Clock &clock, int UserId, TDateTime FlatEndTime)
{
    return NewAccountSession<TUserFlatSession>(clock, UserId, FlatEndTime);
}

std::unique_ptr<TUserFlatSession> TUserFlatSession::CreateFromItem(const Clock &clock, const TSessionItem &Stored, TDateTime FlatEndTime)
{
    return RestoredSession<TUserFlatSession>(clock, Stored, FlatEndTime);
}
