#include "billing/sessions/TSession.h"

#include "base/ScopedValue.h"
#include "billing/sessions/SessionServer.h"
#include "billing/sessions/SessionStation.h"
#include "data/TkxDataSet.h"
#include "link/MessageCodec.h"
#include "link/ServerMessages.h"

#include <QtDebug>

#include <exception>

namespace {

constexpr TPayTypes OpenPayTypes{TPayType::ptDebit};

} // namespace

TSession::TSession(const Clock &clock, TSessionType Kind) : m_clock(clock), m_kind(Kind) {}

TSession::~TSession() = default;

void TSession::BeginNew()
{
    InitObjects();
    m_isNew = true;
    m_item->setSessionType(m_kind);
    m_item->setStartTime(Now());
}

void TSession::BeginFromItem(const TSessionItem &Stored)
{
    InitObjects();
    m_isNew = false;
    m_restored = true;
    m_item->Assign(Stored);
}

void TSession::InitObjects()
{
    m_item = std::make_unique<TSessionItem>();
    m_pricing = std::make_unique<TSessionPricing>(&m_clock);
    m_sales = std::make_unique<TSessionSales>(m_clock);

    m_item->OnChange = [this](TSessionItem *) { SaveState(); };
    m_item->OnLogedOutChange = [this](TSessionItem *item) { Send(ServerMessages::loggedOut(item->LogedOut())); };
    m_sales->OnNewReceipt = [this](TSales *, TReceipt &receipt) { FillReceipt(receipt); };
    m_sales->OnNewItem = [this](TSales *, TSaleItem &item) { ItemSold(item); };
    m_sales->OnGetPayTypes = [this](TSales *, Currency amount, TPayTypes &payTypes) { payTypes = GetPayTypes(amount); };
    m_sales->OnGetWareTypes = [this](TSales *, TWareTypes &wareTypes) { wareTypes = GetWareTypes(); };
    m_sales->OnAfterSelling = [this](TSales *) { AfterSelling(); };
    m_currentOrderId = -1;
}

// --- Attachment -------------------------------------------------------------------------------

void TSession::setClient(SessionStation *Client)
{
    m_client = Client;
    if (m_client)
        m_item->setClientId(m_client->ClientId());
}

void TSession::setDataSet(TkxDataSet *DataSet)
{
    m_dataSet = DataSet;
    if (m_dataSet && m_isNew)
        InsertRow();
}

void TSession::InsertRow()
{
    // Storing sets the item's Id, whose change comes back through SaveState: it must not insert
    // a second row.
    m_isNew = false;
    m_dataSet->AddSession(*m_item);
    // A row that could not be stored is tried again at the next change, so that a database busy
    // for a moment does not leave the session without a row for good.
    if (m_item->Id() <= 0)
        m_isNew = true;
}

void TSession::SaveState()
{
    // Read back from its row, the session writes nothing: a write in the middle of the reading
    // would pair stored values with ones that never were.
    if (!m_dataSet || m_ended || m_clockHeld)
        return;
    if (m_isNew)
        InsertRow();
    else
        m_dataSet->UpdateSession(*m_item, &m_rowStamp);
}

// --- Lifecycle --------------------------------------------------------------------------------

bool TSession::Start(SessionStation &Station, SessionServer *Server, TkxDataSet *DataSet)
{
    setClient(&Station);
    setServer(Server);
    setDataSet(DataSet);
    LoadAccount();
    Refresh();
    if (m_ended)
        return false;
    SendStartMessages();
    return true;
}

void TSession::Reload(const TSessionItem &Stored)
{
    const ScopedValue held(m_clockHeld, true);
    // The stamp may vouch for values that were never stored.
    m_rowStamp = {};
    m_item->Assign(Stored);
    LoadAccount();
}

void TSession::SendStartMessages()
{
    Send(ServerMessages::session(m_item->SessionType()));
    SendSessionStatus();
    Send(ServerMessages::loggedOut(m_item->LogedOut()));
    if (!m_dataSet)
        return;
    // Stations run no application list of the server's: the list always goes out empty.
    Send(ServerMessages::appNames({}));
    TSaleList printJobs;
    m_dataSet->LoadSessionPrintJobs(m_item->Id(), printJobs);
    Send(ServerMessages::sessionSales(printJobs));
}

