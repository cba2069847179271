/*
 * Carries one session through its life: BeginNew or BeginFromItem build the item, tariff and sales
 * and wire their events back into the session, Start attaches station, server and data set, and
 * each Refresh moves EndTime and then either sends a status or asks for logout. Every change of
 * the item comes back through SaveState, which inserts the Sessions row once and updates it
 * afterwards, except while the session is ended or being read back. Bill, BillOrder and UnderBill
 * set the bill type and order for the duration of a call, so pay types, ware types and
 * AfterSelling act for that bill. Station messages are dispatched by their type byte, and time
 * costs come from the tariff, cached per start and end.
 */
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

// Only debit items count as open; HasOpenItems, ListOpenItems and OpenSalesTotal all filter by
// this one set.
constexpr TPayTypes OpenPayTypes{TPayType::ptDebit};

} // namespace

TSession::TSession(const Clock &clock, TSessionType kind) : m_clock(clock), m_kind(kind) {}

TSession::~TSession() = default;

// InitObjects must run before the setters, since they fire OnChange into SaveState; with no data
// set attached yet that writes nothing, and setDataSet inserts the row later.
void TSession::BeginNew()
{
    InitObjects();
    m_isNew = true;
    m_item->setSessionType(m_kind);
    m_item->setStartTime(Now());
}

// A restored session already has its row, so m_isNew stays false and later changes update it; any
// OnChange that Assign fires finds no data set yet.
void TSession::BeginFromItem(const TSessionItem &stored)
{
    InitObjects();
    m_isNew = false;
    m_restored = true;
    m_item->Assign(stored);
}

// Runs after the constructor, from BeginNew or BeginFromItem, so a descendant's override takes
// effect; the handlers capture this, and the session owns the objects that call them.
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

void TSession::setClient(SessionStation *client)
{
    m_client = client;
    if (m_client)
        m_item->setClientId(m_client->ClientId());
}

void TSession::setDataSet(TkxDataSet *dataSet)
{
    // Only a new session needs a row; a restored one updates its existing row on the next change.
    m_dataSet = dataSet;
    if (m_dataSet && m_isNew)
        InsertRow();
}

// Example: a busy database leaves Id at 0, m_isNew goes back to true, and the next OnChange calls
// InsertRow again instead of UpdateSession.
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
    // Reload empties m_rowStamp before a row is read back.
    if (m_isNew)
        InsertRow();
    else
        m_dataSet->UpdateSession(*m_item, &m_rowStamp);
}

// --- Lifecycle --------------------------------------------------------------------------------

bool TSession::Start(SessionStation &station, SessionServer *server, TkxDataSet *dataSet)
{
    // Order matters: setClient puts the ClientId into the item before setDataSet inserts a new
    // row, and LoadAccount needs the data set before the first Refresh asks CanContinue.
    setClient(&station);
    setServer(server);
    setDataSet(dataSet);
    LoadAccount();
    Refresh();
    // When the first Refresh has already finished the session, start messages must not follow the
    // end message.
    if (m_ended)
        return false;
    SendStartMessages();
    return true;
}

void TSession::Reload(const TSessionItem &stored)
{
    // With m_clockHeld set, Refresh and SaveState return at once, so whatever the assignment or
    // LoadAccount triggers neither moves EndTime nor writes half-read values back.
    const ScopedValue held(m_clockHeld, true);
    // The stamp may vouch for values that were never stored.
    m_rowStamp = {};
    m_item->Assign(stored);
    LoadAccount();
}

void TSession::SendStartMessages()
{
    Send(ServerMessages::session(m_item->SessionType()));
    SendSessionStatus();
    Send(ServerMessages::loggedOut(m_item->LogedOut()));
    // Without a data set the application list and the print jobs are both skipped.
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
    // A logged-out session keeps its EndTime; after ContinueSession the next tick jumps EndTime to
    // now, so the time it stood is charged then.
    if (!m_item->LogedOut())
        m_item->setEndTime(Now());
    if (CanContinue())
        SendSessionStatus();
    else
        RequestLogout();
}

