/*
 * Runs a session that spends a credit paid in advance. The start credit, less the credit limit, is
 * turned into paid minutes by the tariff; every sale that adds or spends credit changes the start
 * credit and recomputes them. LastCredit follows the current credit on each Refresh and is fixed
 * at Finish, where the time line is sold as paid from credit. The station can top up with cash or
 * by redeeming a code, both booked as sales and reported to the server.
 */
#include "billing/sessions/TPrePaidSession.h"

#include "billing/sales/SalesHandlers.h"
#include "billing/sales/TAccountSales.h"
#include "billing/sessions/LoginChecks.h"
#include "billing/sessions/SessionStation.h"
#include "data/TCodeItem.h"
#include "data/TkxDataSet.h"
#include "link/ServerMessages.h"
#include "tariff/Moment.h"

#include <algorithm>
#include <limits>

namespace {

// A day less one second: the station shows an endless countdown as 23:59:59.
constexpr qint64 EndlessSeconds = 86399;

int ClampedMinutes(qint64 minutes)
{
    // Negative counts become 0 and counts above int's range become its maximum.
    return int(std::clamp<qint64>(minutes, 0, std::numeric_limits<int>::max()));
}

} // namespace

TPrePaidSession::TPrePaidSession(const Clock &clock, TSessionType kind) : TSession(clock, kind) {}

std::unique_ptr<TPrePaidSession> TPrePaidSession::Create(const Clock &clock, Currency startCredit)
{
    // Plain prepaid session started with a given credit and no account behind it.
    std::unique_ptr<TPrePaidSession> session = NewSession<TPrePaidSession>(clock);
    session->Item().setStartCredit(startCredit);
    return session;
}

std::unique_ptr<TPrePaidSession> TPrePaidSession::CreateFromItem(const Clock &clock, const TSessionItem &stored)
{
    return RestoredSession<TPrePaidSession>(clock, stored);
}

void TPrePaidSession::InitObjects()
{
    TSession::InitObjects();
    // Minutes bought at the station are priced by CalcDurationCost, against the minutes already
    // paid.
    Sales().OnCalcDurationCost = [this](TSales *, int duration, TCostInfo1 &costInfo) { CalcDurationCost(duration, costInfo); };
}

// --- Credit -----------------------------------------------------------------------------------

Currency TPrePaidSession::UsableCredit() const
{
    // Example: start credit 10 and limit 2 leave 8 to buy time with.
    return Item().StartCredit() - m_CreditLimit;
}

Currency TPrePaidSession::CreditAfter(Currency timeCost) const
{
    const Currency credit = Item().StartCredit() - timeCost;
    if (m_NoLimitCredit)
        return credit;
    // The floor is the limit, but never above the start credit. Start 10, limit 2, cost 9: 1
    // becomes 2. Start 1, limit 2, cost 0.5: 0.5 becomes 1.
    return std::max(credit, std::min(m_CreditLimit, Item().StartCredit()));
}

Currency TPrePaidSession::CurrentCredit()
{
    return CreditAfter(TimeCost());
}

Currency TPrePaidSession::CreditAtFinish()
{
    const TDateTime start = Item().StartTime();
    // The time is billed only up to the end time or the billable minutes after the start,
    // whichever comes first.
    const TDateTime billedEnd = Moment::fromDateTime(start).addMinutes(BillableMinutes()).toDateTime();
    return CreditAfter(Pricing().CalcCost(start, std::min(Item().EndTime(), billedEnd)).Total);
}

Currency TPrePaidSession::AvailableCredit()
{
    // Unlike CurrentCredit, no floor: this goes negative once the limit is reached.
    return Item().StartCredit() - TimeCost() - m_CreditLimit;
}

bool TPrePaidSession::HasCredit(Currency amount)
{
    return m_NoLimitCredit || amount <= AvailableCredit();
}

bool TPrePaidSession::HasCreditLimit()
{
    return !m_NoLimitCredit;
}

bool TPrePaidSession::CanContinue()
{
    // HasCredit of zero means available credit is not negative.
    return m_PricingFree || HasCredit(Currency());
}

qint64 TPrePaidSession::RemainingSeconds()
{
    if (m_PricingTimeFree || m_NoLimitCredit)
        return EndlessSeconds;
    // Example: 30 paid minutes and 1000 elapsed seconds leave 800; the 64-bit product cannot
    // overflow.
    return std::max<qint64>(0, qint64(m_PaidMinutes) * 60 - ElapsedSeconds());
}

int TPrePaidSession::BillableMinutes()
{
    // A prepaid session bills what it paid for, falling back to the used minutes only when none
    // were paid.
    return m_PaidMinutes != 0 ? m_PaidMinutes : UsedMinutes();
}