void TSession::Refresh()
{
    // An ended session has no clock: a sale booked while it ends must not send a status after the
    // station was told that the session is over.
    if (m_ended || m_clockHeld)
        return;
    if (!m_item->LogedOut())
        m_item->setEndTime(Now());
    if (CanContinue())
        SendSessionStatus();
    else
        RequestLogout();
}

void TSession::RequestLogout()
{
    if (m_item->LogedOut())
        return;
    if (AmountDue() <= Currency() && !HasOpenItems()) {
        Finish();
        return;
    }
    m_item->setLogedOut(true);
    if (m_server && m_client)
        m_server->DoLogOutBillableSession(*m_client);
}

void TSession::ContinueSession()
{
    if (CanContinue() && m_item->LogedOut())
        m_item->setLogedOut(false);
}

void TSession::Finish()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_dataSet) {
        TLogHistoryRec history{};
        history.SessionID = m_item->Id();
        history.ClientID = m_item->ClientId();
        history.AccountID = m_item->AccountId();
        history.SessionType = m_item->SessionType();
        history.StartTime = m_item->StartTime();
        history.EndTime = m_item->EndTime();
        history.TactDuration = BillableMinutes();
        history.Cost = BillableCost();
        m_dataSet->SaveSessionHistory(history);
        m_dataSet->DeleteSession(*m_item);
        Send(ServerMessages::session(TSessionType::stNone));
    }
    if (InFinalBill()) {
        m_endPending = true;
        return;
    }
    if (m_client)
        m_client->EndSession(*this);
}

void TSession::Bill(TBillType BillType)
{
    const ScopedValue billing(m_currentBillType, BillType);
    TSaleList lines;
    if (BillType == TBillType::bltOrder && m_dataSet)
        m_dataSet->LoadOrder(m_currentOrderId, lines);
    else if (BillType == TBillType::bltEnd)
        BuildBill(lines);
    if (m_server && m_client)
        m_server->DoBillClient(*m_client, BillType, lines, *m_sales);
}

void TSession::BillOrder(int OrderId)
{
    const ScopedValue order(m_currentOrderId, OrderId);
    Bill(TBillType::bltOrder);
}

void TSession::UnderBill(TBillType BillType, int OrderId, const std::function<void()> &Use)
{
    const ScopedValue billing(m_currentBillType, BillType);
    const ScopedValue order(m_currentOrderId, OrderId);
    Use();
}

OperationResult TSession::BookBill(TBillType BillType, int OrderId, TPayType PayType, const TSaleList &Lines)
{
    if (BillType == TBillType::bltOrder && m_dataSet) {
        TSaleList order;
        m_dataSet->LoadOrder(OrderId, order);
        if (order.isEmpty())
            return OperationResult::failed(QStringLiteral("the order has been billed or deleted meanwhile"));
    }
    UnderBill(BillType, OrderId, [&] { m_sales->SellList(PayType, Lines); });
    return {};
}

void TSession::AfterSelling()
{
    if (m_currentBillType == TBillType::bltOrder) {
        if (m_dataSet)
            m_dataSet->DeleteOrder(m_currentOrderId);
        if (m_server)
            m_server->DoOrderChange();
    } else if (InFinalBill()) {
        Finish();
    }
}

// --- Sales ------------------------------------------------------------------------------------

void TSession::FillReceipt(TReceipt &Receipt)
{
    Receipt.SessionID = m_item->Id();
    Receipt.ClientID = m_item->ClientId();
    Receipt.AccountID = m_item->AccountId();
    Receipt.SessionType = m_item->SessionType();
    Receipt.AccountType = AccountType();
    Receipt.ReceiptDate = Now();
    if (m_dataSet)
        m_dataSet->AddReceipt(Receipt);
}

void TSession::ItemSold(TSaleItem &SaleItem)
{
    StoreItem(SaleItem);
    Refresh();
}

void TSession::StoreItem(TSaleItem &SaleItem)
{
    if (!m_dataSet)
        return;
    if (SaleItem.PayType() == TPayType::ptDebit)
        m_dataSet->AddDebitSale(m_item->Id(), SaleItem);
    else
        m_dataSet->AddTransaction(SaleItem);
}

bool TSession::SellFromStation(const TSaleRec &Sale)
{
    // A station's sale is its own, even while the operator has a bill of this session open.
    const ScopedValue noBill(m_currentBillType, TBillType::bltNone);
    return m_sales->SellOne(Sale);
}

