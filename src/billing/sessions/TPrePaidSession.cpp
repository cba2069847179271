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
    return int(std::clamp<qint64>(minutes, 0, std::numeric_limits<int>::max()));
}

} // namespace

TPrePaidSession::TPrePaidSession(const Clock &clock, TSessionType Kind) : TSession(clock, Kind) {}

std::unique_ptr<TPrePaidSession> TPrePaidSession::Create(const Clock &clock, Currency StartCredit)
{
    std::unique_ptr<TPrePaidSession> session = NewSession<TPrePaidSession>(clock);
    session->Item().setStartCredit(StartCredit);
    return session;
}

std::unique_ptr<TPrePaidSession> TPrePaidSession::CreateFromItem(const Clock &clock, const TSessionItem &Stored)
{
    return RestoredSession<TPrePaidSession>(clock, Stored);
}

void TPrePaidSession::InitObjects()
{
    TSession::InitObjects();
    Sales().OnCalcDurationCost = [this](TSales *, int duration, TCostInfo1 &costInfo) { CalcDurationCost(duration, costInfo); };
}

// --- Credit -----------------------------------------------------------------------------------

Currency TPrePaidSession::UsableCredit() const
{
    return Item().StartCredit() - m_CreditLimit;
}

Currency TPrePaidSession::CreditAfter(Currency TimeCost) const
{
    const Currency credit = Item().StartCredit() - TimeCost;
    if (m_NoLimitCredit)
        return credit;
    return std::max(credit, std::min(m_CreditLimit, Item().StartCredit()));
}

Currency TPrePaidSession::CurrentCredit()
{
    return CreditAfter(TimeCost());
}

Currency TPrePaidSession::CreditAtFinish()
{
    const TDateTime start = Item().StartTime();
    const TDateTime billedEnd = Moment::fromDateTime(start).addMinutes(BillableMinutes()).toDateTime();
    return CreditAfter(Pricing().CalcCost(start, std::min(Item().EndTime(), billedEnd)).Total);
}

Currency TPrePaidSession::AvailableCredit()
{
    return Item().StartCredit() - TimeCost() - m_CreditLimit;
}

bool TPrePaidSession::HasCredit(Currency Amount)
{
    return m_NoLimitCredit || Amount <= AvailableCredit();
}

bool TPrePaidSession::HasCreditLimit()
{
    return !m_NoLimitCredit;
}

bool TPrePaidSession::CanContinue()
{
    return m_PricingFree || HasCredit(Currency());
}

qint64 TPrePaidSession::RemainingSeconds()
{
    if (m_PricingTimeFree || m_NoLimitCredit)
        return EndlessSeconds;
    return std::max<qint64>(0, qint64(m_PaidMinutes) * 60 - ElapsedSeconds());
}

int TPrePaidSession::BillableMinutes()
{
    return m_PaidMinutes != 0 ? m_PaidMinutes : UsedMinutes();
}

Currency TPrePaidSession::AmountDue()
{
    return OpenSalesTotal();
}

void TPrePaidSession::RecalcPaidMinutes()
{
    m_PaidMinutes = Pricing().CalcMinutesForAmount(Item().StartTime(), UsableCredit()).Minutes;
    m_PricingFree = Pricing().IsFree();
    m_PricingTimeFree = Pricing().IsTimeFree();
    Refresh();
}

void TPrePaidSession::CalcDurationCost(int Duration, TCostInfo1 &CostInfo)
{
    const TDateTime start = Item().StartTime();
    const TPricingResult paid = Pricing().CalcCostForMinutes(m_PaidMinutes, start);
    const TCostInfo1 withMore = DurationCost(Pricing(), ClampedMinutes(qint64(m_PaidMinutes) + std::max(Duration, 0)), start);
    CostInfo = withMore;
    CostInfo.Minutes = withMore.Minutes - paid.Minutes;
    CostInfo.Cost = withMore.Cost - paid.Cost;
    // More time on a running session pays no second fee or minimum price.
    CostInfo.Total = CostInfo.Cost;
}

// --- Lifecycle --------------------------------------------------------------------------------

void TPrePaidSession::LoadAccount()
{
    LoadPricing(Client() ? Client()->PrePricingId() : -1);
    RecalcPaidMinutes();
}

void TPrePaidSession::Refresh()
{
    if (Ended() || ClockHeld())
        return;
    // The stored credit follows the session, so that an account keeps what is left of it.
    Item().setLastCredit(CurrentCredit());
    TSession::Refresh();
}

void TPrePaidSession::Finish()
{
    Item().setLastCredit(CreditAtFinish());
    if (m_Finished)
        return;
    m_Finished = true;
    // The receipt of the session's time, paid from its credit.
    Sales().SellOneAs(TPayType::ptCredit, BuildTimeLine());
    TSession::Finish();
}

void TPrePaidSession::ItemSold(TSaleItem &SaleItem)
{
    StoreItem(SaleItem);
    // The session's own time line: nothing left to credit or to refresh.
    if (m_Finished)
        return;
    // The credit is applied before the session looks at its clock again, so that money paid in at
    // the last moment keeps the session running instead of being booked into a finished one.
    Currency change;
    bool credited = false;
    if (!InFinalBill()) {
        if (SaleItem.WareType() == TWareType::wtCredit) {
            change += SaleItem.Amount();
            credited = true;
        }
        if (SaleItem.PayType() == TPayType::ptCredit) {
            change -= SaleItem.Amount();
            credited = true;
        }
    }
    if (!credited) {
        Refresh();
        return;
    }
    Item().setStartCredit(Item().StartCredit() + change);
    RecalcPaidMinutes();
}

