#pragma once

#include "base/Clock.h"
#include "base/Currency.h"
#include "base/Enums.h"
#include "base/OperationResult.h"
#include "billing/sales/StationInput.h"
#include "billing/sales/TSessionSales.h"
#include "billing/sessions/Booking.h"
#include "billing/sessions/TBarData.h"
#include "data/DataRecords.h"
#include "data/RowStamp.h"
#include "data/TSessionItem.h"
#include "link/MessageRecords.h"
#include "link/StationMessageType.h"
#include "tariff/TSessionPricing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SessionServer;
class SessionStation;
class TkxDataSet;

// One customer's use of one station, from login to logout and payment. The kinds of session
// (TPostPaidSession, TPrePaidSession and their descendants) differ only in the virtual operations.
//
// A session lives in three states: running (the clock moves EndTime on every Refresh), logged out
// (the customer has left, the clock stands, the session waits for its bill) and ended (history
// written, Sessions row deleted, the station told to release the object). Its row in Sessions
// follows every change of Item, so that a restarted console rebuilds it (SessionFactory).
//
// Every "now" comes from the clock given at creation. The session reaches its station only through
// Client() and the console only through Server(); both may be missing, and so may the data set,
// in which case the session runs without persistence. Database writes swallow their errors (the
// data set's rule); read errors while answering a message reach the caller, which drops the
// message.
class TSession
{
public:
    virtual ~TSession();
    TSession(const TSession &) = delete;
    TSession &operator=(const TSession &) = delete;

    // --- Attachment ---------------------------------------------------------------------------

    SessionStation *Client() const { return m_client; }
    // Also takes the station's ClientID into the item.
    void setClient(SessionStation *client);
    SessionServer *Server() const { return m_server; }
    void setServer(SessionServer *server) { m_server = server; }
    TkxDataSet *DataSet() const { return m_dataSet; }
    // Inserts the Sessions row of a new session.
    void setDataSet(TkxDataSet *dataSet);

    TSessionItem &Item() { return *m_item; }
    const TSessionItem &Item() const { return *m_item; }
    // Whoever takes the tariff may change it: the cost of the span is worked out again.
    TSessionPricing &Pricing()
    {
        m_spanCost.reset();
        return *m_pricing;
    }
    TSessionSales &Sales() { return *m_sales; }
    const TSessionSales &Sales() const { return *m_sales; }

    // The row in Sessions has still to be created.
    bool IsNew() const { return m_isNew; }
    // The billing in progress, bltNone when none.
    TBillType CurrentBillType() const { return m_currentBillType; }
    // The order that bltOrder bills, -1 when none.
    int CurrentOrderId() const { return m_currentOrderId; }
    // The session finished inside its own final bill: whoever started the bill ends it.
    bool EndPending() const { return m_endPending; }
    // Finish has run: the station has been told to release the object, or EndPending is set.
    bool Ended() const { return m_ended; }
    // Rebuilt from its stored row (after a restart, a reload of the stations or a swap) rather
    // than started by a login.
    bool Restored() const { return m_restored; }

    // --- Lifecycle ----------------------------------------------------------------------------

    // The start common to new and restored sessions: attaches the station, the server and the data
    // set, loads account and tariff, refreshes once and sends the start messages. False when the
    // session ended during its first refresh (no credit left): the station has been told already.
    bool Start(SessionStation &station, SessionServer *server, TkxDataSet *dataSet);
    // smSession, smSessionStatus, smLoggedOut and, with a data set, smAppNames and smSessionSales.
    void SendStartMessages();

    // Loads the account and the tariff once the session is attached.
    virtual void LoadAccount() = 0;
    // Takes the attached session back to its stored row, its account, tariff and open items as the
    // database holds them, after a step that changed it could not be stored. Its clock stands
    // meanwhile, so that it writes nothing: the next Refresh moves it on.
    void Reload(const TSessionItem &stored);
    // The tick: moves the clock while running, then sends the status or logs out.
    virtual void Refresh();
    // Answers one message of the station (type byte first).
    virtual void HandleMessage(QByteArrayView payload);
    // End of credit or time, or the customer or operator logs out: ends at once when nothing is owed,
    // else stops the clock and waits for the bill.
    void RequestLogout();
    // Puts a logged-out session back on the clock; the time it stood is charged at the next tick.
    void ContinueSession();
    // Writes the history, deletes the row and ends the session (or leaves that to the final bill
    // that runs it).
    virtual void Finish();

    // Opens the cash desk through the server for one kind of bill: the server hands the bill on to
    // its cash desk, or lets it wait for the console.
    void Bill(TBillType billType);
    void BillOrder(int orderId);
    // Runs Use as within a bill of that kind (of order OrderId for bltOrder): the pay and ware types
    // the session offers, and what its sales do after selling, are those of the bill.
    void UnderBill(TBillType billType, int orderId, const std::function<void()> &use);
    // Books the lines of a bill opened earlier (Bill), paid by PayType, as the bill would have: an
    // order's booking deletes the order, the final bill's finishes the session (EndPending). Refused,
    // booking nothing, for an order that is no longer there: billed or deleted meanwhile.
    OperationResult BookBill(TBillType billType, int orderId, TPayType payType, const TSaleList &lines);

    // --- What the console and the station see -------------------------------------------------

    virtual void FillBarData(TBarData &bar);
    virtual void FillSessionInfo(TSessionInfoRec &rec);
    virtual void FillSessionState(TSessionStatusRec &rec);
    // Written into Receipts.AccountType.
    virtual TAccountType AccountType() const;
    virtual QString AccountName() const;

    // --- Money and time -----------------------------------------------------------------------

