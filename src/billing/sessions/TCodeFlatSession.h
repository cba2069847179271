#pragma once

#include "billing/sessions/TCodeSession.h"
#include "billing/sessions/TFlatSession.h"

// A prepaid code's flat rate: a code session whose time is paid until FlatEndTime.
class TCodeFlatSession final : public TFlatSession<TCodeSession>
{
public:
    static std::unique_ptr<TCodeFlatSession> Create(const Clock &clock, int codeId, TDateTime flatEndTime);
    static std::unique_ptr<TCodeFlatSession> CreateFromItem(const Clock &clock, const TSessionItem &stored, TDateTime flatEndTime);

private:
    friend class TSession;
    TCodeFlatSession(const Clock &clock, TDateTime flatEndTime) : TFlatSession(clock, flatEndTime) {}
};
