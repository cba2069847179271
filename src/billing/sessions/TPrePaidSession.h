#pragma once

#include "billing/sales/TCostInfo1.h"
#include "billing/sessions/TSession.h"

// A session that runs down a credit paid in advance: money inserted at the station or time sold at
// the cash desk, and (in the descendants) the credit of a user account or a prepaid code. It ends by
// itself when the credit is used up; its time is charged once, from the credit, when it finishes.
//
// The credit quantities:
//   usable credit    StartCredit - CreditLimit: what may be spent on time;
//   AvailableCredit  StartCredit - TimeCost - CreditLimit: what is left of it;
//   CurrentCredit    StartCredit - TimeCost, shown no lower than the smaller of CreditLimit and
//                    StartCredit unless the credit is unlimited.
class TPrePaidSession : public TSession
{
public:
    static std::unique_ptr<TPrePaidSession> Create(const Clock &clock, Currency startCredit);
    static std::unique_ptr<TPrePaidSession> CreateFromItem(const Clock &clock, const TSessionItem &stored);

    // The final time charge has been made.
    bool Finished() const { return m_Finished; }
    // The tact minutes that the usable credit buys from StartTime.
    int PaidMinutes() const { return m_PaidMinutes; }
    bool PricingFree() const { return m_PricingFree; }
    bool PricingTimeFree() const { return m_PricingTimeFree; }
    // The account may run into debt without limit.
    bool NoLimitCredit() const { return m_NoLimitCredit; }
    // The lowest balance the credit may reach.
    Currency CreditLimit() const { return m_CreditLimit; }

    Currency UsableCredit() const;
    Currency CurrentCredit();
    // CurrentCredit with the time charged only up to the billable minutes.
    Currency CreditAtFinish();
    // What the station counts down from: 86399 when time is free or credit unlimited.
    virtual qint64 RemainingSeconds();

    // PaidMinutes and the free flags from the tariff, then a refresh; after every change of
    // StartCredit.
    void RecalcPaidMinutes();
    // The price of Duration more minutes after the paid ones, as the cash desk shows it.
    void CalcDurationCost(int duration, TCostInfo1 &costInfo);
    // Adds the credit of a prepaid code to the session and empties the code. Credit receives the
    // amount added; a refusal of the station's code check is returned as a code's refusal.
    TLoginResult RedeemCode(const QString &codeText, Currency &credit);

    void LoadAccount() override;
    void Refresh() override;
    // Charges the time from the credit, once, then ends the session.
    void Finish() override;
    void HandleMessage(QByteArrayView payload) override;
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
    // The open items: the time is paid from the credit.
    void BuildBill(TSaleList &list) override;

protected:
    friend class TSession;
    explicit TPrePaidSession(const Clock &clock, TSessionType kind = TSessionType::stPrepaid);

    void InitObjects() override;
    // Credit bought raises StartCredit, a sale paid from credit lowers it.
    void ItemSold(TSaleItem &saleItem) override;

    void setNoLimitCredit(bool value) { m_NoLimitCredit = value; }
    void setCreditLimit(Currency value) { m_CreditLimit = value; }

private:
    Currency CreditAfter(Currency timeCost) const;
    // Books money inserted at the station.
    void AcceptCashCredit(Currency offered);
    // A credit line for an amount, named as the console writes money.
    TSaleRec CreditLine(Currency amount, TWareType wareType, TPayType payType) const;

    bool m_Finished = false;
    int m_PaidMinutes = 0;
    bool m_PricingFree = false;
    bool m_PricingTimeFree = false;
    bool m_NoLimitCredit = false;
    Currency m_CreditLimit;
};