void TSession::RequestLogout()
{
    // Each tick of a logged-out session comes back here through Refresh, so the server is asked
    // only once.
    if (m_item->LogedOut())
        return;
    // Example: nothing owed and no debit items ends the session at once; an amount due of 2.50 or
    // any open debit item only sets LogedOut, stopping the clock, and asks the server to log out a
    // billable session.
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
    // A session whose CanContinue is false stays logged out.
    if (CanContinue() && m_item->LogedOut())
        m_item->setLogedOut(false);
}

void TSession::Finish()
{
    // A second call returns here, so history is written and the row deleted once.
    if (m_ended)
        return;
    m_ended = true;
    if (m_dataSet) {
        // History is taken from the item before its row is deleted; minutes and cost come from the
        // kind's own BillableMinutes.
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
    // Inside a final bill the object must live until the bill returns, so the station is not told
    // to release it here; EndPending tells the code running the bill.
    if (InFinalBill()) {
        m_endPending = true;
        return;
    }
    if (m_client)
        m_client->EndSession(*this);
}

void TSession::Bill(TBillType billType)
{
    const ScopedValue billing(m_currentBillType, billType);
    TSaleList lines;
    // bltOrder loads the lines of m_currentOrderId, set by BillOrder; bltEnd builds the final bill
    // from the kind; any other type opens with no lines.
    if (billType == TBillType::bltOrder && m_dataSet)
        m_dataSet->LoadOrder(m_currentOrderId, lines);
    else if (billType == TBillType::bltEnd)
        BuildBill(lines);
    // The bill type stays set while the server runs the cash desk, so sales made during this call
    // see it.
    if (m_server && m_client)
        m_server->DoBillClient(*m_client, billType, lines, *m_sales);
}

void TSession::BillOrder(int orderId)
{
    const ScopedValue order(m_currentOrderId, orderId);
    Bill(TBillType::bltOrder);
}

void TSession::UnderBill(TBillType billType, int orderId, const std::function<void()> &use)
{
    const ScopedValue billing(m_currentBillType, billType);
    const ScopedValue order(m_currentOrderId, orderId);
    use();
}

OperationResult TSession::BookBill(TBillType billType, int orderId, TPayType payType, const TSaleList &lines)
{
    // The order is read again because it may have been billed or deleted since the bill was
    // opened; an empty load sells nothing.
    if (billType == TBillType::bltOrder && m_dataSet) {
        TSaleList order;
        m_dataSet->LoadOrder(orderId, order);
        if (order.isEmpty())
            return OperationResult::failed(QStringLiteral("the order has been billed or deleted meanwhile"));
    }
    // Selling under the bill's type makes AfterSelling delete the order or, for bltEnd, finish the
    // session.
    UnderBill(billType, orderId, [&] { m_sales->SellList(payType, lines); });
    return {};
}

void TSession::AfterSelling()
{
    // Sales outside a bill and bill types other than these two do nothing more here.
    if (m_currentBillType == TBillType::bltOrder) {
        if (m_dataSet)
            m_dataSet->DeleteOrder(m_currentOrderId);
        if (m_server)
            m_server->DoOrderChange();
    } else if (InFinalBill()) {
        // Finish sees InFinalBill and only sets EndPending, so the object survives the rest of the
        // selling.
        Finish();
    }
}

// --- Sales ------------------------------------------------------------------------------------

void TSession::FillReceipt(TReceipt &receipt)
{
    // Each new receipt carries the session's identity and the clock's current time.
    receipt.SessionID = m_item->Id();
    receipt.ClientID = m_item->ClientId();
    receipt.AccountID = m_item->AccountId();
    receipt.SessionType = m_item->SessionType();
    receipt.AccountType = AccountType();
    receipt.ReceiptDate = Now();
    if (m_dataSet)
        m_dataSet->AddReceipt(receipt);
}

void TSession::ItemSold(TSaleItem &saleItem)
{
    StoreItem(saleItem);
    // The refresh after storing lets a sale that changed the credit show in the status, or log the
    // session out.
    Refresh();
}

void TSession::StoreItem(TSaleItem &saleItem)
{
    if (!m_dataSet)
        return;
    // Debit items stay open on the session; every other pay type is stored as a transaction of the
    // receipt.
    if (saleItem.PayType() == TPayType::ptDebit)
        m_dataSet->AddDebitSale(m_item->Id(), saleItem);
    else
        m_dataSet->AddTransaction(saleItem);
}

bool TSession::SellFromStation(const TSaleRec &sale)
{
    // A station's sale is its own, even while the operator has a bill of this session open.
    const ScopedValue noBill(m_currentBillType, TBillType::bltNone);
    return m_sales->SellOne(sale);
}

void TSession::ReportBooking(Booking booked)
{
    if (!m_server || !m_client)
        return;
    booked.AccountName = AccountName();
    m_server->DoBooking(*m_client, booked);
}

StationInput TSession::Input()
{
    // Without a server the default settings apply; a refusal reaches the operator only when server
    // and station are both attached.
    return StationInput::Of(m_server ? m_server->ServerSettings() : TServerSettingRec(), m_dataSet, [this](const QString &what) {
        if (m_server && m_client)
            m_server->DoInputRefused(*m_client, what);
    });
}

void TSession::LoadPricing(int pricingId)
{
    m_sales->Items().Clear();
    // The cached span cost belongs to the old tariff and is dropped with it.
    m_spanCost.reset();
    m_pricing->Clear();
    if (!m_dataSet)
        return;
    // The items were cleared above, so reloading the open debit sales does not duplicate them.
    m_dataSet->LoadDebitSales(m_item->Id(), m_sales->Items());
    m_dataSet->LoadSessionPricing(pricingId, *m_pricing);
}

TSaleRec TSession::BuildTimeLine()
{
    // Example: 45 billable minutes give a line named "45 Min", quantity 1, at the server's VAT,
    // with BillableCost as Amount and PayAmount set equal to it.
    TSaleRec line = SaleRecord(TWareType::wtMinutes, -1, QString::number(BillableMinutes()) + QStringLiteral(" Min"), 1,
                               ServerVatPercent(), BillableCost());
    line.PayAmount = line.Amount;
    return line;
}

void TSession::ListOpenItems(TSaleList &list) const
{
    m_sales->ListByPayType(OpenPayTypes, list);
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

void TSession::Send(const QByteArray &payload)
{
    if (m_client)
        m_client->Send(payload);
}

void TSession::SendSessionStatus()
{
    TSessionStatusRec status{};
    FillSessionState(status);
    Send(ServerMessages::sessionStatus(status));
}

void TSession::HandleMessage(QByteArrayView payload)
{
    // Empty payloads and unknown type bytes are ignored.
    const std::optional<TStationMessageType> type = MessageType(payload);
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
        if (const std::optional<TMessageRec> message = ServerMessages::readMessage(payload)) {
            // A message carrying the server's Guid goes to the console; any other is sent out
            // through the station.
            if (message->Guid.text().compare(ServerGuid, Qt::CaseInsensitive) == 0) {
                if (m_server && m_client)
                    m_server->DoNewServerMessage(*m_client, *message);
            } else {
                Send(ServerMessages::message(*message));
            }
        }
        break;
    case TStationMessageType::smOrder: {
        const TOrderList lines = ServerMessages::readOrder(payload);
        if (lines.isEmpty())
            break;
        // Input checks the lines; a refused order is dropped here, the operator having been told
        // through Input's refusal callback.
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
        if (const std::optional<TSaleRec> sale = ServerMessages::readSale(payload)) {
            // As offered outside any bill: the station's sale is its own (SellFromStation).
            const StationInput::OfferedPayTypes offered = [this](Currency amount) {
                const ScopedValue noBill(m_currentBillType, TBillType::bltNone);
                return GetPayTypes(amount);
            };
            // The server hears of the booking only when the sale passed Input and SellOne actually
            // booked it.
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
    // A session with an account sends the account's statement; one without sends the sales of its
    // own receipts.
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

bool TSession::HandleHistoryMessage(TStationMessageType type)
{
    if (type != TStationMessageType::smHistoryAndSales && type != TStationMessageType::smLogHistory)
        return false;
    // True even without a data set, so the caller treats the message as handled.
    if (!m_dataSet)
        return true;
    TLogHistoryList history;
    m_dataSet->LoadLogHistory(m_item->AccountId(), m_item->SessionType(), history);
    Send(ServerMessages::logHistory(history));
    if (type == TStationMessageType::smHistoryAndSales) {
        TSaleList statement;
        m_dataSet->LoadAccountSales(AccountType(), m_item->AccountId(), statement);
        Send(ServerMessages::sales(statement));
    }
    return true;
}

// --- What the console and the station see -----------------------------------------------------

void TSession::FillBarData(TBarData &bar)
{
    bar.PayTotal = AmountDue();
    bar.StartTime = m_item->StartTime();
    bar.EndTime = m_item->EndTime();
    bar.SessionType = m_item->SessionType();
    bar.LogedOut = m_item->LogedOut();
    bar.AccountName = AccountName();
}

void TSession::FillSessionInfo(TSessionInfoRec &rec)
{
    rec.AccountName = AccountName();
    rec.StartTime = m_item->StartTime();
    rec.Duration = SecondsAsTime(ElapsedSeconds());
    rec.SalesTotal = OpenSalesTotal();
    rec.TimeCost = TimeCost();
    rec.Cost = AmountDue();
}

void TSession::FillSessionState(TSessionStatusRec &rec)
{
    rec.StartTime = m_item->StartTime();
    rec.StartCredit = m_item->StartCredit();
    rec.Cost = AmountDue();
    rec.CreditLimited = HasCreditLimit();
    rec.CreditAboveLimit = AvailableCredit();
}

TAccountType TSession::AccountType() const
{
    // The base session has no account; kinds with one override this and AccountName.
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
    // Keyed by both ends: each tick moves EndTime, so the tariff is walked once per tick however
    // many callers ask; Pricing() and LoadPricing also drop the cache.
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
    // Whole seconds from StartTime to EndTime, so it stands still while the session is logged out.
    return DateTime::WholeSecondsBetween(m_item->EndTime(), m_item->StartTime());
}

Currency TSession::TimeCost()
{
    return CostOfSpan().Total;
}

Currency TSession::BillableCost()
{
    // Priced for the billable minutes from StartTime, not for the span, so it can differ from
    // TimeCost; it is not cached.
    return m_pricing->CalcCostForMinutes(BillableMinutes(), m_item->StartTime()).Total;
}

Currency TSession::OpenSalesTotal() const
{
    return m_sales->SumByPayType(OpenPayTypes);
}

Currency TSession::ServerVatPercent() const
{
    // Without a server the VAT percent is zero.
    return m_server ? m_server->ServerSettings().Tax : Currency();
}

QString TSession::CurrencyText(Currency amount) const
{
    return (m_server ? m_server->ServerSettings() : TServerSettingRec()).CurrencyText(amount);
}

void TSession::LoadAccountGuarded(const char *account, const std::function<void()> &read)
{
    // Only std::exception is caught; the warning names the account passed in.
    try {
        read();
    } catch (const std::exception &error) {
        qWarning() << "The" << account << "of a session could not be loaded:" << error.what();
    }
}

std::optional<TStationMessageType> TSession::MessageType(QByteArrayView payload)
{
    const std::optional<quint8> typeByte = MessageCodec::typeByte(payload);
    return typeByte ? StationMessageTypeFromByte(*typeByte) : std::nullopt;
}

TDateTime TSession::SecondsAsTime(qint64 seconds)
{
    return DateTime::fromSeconds(double(seconds));
}