void TSession::ReportBooking(Booking Booked)
{
    if (!m_server || !m_client)
        return;
    Booked.AccountName = AccountName();
    m_server->DoBooking(*m_client, Booked);
}

StationInput TSession::Input()
{
    return StationInput::Of(m_server ? m_server->ServerSettings() : TServerSettingRec(), m_dataSet, [this](const QString &what) {
        if (m_server && m_client)
            m_server->DoInputRefused(*m_client, what);
    });
}

void TSession::LoadPricing(int PricingId)
{
    m_sales->Items().Clear();
    m_spanCost.reset();
    m_pricing->Clear();
    if (!m_dataSet)
        return;
    m_dataSet->LoadDebitSales(m_item->Id(), m_sales->Items());
    m_dataSet->LoadSessionPricing(PricingId, *m_pricing);
}

TSaleRec TSession::BuildTimeLine()
{
    TSaleRec line = SaleRecord(TWareType::wtMinutes, -1, QString::number(BillableMinutes()) + QStringLiteral(" Min"), 1,
                               ServerVatPercent(), BillableCost());
    line.PayAmount = line.Amount;
    return line;
}

void TSession::ListOpenItems(TSaleList &List) const
{
    m_sales->ListByPayType(OpenPayTypes, List);
}

bool TSession::HasOpenItems() const
{
    for (const TSaleItem &item : m_sales->Items()) {
        if (OpenPayTypes.contains(item.PayType()))
            return true;
    }
    return false;
}

// --- Messages ---------------------------------------------------------------------------------

void TSession::Send(const QByteArray &Payload)
{
    if (m_client)
        m_client->Send(Payload);
}

void TSession::SendSessionStatus()
{
    TSessionStatusRec status{};
    FillSessionState(status);
    Send(ServerMessages::sessionStatus(status));
}

void TSession::HandleMessage(QByteArrayView Payload)
{
    const std::optional<TStationMessageType> type = MessageType(Payload);
    if (!type)
        return;
    switch (*type) {
    case TStationMessageType::smSessionInfo: {
        TSessionInfoRec info{};
        FillSessionInfo(info);
        Send(ServerMessages::sessionInfo(info));
        break;
    }
    case TStationMessageType::smMessage:
        if (const std::optional<TMessageRec> message = ServerMessages::readMessage(Payload)) {
            if (message->Guid.text().compare(ServerGuid, Qt::CaseInsensitive) == 0) {
                if (m_server && m_client)
                    m_server->DoNewServerMessage(*m_client, *message);
            } else {
                Send(ServerMessages::message(*message));
            }
        }
        break;
    case TStationMessageType::smOrder: {
        const TOrderList lines = ServerMessages::readOrder(Payload);
        if (lines.isEmpty())
            break;
        const std::optional<TOrderList> booked = Input().Order(lines);
        if (!booked)
            break;
        if (m_dataSet)
            m_dataSet->AddOrder(m_item->Id(), *booked);
        if (m_server && m_client)
            m_server->DoNewOrder(*m_client);
        break;
    }
    case TStationMessageType::smProducts:
        SendProducts();
        break;
    case TStationMessageType::smSales:
        SendSales();
        break;
    case TStationMessageType::smSale:
        if (const std::optional<TSaleRec> sale = ServerMessages::readSale(Payload)) {
            // As offered outside any bill: the station's sale is its own (SellFromStation).
            const StationInput::OfferedPayTypes offered = [this](Currency amount) {
                const ScopedValue noBill(m_currentBillType, TBillType::bltNone);
                return GetPayTypes(amount);
            };
            if (const std::optional<TSaleRec> booked = Input().Sale(*sale, offered); booked && SellFromStation(*booked))
                ReportBooking(Booking::ofSale(*booked));
        }
        break;
    case TStationMessageType::smStations:
        SendStations();
        break;
    default:
        break;
    }
}

void TSession::SendProducts()
{
    if (!m_dataSet)
        return;
    TProductList products;
    m_dataSet->GetProductList(products);
    Send(ServerMessages::products(products));
}

