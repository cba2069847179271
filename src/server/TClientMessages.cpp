// TClient: the messages a station sends, and the bookings they make without a session.

#include "server/TClient.h"

#include "billing/sessions/TSession.h"
#include "data/TCodeItem.h"
#include "data/TkxDataSet.h"
#include "data/TUserItem.h"
#include "link/MessageCodec.h"
#include "link/ServerMessages.h"
#include "server/LoginCheckSets.h"
#include "server/TServer.h"

using enum TLoginResult;
using enum TStationMessageType;

namespace {

// The code list the codes sold by ticket stations are kept in.
constexpr QStringView TicketCodeList = u"Ticket Stations";

} // namespace

void TClient::HandleMessage(const QByteArray &payload)
{
    // Payloads whose type byte cannot be read or mapped are dropped without an answer.
    const std::optional<quint8> typeByte = MessageCodec::typeByte(payload);
    const std::optional<TStationMessageType> type = typeByte ? StationMessageTypeFromByte(*typeByte) : std::nullopt;
    if (!type)
        return;
    // The types handled here work whether or not a session runs. Every other type falls through to
    // the session code below.
    switch (*type) {
    case smSession:
        HandleSessionRequest(payload);
        return;
    case smConfiguration:
        SendStationData();
        return;
    case smBreak:
        // An unreadable payload or an out-of-range break ordinal leaves m_break unchanged.
        if (const std::optional<quint8> state = ServerMessages::readBreak(payload)) {
            if (const std::optional<TBreakType> breakType = EnumFromOrdinal<TBreakType>(*state))
                m_break = *breakType;
        }
        return;
    case smAccountCreate:
        if (const std::optional<TAccountDataRec> data = ServerMessages::readAccountData(payload))
            CreateAccount(*data);
        return;
    case smAccountCashCredit:
        if (const std::optional<TAccountCashRec> cash = ServerMessages::readAccountCashCreditAsSent(payload))
            BookCashCredit(*cash);
        return;
    case smCreditTransfer:
        if (const std::optional<TCreditTransferRec> transfer = ServerMessages::readCreditTransfer(payload))
            TransferCredit(*transfer);
        return;
    case smAccountInfo:
        if (const std::optional<TAccountInfoRec> info = ServerMessages::readAccountInfo(payload)) {
            // The password is required before account details are sent. A refusal names the user
            // in the result.
            const TLoginResult result = CheckUser(info->UserName, info->Password.text(), LoginCheckSets::UserWithPassword);
            if (result == lrSuccess)
                SendAccountInfo(info->UserName);
            else
                SendResult(result, info->UserName.text());
        }
        return;
    case smTick:
        KeepAlive();
        return;
    case smSellTicket:
        if (const std::optional<Currency> value = ServerMessages::readSellTicket(payload))
            SellTicket(*value);
        return;
    case smFlatLogin:
        HandleFlatLogin(payload);
        return;
    default:
        break;
    }
    // A running session receives every remaining type. Without a session, only a sale is handled,
    // and only with the database and the station's row present; everything else is dropped.
    if (m_session) {
        m_session->HandleMessage(payload);
    } else if (*type == smSale && HasDatabase() && HasStationRow()) {
        if (const std::optional<TSaleRec> sale = ServerMessages::readSale(payload)) {
            // Without a session there is nothing to leave it to or pay it from.
            if (const std::optional<TSaleRec> booked = Input().Sale(*sale, {}); booked && m_cashSales.SellOne(*booked))
                ReportBooking(Booking::ofSale(*booked));
        }
    }
}

void TClient::HandleSessionRequest(const QByteArray &payload)
{
    const std::optional<quint8> subCode = ServerMessages::readSubCode(payload);
    // The sub-code is read as an ordinal of TSessionType; anything unreadable or out of range is
    // ignored.
    const std::optional<TSessionType> request = subCode ? EnumFromOrdinal<TSessionType>(*subCode) : std::nullopt;
    if (!request)
        return;
    switch (*request) {
    case TSessionType::stNone:
        // A logout request with no session does nothing and sends no answer.
        if (m_session)
            m_session->RequestLogout();
        break;
    case TSessionType::stPostpaid:
        StartPostPaid();
        break;
    case TSessionType::stPrepaid:
        if (const std::optional<Currency> amount = ServerMessages::readPrepaidStartAsSent(payload))
            StartPrePaidWithCash(*amount);
        break;
    case TSessionType::stUser:
        if (const std::optional<TLoginRec> login = ServerMessages::readLogin(payload))
            AnswerUserLogin(login->UserName, LoginUser(login->UserName, login->Password));
        break;
    case TSessionType::stCode:
        if (const std::optional<TCodeRec> code = ServerMessages::readCodeLogin(payload))
            SendResult(LoginCode(code->Code), code->Code.text());
        break;
    case TSessionType::stEmployee:
        if (const std::optional<TLoginRec> login = ServerMessages::readLogin(payload))
            SendResult(LoginEmployee(login->UserName, login->Password), login->UserName.text());
        break;
    case TSessionType::stGuest:
        StartGuest();
        break;
    }
}

