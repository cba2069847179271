/*
 * Runs a guest's session: new or restored, with no account and the tariff cleared, so only its
 * purchases are billed.
 */
#include "billing/sessions/TGuestSession.h"

TGuestSession::TGuestSession(const Clock &clock) : TPostPaidSession(clock, TSessionType::stGuest) {}

std::unique_ptr<TGuestSession> TGuestSession::Create(const Clock &clock)
{
    return NewSession<TGuestSession>(clock);
}

std::unique_ptr<TGuestSession> TGuestSession::CreateFromItem(const Clock &clock, const TSessionItem &stored)
{
    return RestoredSession<TGuestSession>(clock, stored);
}

void TGuestSession::LoadAccount()
{
    // No tariff: the time is free.
    LoadPricing(-1);
}
