/*
 * Builds a code flat-rate session, new for a code id or restored from its stored row, carrying the
 * flat end time.
 */
#include "billing/sessions/TCodeFlatSession.h"

std::unique_ptr<TCodeFlatSession> TCodeFlatSession::Create(const Clock &clock, int codeId, TDateTime flatEndTime)
{
    return NewAccountSession<TCodeFlatSession>(clock, codeId, flatEndTime);
}

std::unique_ptr<TCodeFlatSession> TCodeFlatSession::CreateFromItem(const Clock &clock, const TSessionItem &stored, TDateTime flatEndTime)
{
    return RestoredSession<TCodeFlatSession>(clock, stored, flatEndTime);
}