Currency TPrePaidSession::AmountDue()
{
    // Time is paid from credit, so only the open items are left for the cash desk.
    return OpenSalesTotal();
}

void TPrePaidSession::RecalcPaidMinutes()
{
    m_PaidMinutes = Pricing().CalcMinutesForAmount(Item().StartTime(), UsableCredit()).Minutes;
    m_PricingFree = Pricing().IsFree();
    m_PricingTimeFree = Pricing().IsTimeFree();
    // Pushes the new credit and minutes out to LastCredit and the displays.
    Refresh();
}

void TPrePaidSession::CalcDurationCost(int duration, TCostInfo1 &costInfo)
{
    const TDateTime start = Item().StartTime();
    const TPricingResult paid = Pricing().CalcCostForMinutes(m_PaidMinutes, start);
    // A negative duration asks for no more minutes.
    const TCostInfo1 withMore = DurationCost(Pricing(), ClampedMinutes(qint64(m_PaidMinutes) + std::max(duration, 0)), start);
    costInfo = withMore;
    // Example: 30 paid minutes costing 3 and a request for 15 more priced as 45 minutes costing
    // 4.5 give 15 minutes for 1.5.
    costInfo.Minutes = withMore.Minutes - paid.Minutes;
    costInfo.Cost = withMore.Cost - paid.Cost;
    // More time on a running session pays no second fee or minimum price.
    costInfo.Total = costInfo.Cost;
}

// --- Lifecycle --------------------------------------------------------------------------------

void TPrePaidSession::LoadAccount()
{
    // No station means no tariff.
    LoadPricing(Client() ? Client()->PrePricingId() : -1);
    RecalcPaidMinutes();
}

void TPrePaidSession::Refresh()
{
    // An ended session, or one whose clock is held, keeps its stored credit as it is.
    if (Ended() || ClockHeld())
        return;
    // The stored credit follows the session, so that an account keeps what is left of it.
    Item().setLastCredit(CurrentCredit());
    TSession::Refresh();
}

void TPrePaidSession::Finish()
{
    // Set on every call, also after the first one, so a second Finish still refreshes the final
    // credit.
    Item().setLastCredit(CreditAtFinish());
    if (m_Finished)
        return;
    // Set before the sale below, so the ItemSold that sale causes returns without changing the
    // credit.
    m_Finished = true;
    // The receipt of the session's time, paid from its credit.
    Sales().SellOneAs(TPayType::ptCredit, BuildTimeLine());
    TSession::Finish();
}

void TPrePaidSession::ItemSold(TSaleItem &saleItem)
{
    StoreItem(saleItem);
    // The session's own time line: nothing left to credit or to refresh.
    if (m_Finished)
        return;
    // The credit is applied before the session looks at its clock again, so that money paid in at
    // the last moment keeps the session running instead of being booked into a finished one.
    Currency change;
    bool credited = false;
    if (!InFinalBill()) {
        if (saleItem.WareType() == TWareType::wtCredit) {
            // A credit purchase adds its amount; a purchase paid from credit subtracts it, and one
            // item can do both.
            change += saleItem.Amount();
            credited = true;
        }
        if (saleItem.PayType() == TPayType::ptCredit) {
            change -= saleItem.Amount();
            credited = true;
        }
    }
    if (!credited) {
        // During the final bill, or for a sale that moves no credit, only the displays are
        // refreshed.
        Refresh();
        return;
    }
    Item().setStartCredit(Item().StartCredit() + change);
    RecalcPaidMinutes();
}

// --- Sales and messages -----------------------------------------------------------------------

TPayTypes TPrePaidSession::GetPayTypes(Currency amount)
{
    // Cash is always offered; credit only when the amount fits what is available.
    TPayTypes payTypes{TPayType::ptCash};
    if (HasCredit(amount))
        payTypes.insert(TPayType::ptCredit);
    if (!InFinalBill())
        payTypes.insert(TPayType::ptDebit);
    return payTypes;
}

TWareTypes TPrePaidSession::GetWareTypes()
{
    if (InFinalBill())
        return SessionWareTypes;
    // Minutes can be bought only before the final bill.
    return SessionWareTypes | TWareTypes{TWareType::wtMinutes};
}

void TPrePaidSession::BuildBill(TSaleList &list)
{
    // No time line: the time was already paid from the credit.
    ListOpenItems(list);
}

TSaleRec TPrePaidSession::CreditLine(Currency amount, TWareType wareType, TPayType payType) const
{
    // The line's text is the amount written as currency, and the whole amount is paid by PayType.
    TSaleRec line = SaleRecord(wareType, -1, CurrencyText(amount), 1, Currency(), amount);
    line.PayType = payType;
    line.PayAmount = amount;
    return line;
}

