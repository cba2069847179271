/*
 * Runs the pay-later session: priced by the station's pay-later tariff, it never lacks credit, and
 * what is owed is its time cost plus its open items.
 */
#include "billing/sessions/TPostPaidSession.h"

#include "billing/sessions/SessionStation.h"

TPostPaidSession::TPostPaidSession(const Clock &clock, TSessionType kind) : TSession(clock, kind) {}

std::unique_ptr<TPostPaidSession> TPostPaidSession::Create(const Clock &clock)
{
    return NewSession<TPostPaidSession>(clock);
}

std::unique_ptr<TPostPaidSession> TPostPaidSession::CreateFromItem(const Clock &clock, const TSessionItem &stored)
{
    return RestoredSession<TPostPaidSession>(clock, stored);
}

void TPostPaidSession::LoadAccount()
{
    // No station means no tariff.
    LoadPricing(Client() ? Client()->PostPricingId() : -1);
}

void TPostPaidSession::FillBarData(TBarData &bar)
{
    TSession::FillBarData(bar);
    // Counts up: the time used, not the time left.
    bar.DurationTime = SecondsAsTime(ElapsedSeconds());
}

void TPostPaidSession::FillSessionInfo(TSessionInfoRec &rec)
{
    TSession::FillSessionInfo(rec);
    rec.TimeFree = false;
}

void TPostPaidSession::FillSessionState(TSessionStatusRec &rec)
{
    TSession::FillSessionState(rec);
    rec.TimeFree = false;
    rec.TimeValue = SecondsAsTime(ElapsedSeconds());
    // No credit is reported for a session that owes at the end.
    rec.CreditLeft = Currency();
}

TPayTypes TPostPaidSession::GetPayTypes(Currency)
{
    // The final bill must be settled: nothing can be left open any more.
    if (InFinalBill())
        return {TPayType::ptCash};
    // Before the final bill an amount can still be left open on the account.
    return {TPayType::ptCash, TPayType::ptDebit};
}

TWareTypes TPostPaidSession::GetWareTypes()
{
    return SessionWareTypes;
}

bool TPostPaidSession::CanContinue()
{
    return true;
}

bool TPostPaidSession::HasCredit(Currency)
{
    return true;
}

Currency TPostPaidSession::AvailableCredit()
{
    return Currency();
}

bool TPostPaidSession::HasCreditLimit()
{
    return false;
}

int TPostPaidSession::BillableMinutes()
{
    return UsedMinutes();
}

Currency TPostPaidSession::AmountDue()
{
    // Example: time worth 4 and open items of 2 make 6 due.
    return TimeCost() + OpenSalesTotal();
}

void TPostPaidSession::BuildBill(TSaleList &list)
{
    list.append(BuildTimeLine());
    ListOpenItems(list);
}
