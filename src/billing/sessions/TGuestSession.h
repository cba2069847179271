#pragma once

#include "billing/sessions/TPostPaidSession.h"

// A guest's session: its time costs nothing, only what it buys is paid at the end.
class TGuestSession final : public TPostPaidSession
{
public:
    static std::unique_ptr<TGuestSession> Create(const Clock &clock);
    static std::unique_ptr<TGuestSession> CreateFromItem(const Clock &clock, const TSessionItem &stored);

    void LoadAccount() override;

private:
    friend class TSession;
    explicit TGuestSession(const Clock &clock);
};