    // The pay types the cash desk offers for an amount, and the wares it may sell into the session.
    virtual TPayTypes GetPayTypes(Currency amount) = 0;
    virtual TWareTypes GetWareTypes() = 0;
    virtual bool CanContinue() = 0;
    virtual bool HasCredit(Currency amount) = 0;
    virtual Currency AvailableCredit() = 0;
    virtual bool HasCreditLimit() = 0;
    // The tact minutes from StartTime to EndTime.
    virtual int UsedMinutes();
    // The minutes to charge.
    virtual int BillableMinutes() = 0;
    // What the customer still has to pay at the cash desk.
    virtual Currency AmountDue() = 0;
    // The lines of the final bill.
    virtual void BuildBill(TSaleList &list) = 0;

    qint64 ElapsedSeconds() const;
    Currency TimeCost();
    Currency BillableCost();
    // The open items, left to be paid with the session.
    Currency OpenSalesTotal() const;
    Currency ServerVatPercent() const;

protected:
    // The wares the cash desk may sell into any session.
    static constexpr TWareTypes SessionWareTypes{TWareType::wtProduct, TWareType::wtCode, TWareType::wtAnother};

    TSession(const Clock &clock, TSessionType kind);

    // The two constructors of every kind: the object is built, then InitObjects runs with the
    // kind's own version, then the new or stored values are set.
    template<typename Kind, typename... Arguments>
    static std::unique_ptr<Kind> NewSession(const Clock &clock, Arguments &&...arguments)
    {
        std::unique_ptr<Kind> session(new Kind(clock, std::forward<Arguments>(arguments)...));
        session->BeginNew();
        return session;
    }
    // A new session on an account: AccountId is the UserID, CodeID or EmployeeID.
    template<typename Kind, typename... Arguments>
    static std::unique_ptr<Kind> NewAccountSession(const Clock &clock, int accountId, Arguments &&...arguments)
    {
        std::unique_ptr<Kind> session = NewSession<Kind>(clock, std::forward<Arguments>(arguments)...);
        session->Item().setAccountId(accountId);
        return session;
    }
    template<typename Kind, typename... Arguments>
    static std::unique_ptr<Kind> RestoredSession(const Clock &clock, const TSessionItem &stored, Arguments &&...arguments)
    {
        std::unique_ptr<Kind> session(new Kind(clock, std::forward<Arguments>(arguments)...));
        session->BeginFromItem(stored);
        return session;
    }

    // Creates Item, Pricing and Sales and connects their events.
    virtual void InitObjects();
    // Sales.OnNewItem: stores the item, then refreshes.
    virtual void ItemSold(TSaleItem &saleItem);
    // Item.OnChange: keeps the Sessions row in step.
    virtual void SaveState();
    // Empties the open items and the tariff, then reloads both from the data set.
    virtual void LoadPricing(int pricingId);

    // Stores the item as an open debit sale of the session or as a transaction of its receipt.
    void StoreItem(TSaleItem &saleItem);
    // The time line of a bill: the billable minutes at their cost.
    TSaleRec BuildTimeLine();
    void ListOpenItems(TSaleList &list) const;
    bool HasOpenItems() const;
    // Sells a line that a station booked: no bill the operator may be running holds it back. False
    // when nothing was booked (TSales::SellOne).
    bool SellFromStation(const TSaleRec &sale);
    // Tells the server of money the station booked into the session, on the session's account.
    void ReportBooking(Booking booked);
    // The rules of what the station may have booked, with the server's settings and products;
    // they tell the operator of every refusal.
    StationInput Input();
    // smHistoryAndSales and smLogHistory, for the kinds with an account; false for other types.
    bool HandleHistoryMessage(TStationMessageType type);

    // Runs a read of the account: a database error leaves the account object as it was (its
    // defaults for a first load), logged, and the session runs on.
    static void LoadAccountGuarded(const char *account, const std::function<void()> &read);

    const Clock &clock() const { return m_clock; }
    TDateTime Now() const { return m_clock.now(); }
    // Refresh and SaveState do nothing: the session is being read back from its row.
    bool ClockHeld() const { return m_clockHeld; }
    bool InFinalBill() const { return m_currentBillType == TBillType::bltEnd; }
    void Send(const QByteArray &payload);
    // An amount written as the console writes money.
    QString CurrencyText(Currency amount) const;
    static TDateTime SecondsAsTime(qint64 seconds);
    // The type of a received payload; nothing for an empty payload or an unused type byte.
    static std::optional<TStationMessageType> MessageType(QByteArrayView payload);

private:
    void BeginNew();
    void BeginFromItem(const TSessionItem &stored);
    void InsertRow();
    void FillReceipt(TReceipt &receipt);
    void AfterSelling();
    void SendSessionStatus();
    void SendProducts();
    void SendSales();
    void SendStations();

    const Clock &m_clock;
    const TSessionType m_kind;
    bool m_endPending = false;
    bool m_ended = false;
    bool m_clockHeld = false;
    bool m_restored = false;
    TBillType m_currentBillType = TBillType::bltNone;
    int m_currentOrderId = -1;
    bool m_isNew = false;
    SessionStation *m_client = nullptr;
    TkxDataSet *m_dataSet = nullptr;
    SessionServer *m_server = nullptr;
    std::unique_ptr<TSessionItem> m_item;
    SessionRowStamp m_rowStamp;
    std::unique_ptr<TSessionPricing> m_pricing;
    std::unique_ptr<TSessionSales> m_sales;
    // The tariff's result for the session from its start to its end, asked for several times a
    // tick for the same span: the tariff is walked once per span.
    struct SpanCost
    {
        TDateTime start;
        TDateTime end;
        TPricingResult result;
    };
    std::optional<SpanCost> m_spanCost;
    const TPricingResult &CostOfSpan();
};
