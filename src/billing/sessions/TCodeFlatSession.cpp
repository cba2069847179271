#include "billing/sessions/TCodeFlatSession.h"

std::unique_ptr<TCodeFlatSession> TCodeFlatSession::Create(const Clock &clock, int CodeId, TDateTime FlatEndTime)
{
    return NewAccountSession<TCodeFlatSession>(clock, CodeId, FlatEndTime);
}

std::unique_ptr<TCodeFlatSession> TCodeFlatSession::CreateFromItem(const Clock &clock, const TSessionItem &Stored, TDateTime FlatEndTime)
{
    return RestoredSession<TCodeFlatSession>(clock, Stored, FlatEndTime);
}