void TSession::SendSales()
{
    if (!m_dataSet)
        return;
    TSaleList statement;
    if (AccountType() != TAccountType::atNone)
        m_dataSet->LoadAccountSales(AccountType(), m_item->AccountId(), statement);
    else
        m_dataSet->LoadSessionReceiptSales(m_item->ClientId(), m_item->Id(), statement);
    Send(ServerMessages::sales(statement));
}

void TSession::SendStations()
{
    if (!m_server)
        return;
    QList<TClientRec> stations;
    m_server->FillClientList(stations);
    Send(ServerMessages::stations(stations));
}

bool TSession::HandleHistoryMessage(TStationMessageType Type)
{
    if (Type != TStationMessageType::smHistoryAndSales && Type != TStationMessageType::smLogHistory)
        return false;
    if (!m_dataSet)
        return true;
    TLogHistoryList history;
    m_dataSet->LoadLogHistory(m_item->AccountId(), m_item->SessionType(), history);
    Send(ServerMessages::logHistory(history));
    if (Type == TStationMessageType::smHistoryAndSales) {
        TSaleList statement;
        m_dataSet->LoadAccountSales(AccountType(), m_item->AccountId(), statement);
        Send(ServerMessages::sales(statement));
    }
    return true;
}

// --- What the console and the station see -----------------------------------------------------

void TSession::FillBarData(TBarData &Bar)
{
    Bar.PayTotal = AmountDue();
    Bar.StartTime = m_item->StartTime();
    Bar.EndTime = m_item->EndTime();
    Bar.SessionType = m_item->SessionType();
    Bar.LogedOut = m_item->LogedOut();
    Bar.AccountName = AccountName();
}

void TSession::FillSessionInfo(TSessionInfoRec &Rec)
{
    Rec.AccountName = AccountName();
    Rec.StartTime = m_item->StartTime();
    Rec.Duration = SecondsAsTime(ElapsedSeconds());
    Rec.SalesTotal = OpenSalesTotal();
    Rec.TimeCost = TimeCost();
    Rec.Cost = AmountDue();
}

void TSession::FillSessionState(TSessionStatusRec &Rec)
{
    Rec.StartTime = m_item->StartTime();
    Rec.StartCredit = m_item->StartCredit();
    Rec.Cost = AmountDue();
    Rec.CreditLimited = HasCreditLimit();
    Rec.CreditAboveLimit = AvailableCredit();
}

TAccountType TSession::AccountType() const
{
    return TAccountType::atNone;
}

QString TSession::AccountName() const
{
    return QString();
}

// --- Money and time ---------------------------------------------------------------------------

const TPricingResult &TSession::CostOfSpan()
{
    const TDateTime start = m_item->StartTime();
    const TDateTime end = m_item->EndTime();
    if (!m_spanCost || m_spanCost->start != start || m_spanCost->end != end)
        m_spanCost = SpanCost{start, end, m_pricing->CalcCost(start, end)};
    return m_spanCost->result;
}

int TSession::UsedMinutes()
{
    return CostOfSpan().Minutes;
}

qint64 TSession::ElapsedSeconds() const
{
    return DateTime::WholeSecondsBetween(m_item->EndTime(), m_item->StartTime());
}

Currency TSession::TimeCost()
{
    return CostOfSpan().Total;
}

Currency TSession::BillableCost()
{
    return m_pricing->CalcCostForMinutes(BillableMinutes(), m_item->StartTime()).Total;
}

Currency TSession::OpenSalesTotal() const
{
    return m_sales->SumByPayType(OpenPayTypes);
}

Currency TSession::ServerVatPercent() const
{
    return m_server ? m_server->ServerSettings().Tax : Currency();
}

QString TSession::CurrencyText(Currency Amount) const
{
    return (m_server ? m_server->ServerSettings() : TServerSettingRec()).CurrencyText(Amount);
}

void TSession::LoadAccountGuarded(const char *Account, const std::function<void()> &Read)
{
    try {
        Read();
    } catch (const std::exception &error) {
        qWarning() << "The" << Account << "of a session could not be loaded:" << error.what();
    }
}

std::optional<TStationMessageType> TSession::MessageType(QByteArrayView Payload)
{
    const std::optional<quint8> typeByte = MessageCodec::typeByte(Payload);
    return typeByte ? StationMessageTypeFromByte(*typeByte) : std::nullopt;
}

TDateTime TSession::SecondsAsTime(qint64 Seconds)
{
    return DateTime::fromSeconds(double(Seconds));
}