void TPrePaidSession::AcceptCashCredit(Currency offered)
{
    const std::optional<Currency> amount = Input().TopUp(QStringLiteral("cash top-up of the session by"), offered);
    // An amount that the station input refuses books nothing; the station gets the refusal result.
    if (!amount) {
        Send(ServerMessages::result(StationInput::RefusedAmountResult));
        return;
    }
    // Sold first, so ItemSold adds the credit before the booking is reported and confirmed.
    SellFromStation(CreditLine(*amount, TWareType::wtCredit, TPayType::ptMachineCash));
    ReportBooking({.Kind = BookingKind::CashTopUp, .Amount = *amount, .PayType = TPayType::ptMachineCash});
    Send(ServerMessages::creditBooked({TPayType::ptMachineCash, {}, *amount}));
}

TLoginResult TPrePaidSession::RedeemCode(const QString &codeText, Currency &credit)
{
    // Checked in order: a station, the station's code checks, a data set, then a code row with a
    // positive id.
    if (!Client())
        return TLoginResult::lrNoDatabase;
    const TLoginResult checked = CodeLoginResult(Client()->CheckCode(codeText, CodeRedeemChecks));
    if (checked != TLoginResult::lrSuccess)
        return checked;
    if (!DataSet())
        return TLoginResult::lrNoDatabase;

    TCodeItem code;
    DataSet()->LoadCodeByCode(codeText.trimmed(), code);
    if (code.Id() <= 0)
        return TLoginResult::lrUnknownCode;
    credit = code.Credit();
    // The code's whole credit enters the session as a credit sale.
    SellFromStation(CreditLine(credit, TWareType::wtCredit, TPayType::ptCode));

    // The code's own statement shows where its credit went.
    TReceipt transfer;
    transfer.AccountType = TAccountType::atCode;
    transfer.AccountID = code.Id();
    transfer.PayType = TPayType::ptCredit;
    Client()->AccountSales().SellOneWithReceipt(transfer, CreditLine(credit, TWareType::wtCreditTransfer, TPayType::ptCode));

    // The emptied code is stored as sold, so it cannot be redeemed a second time.
    code.setCredit(Currency());
    code.setSold(true);
    DataSet()->UpdateCode(code);
    ReportBooking({.Kind = BookingKind::CreditTransfer, .SourceCode = code.Code(), .Amount = credit, .PayType = TPayType::ptCode});
    return TLoginResult::lrSuccess;
}

void TPrePaidSession::HandleMessage(QByteArrayView payload)
{
    const std::optional<TStationMessageType> type = MessageType(payload);
    if (type == TStationMessageType::smCashCredit) {
        // A message that cannot be read is dropped without an answer.
        if (const std::optional<Currency> amount = ServerMessages::readCashCreditAsSent(payload))
            AcceptCashCredit(*amount);
    } else if (type == TStationMessageType::smCodeCredit) {
        if (const std::optional<TCodeRec> code = ServerMessages::readCodeCredit(payload)) {
            Currency credit;
            const TLoginResult result = RedeemCode(code->Code.text(), credit);
            // Success confirms the credit to the station; a refusal goes back with the code text
            // that was tried.
            if (result == TLoginResult::lrSuccess)
                Send(ServerMessages::creditBooked({TPayType::ptCode, {}, credit}));
            else if (Client())
                Client()->SendResult(result, code->Code.text());
        }
    } else {
        TSession::HandleMessage(payload);
    }
}

// --- What the console and the station see -----------------------------------------------------

void TPrePaidSession::FillBarData(TBarData &bar)
{
    TSession::FillBarData(bar);
    bar.Credit = CurrentCredit();
    bar.StartCredit = Item().StartCredit();
    // The time left, counting down.
    bar.DurationTime = SecondsAsTime(RemainingSeconds());
}

void TPrePaidSession::FillSessionInfo(TSessionInfoRec &rec)
{
    TSession::FillSessionInfo(rec);
    rec.TimeFree = m_PricingTimeFree;
    rec.TimeLeft = SecondsAsTime(RemainingSeconds());
    rec.StartCredit = Item().StartCredit();
    rec.CreditLeft = CurrentCredit();
}

void TPrePaidSession::FillSessionState(TSessionStatusRec &rec)
{
    TSession::FillSessionState(rec);
    rec.TimeFree = m_PricingTimeFree;
    rec.TimeValue = SecondsAsTime(RemainingSeconds());
    rec.CreditLeft = CurrentCredit();
}