void TClient::HandleFlatLogin(const QByteArray &payload)
{
    const std::optional<quint8> subCode = ServerMessages::readSubCode(payload);
    // Sub-codes other than the two flat login kinds are ignored.
    if (subCode == quint8(TFlatLoginKind::flUser)) {
        if (const std::optional<TUserFlatLoginRec> login = ServerMessages::readUserFlatLogin(payload))
            AnswerUserLogin(login->UserName, LoginUserFlat(login->UserName, login->Password, login->FlatId));
    } else if (subCode == quint8(TFlatLoginKind::flCode)) {
        if (const std::optional<TCodeFlatLoginRec> login = ServerMessages::readCodeFlatLogin(payload))
            SendResult(LoginCodeFlat(login->Code, login->FlatId), login->Code.text());
    }
}

void TClient::AnswerUserLogin(const QString &userName, TLoginResult code)
{
    // Too little credit: the station shows what the account has.
    if (code == lrCreditBelowMinPrice || code == lrNoCredit) {
        // In this branch no result message is sent. The station receives the account details, and
        // the server is told of the refusal.
        SendAccountInfo(userName);
        if (m_server)
            m_server->DoRequestRefused(*this, code, userName);
    } else {
        SendResult(code, userName);
    }
}

// --- Bookings ---------------------------------------------------------------------------------

QString TClient::CurrencyText(Currency amount) const
{
    // Without a server, the currency text comes from default-constructed settings.
    return (m_server ? m_server->Settings() : TServerSettingRec()).CurrencyText(amount);
}

void TClient::ReportBooking(const Booking &booked)
{
    if (m_server)
        m_server->DoBooking(*this, booked);
}

TSaleRec TClient::MoneyLine(Currency amount, TWareType wareType, TPayType payType) const
{
    // A single line of quantity 1 with WareID -1, named by the amount's currency text. The amount
    // and the paid amount are equal.
    TSaleRec line{};
    line.Date = Now();
    line.WareName = CurrencyText(amount);
    line.WareType = wareType;
    line.PayType = payType;
    line.WareID = -1;
    line.Quantity = 1;
    line.Amount = amount;
    line.PayAmount = amount;
    return line;
}

void TClient::BookOnAccount(TAccountType kind, int accountId, TPayType payType, const TSaleRec &line)
{
    TReceipt receipt;
    receipt.AccountType = kind;
    receipt.AccountID = accountId;
    receipt.PayType = payType;
    // The receipt ties the line to the account, so it is booked through m_accountSales rather than
    // m_cashSales.
    m_accountSales.SellOneWithReceipt(receipt, line);
}

StationInput TClient::Input()
{
    // Built anew on each call. Refused input is passed to the server only when there is one.
    return StationInput::Of(m_server ? m_server->Settings() : TServerSettingRec(), m_dataSet, [this](const QString &what) {
        if (m_server)
            m_server->DoInputRefused(*this, what);
    });
}

void TClient::StartPrePaidWithCash(Currency offered)
{
    const std::optional<Currency> amount = Input().PrepaidStart(QStringLiteral("prepaid start with"), offered);
    // A refused amount is answered with the fixed refusal result before any session is tried.
    if (!amount) {
        Send(ServerMessages::result(StationInput::RefusedAmountResult));
        return;
    }
    const TLoginResult result = StartPrePaid(TPayType::ptMachineCash, {MoneyLine(*amount, TWareType::wtCredit, TPayType::ptMachineCash)});
    if (result == lrSuccess) {
        // The booking is reported and the credit confirmed only when the prepaid session started.
        ReportBooking({.Kind = BookingKind::PrepaidStart, .Amount = *amount, .PayType = TPayType::ptMachineCash});
        Send(ServerMessages::creditBooked({TPayType::ptMachineCash, {}, *amount}));
    } else {
        // The amount is not a name: the refusal names nothing tried.
        SendResult(result, QString());
    }
}

void TClient::CreateAccount(const TAccountDataRec &data)
{
    // Without a database, no answer is sent.
    if (!HasDatabase())
        return;
    // Every new account has its password hashed, slowly.
    if (!TakePasswordHash()) {
        SendResult(lrAccountCreateFailed, data.UserName.text());
        return;
    }
    if (m_dataSet->CreateUserAccount(data)) {
        // A new account starts with no credit.
        ReportBooking({.Kind = BookingKind::AccountCreation, .AccountName = data.UserName.text()});
        Send(ServerMessages::accountCreated());
    } else {
        SendResult(lrAccountCreateFailed, data.UserName.text());
    }
}

