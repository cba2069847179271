/*
 * Builds flat-rate user sessions, either new for a user id or restored from a stored session item,
 * each carrying the time its flat rate ends.
 */
#include "billing/sessions/TUserFlatSession.h"

std::unique_ptr<TUserFlatSession> TUserFlatSession::Create(const Clock &clock, int userId, TDateTime flatEndTime)
{
    return NewAccountSession<TUserFlatSession>(clock, userId, flatEndTime);
}

std::unique_ptr<TUserFlatSession> TUserFlatSession::CreateFromItem(const Clock &clock, const TSessionItem &stored, TDateTime flatEndTime)
{
    return RestoredSession<TUserFlatSession>(clock, stored, flatEndTime);
}
