#include "billing/sessions/TPostPaidSession.h"

#include "billing/sessions/SessionStation.h"

TPostPaidSession::TPostPaidSession(const Clock &clock, TSessionType Kind) : TSession(clock, Kind) {}

std::unique_ptr<TPostPaidSession> TPostPaidSession::Create(const Clock &clock)
{
    return NewSession<TPostPaidSession>(clock);
}

std::unique_ptr<TPostPaidSession> TPostPaidSession::CreateFromItem(const Clock &clock, const TSessionItem &Stored)
{
    return RestoredSession<TPostPaidSession>(clock, Stored);
}

void TPostPaidSession::LoadAccount()
{
    LoadPricing(Client() ? Client()->PostPricingId() : -1);
}

void TPostPaidSession::FillBarData(TBarData &Bar)
{
    TSession::FillBarData(Bar);
    Bar.DurationTime = SecondsAsTime(ElapsedSeconds());
}

void TPostPaidSession::FillSessionInfo(TSessionInfoRec &Rec)
{
    TSession::FillSessionInfo(Rec);
    Rec.TimeFree = false;
}

void TPostPaidSession::FillSessionState(TSessionStatusRec &Rec)
{
    TSession::FillSessionState(Rec);
    Rec.TimeFree = false;
    Rec.TimeValue = SecondsAsTime(ElapsedSeconds());
    Rec.CreditLeft = Currency();
}

TPayTypes TPostPaidSession::GetPayTypes(Currency)
{
    // The final bill must be settled: nothing can be left open any more.
    if (InFinalBill())
        return {TPayType::ptCash};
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
    return TimeCost() + OpenSalesTotal();
}

void TPostPaidSession::BuildBill(TSaleList &List)
{
    List.append(BuildTimeLine());
    ListOpenItems(List);
}