// --- Sales and messages -----------------------------------------------------------------------

TPayTypes TPrePaidSession::GetPayTypes(Currency Amount)
{
    TPayTypes payTypes{TPayType::ptCash};
    if (HasCredit(Amount))
        payTypes.insert(TPayType::ptCredit);
    if (!InFinalBill())
        payTypes.insert(TPayType::ptDebit);
    return payTypes;
}

TWareTypes TPrePaidSession::GetWareTypes()
{
    if (InFinalBill())
        return SessionWareTypes;
    return SessionWareTypes | TWareTypes{TWareType::wtMinutes};
}

void TPrePaidSession::BuildBill(TSaleList &List)
{
    ListOpenItems(List);
}

TSaleRec TPrePaidSession::CreditLine(Currency Amount, TWareType WareType, TPayType PayType) const
{
    TSaleRec line = SaleRecord(WareType, -1, CurrencyText(Amount), 1, Currency(), Amount);
    line.PayType = PayType;
    line.PayAmount = Amount;
    return line;
}

void TPrePaidSession::AcceptCashCredit(Currency Amount)
{
    const std::optional<Currency> amount = Input().TopUp(QStringLiteral("cash top-up of the session by"), Amount);
    if (!amount) {
        Send(ServerMessages::result(StationInput::RefusedAmountResult));
        return;
    }
    SellFromStation(CreditLine(*amount, TWareType::wtCredit, TPayType::ptMachineCash));
    ReportBooking({.Kind = BookingKind::CashTopUp, .Amount = *amount, .PayType = TPayType::ptMachineCash});
    Send(ServerMessages::creditBooked({TPayType::ptMachineCash, {}, *amount}));
}

TLoginResult TPrePaidSession::RedeemCode(const QString &Code, Currency &Credit)
{
    if (!Client())
        return TLoginResult::lrNoDatabase;
    const TLoginResult checked = CodeLoginResult(Client()->CheckCode(Code, CodeRedeemChecks));
    if (checked != TLoginResult::lrSuccess)
        return checked;
    if (!DataSet())
        return TLoginResult::lrNoDatabase;

    TCodeItem code;
    DataSet()->LoadCodeByCode(Code.trimmed(), code);
    if (code.Id() <= 0)
        return TLoginResult::lrUnknownCode;
    Credit = code.Credit();
    SellFromStation(CreditLine(Credit, TWareType::wtCredit, TPayType::ptCode));

    // The code's own statement shows where its credit went.
    TReceipt transfer;
    transfer.AccountType = TAccountType::atCode;
    transfer.AccountID = code.Id();
    transfer.PayType = TPayType::ptCredit;
    Client()->AccountSales().SellOneWithReceipt(transfer, CreditLine(Credit, TWareType::wtCreditTransfer, TPayType::ptCode));

    code.setCredit(Currency());
    code.setSold(true);
    DataSet()->UpdateCode(code);
    ReportBooking({.Kind = BookingKind::CreditTransfer, .SourceCode = code.Code(), .Amount = Credit, .PayType = TPayType::ptCode});
    return TLoginResult::lrSuccess;
}

void TPrePaidSession::HandleMessage(QByteArrayView Payload)
{
    const std::optional<TStationMessageType> type = MessageType(Payload);
    if (type == TStationMessageType::smCashCredit) {
        if (const std::optional<Currency> amount = ServerMessages::readCashCreditAsSent(Payload))
            AcceptCashCredit(*amount);
    } else if (type == TStationMessageType::smCodeCredit) {
        if (const std::optional<TCodeRec> code = ServerMessages::readCodeCredit(Payload)) {
            Currency credit;
            const TLoginResult result = RedeemCode(code->Code.text(), credit);
            if (result == TLoginResult::lrSuccess)
                Send(ServerMessages::creditBooked({TPayType::ptCode, {}, credit}));
            else if (Client())
                Client()->SendResult(result, code->Code.text());
        }
    } else {
        TSession::HandleMessage(Payload);
    }
}

// --- What the console and the station see -----------------------------------------------------

void TPrePaidSession::FillBarData(TBarData &Bar)
{
    TSession::FillBarData(Bar);
    Bar.Credit = CurrentCredit();
    Bar.StartCredit = Item().StartCredit();
    Bar.DurationTime = SecondsAsTime(RemainingSeconds());
}

void TPrePaidSession::FillSessionInfo(TSessionInfoRec &Rec)
{
    TSession::FillSessionInfo(Rec);
    Rec.TimeFree = m_PricingTimeFree;
    Rec.TimeLeft = SecondsAsTime(RemainingSeconds());
    Rec.StartCredit = Item().StartCredit();
    Rec.CreditLeft = CurrentCredit();
}

void TPrePaidSession::FillSessionState(TSessionStatusRec &Rec)
{
    TSession::FillSessionState(Rec);
    Rec.TimeFree = m_PricingTimeFree;
    Rec.TimeValue = SecondsAsTime(RemainingSeconds());
    Rec.CreditLeft = CurrentCredit();
}
