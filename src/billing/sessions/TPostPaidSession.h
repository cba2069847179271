#pragma once

#include "billing/sessions/TSession.h"

// A session on the station's pay-later tariff, paid at the cash desk at the end: its time and its
// open items are what the customer owes. It never runs out of credit.
class TPostPaidSession : public TSession
{
public:
    static std::unique_ptr<TPostPaidSession> Create(const Clock &clock);
    static std::unique_ptr<TPostPaidSession> CreateFromItem(const Clock &clock, const TSessionItem &stored);

    void LoadAccount() override;
    void FillBarData(TBarData &bar) override;
    void FillSessionInfo(TSessionInfoRec &rec) override;
    void FillSessionState(TSessionStatusRec &rec) override;
    TPayTypes GetPayTypes(Currency amount) override;
    TWareTypes GetWareTypes() override;
    bool CanContinue() override;
    bool HasCredit(Currency amount) override;
    Currency AvailableCredit() override;
    bool HasCreditLimit() override;
    int BillableMinutes() override;
    Currency AmountDue() override;
    // The time line, then the open items.
    void BuildBill(TSaleList &list) override;

protected:
    friend class TSession;
    explicit TPostPaidSession(const Clock &clock, TSessionType kind = TSessionType::stPostpaid);
};