void TClient::BookCashCredit(const TAccountCashRec &cash)
{
    // The amount is validated before the user is checked, so a refused amount is answered first.
    const std::optional<Currency> topUp = Input().TopUp(QStringLiteral("cash top-up of the account \"%1\" by").arg(cash.UserName.text()), cash.Amount);
    if (!topUp) {
        Send(ServerMessages::result(StationInput::RefusedAmountResult));
        return;
    }
    const Currency amount = *topUp;
    // The money is in the machine: whoever inserted it need not know the password.
    const TLoginResult result = CheckUser(cash.UserName, QString(), LoginCheckSets::UserWithoutPassword);
    if (result != lrSuccess) {
        SendResult(result, cash.UserName.text());
        return;
    }
    TUserItem user;
    // Loaded by the trimmed name, which is the same key CheckUser matched.
    m_dataSet->LoadUserByName(cash.UserName.text().trimmed(), user);
    // The sale line is booked to the account before its credit is raised. For example, 4.00 plus a
    // top-up of 10.00 gives 14.00.
    BookOnAccount(TAccountType::atUser, user.Id(), TPayType::ptMachineCash, MoneyLine(amount, TWareType::wtCredit, TPayType::ptMachineCash));
    user.setCredit(user.Credit() + amount);
    m_dataSet->UpdateUser(user);
    ReportBooking({.Kind = BookingKind::CashTopUp, .AccountName = user.UserName(), .Amount = amount, .PayType = TPayType::ptMachineCash});

    // The updated account details are sent before the credit confirmation.
    SendAccountInfo(cash.UserName);
    Send(ServerMessages::creditBooked({TPayType::ptMachineCash, {}, amount}));
}

void TClient::TransferCredit(const TCreditTransferRec &transfer)
{
    // The receiving user is checked without a password, and a refusal names the user.
    if (const TLoginResult result = CheckUser(transfer.UserName, QString(), LoginCheckSets::UserWithoutPassword); result != lrSuccess) {
        SendResult(result, transfer.UserName.text());
        return;
    }
    // The code is checked with CodeRedeemChecks, and its result is mapped through CodeLoginResult.
    // A refusal names the code.
    if (const TLoginResult result = CodeLoginResult(CheckCode(transfer.Code, CodeRedeemChecks)); result != lrSuccess) {
        SendResult(result, transfer.Code.text());
        return;
    }
    TUserItem user;
    m_dataSet->LoadUserByName(transfer.UserName.text().trimmed(), user);
    TCodeItem code;
    m_dataSet->LoadCodeByCode(transfer.Code.text().trimmed(), code);
    // The code's whole credit moves across. For example, a code worth 5.00 and a user holding 3.00
    // leave the user with 8.00 and the code with none.
    const Currency credit = code.Credit();

    BookOnAccount(TAccountType::atUser, user.Id(), TPayType::ptCode, MoneyLine(credit, TWareType::wtCredit, TPayType::ptCode));
    user.setCredit(user.Credit() + credit);
    m_dataSet->UpdateUser(user);

    // The code's statement shows the credit going out, paid from the code's credit, as a code
    // redeemed into a session shows it.
    BookOnAccount(TAccountType::atCode, code.Id(), TPayType::ptCredit, MoneyLine(credit, TWareType::wtCreditTransfer, TPayType::ptCode));
    // The code ends with no credit and is marked as sold.
    code.setCredit(Currency());
    code.setSold(true);
    m_dataSet->UpdateCode(code);
    ReportBooking(
        {.Kind = BookingKind::CreditTransfer, .AccountName = user.UserName(), .SourceCode = code.Code(), .Amount = credit, .PayType = TPayType::ptCode});

    SendAccountInfo(transfer.UserName);
    Send(ServerMessages::creditBooked({TPayType::ptCode, {}, credit}));
}

void TClient::SellTicket(Currency offered)
{
    // The protocol has no answer to a ticket that is not sold.
    const std::optional<Currency> value = Input().TopUp(QStringLiteral("ticket worth"), offered);
    // A refused value, or a missing database or station row, ends the sale with no message sent.
    if (!value || !HasDatabase() || !HasStationRow())
        return;
    QString code;
    m_dataSet->CreateTicketCode(TicketCodeList.toString(), code, *value);
    // A blank code from CreateTicketCode stops the sale before anything is sent or booked.
    if (code.trimmed().isEmpty())
        return;
    // The station receives the credit confirmation first, then the ticket carrying the new code.
    Send(ServerMessages::creditBooked({TPayType::ptMachineCash, {}, *value}));
    TTicketRec ticket{};
    ticket.Code = code;
    Send(ServerMessages::ticket(ticket));
    // The sale is remembered with its time, code and value.
    m_ticketSale = {true, Now(), code, *value};

    TSaleRec sale = MoneyLine(*value, TWareType::wtCode, TPayType::ptMachineCash);
    // The line is named by the ticket code instead of the currency text.
    sale.WareName = code;
    m_cashSales.SellOne(sale);
    ReportBooking({.Kind = BookingKind::TicketSale, .AccountName = code, .Amount = *value, .PayType = TPayType::ptMachineCash});
}
