#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/Enums.h"
#include "base/OperationResult.h"
#include "base/PasswordHash.h"
#include "billing/sales/StationInput.h"
#include "billing/sales/TAccountSales.h"
#include "billing/sales/TSales.h"
#include "billing/sessions/Booking.h"
#include "billing/sessions/LoginChecks.h"
#include "billing/sessions/SessionStation.h"
#include "billing/sessions/TBarData.h"
#include "data/DataRecords.h"
#include "data/TClientItem.h"
#include "data/WriteBatch.h"
#include "server/PasswordAttempts.h"
#include "tariff/TSessionPricing.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class TkxConnectionItem;
class TkxDataSet;
class TServer;
class TSession;

// The server's object for one station (one row of Clients): the station record, the connection
// while the station is connected and the station's session while one runs. It answers every message
// that arrives on its connection: it logs customers in (user account, prepaid code, employee, guest,
// pay-later, prepaid with cash, flat rates), books credit bought at the station, sells prepaid codes
// at ticket stations, creates user accounts, and hands every other message of a running session to
// the session. The operator's commands to a station are its operations too.
//
// Connection and session are independent: a session runs on while its station is disconnected and
// is shown to the station again when it reconnects.
//
// A session may end from inside its own code (a tick, a message, a sale). The client then takes the
// object over and destroys it only once control has left the session: after the outermost call into
// the session has returned, or on the next pass of the event loop when the session was called from
// outside (the console).
class TClient final : public QObject, public SessionStation
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClient)

public:
    // A station that sends no keep-alive for this long is disconnected.
    static constexpr int DefaultWatchdogInterval = 180000;

    // The last prepaid code a ticket station sold, for the main window.
    struct TicketSale
    {
        bool Sold = false;
        TDateTime Time = 0;
        QString Code;
        Currency Value;
    };

    explicit TClient(const Clock &clock, QObject *parent = nullptr);
    ~TClient() override;

    // --- Owner, data and record ---------------------------------------------------------------

    TServer *Server() const { return m_server; }
    void setServer(TServer *value) { m_server = value; }
    TkxDataSet *DataSet() const;
    // Also gives the station's sales their handlers and reloads the station (Reload).
    void setDataSet(TkxDataSet *value);
    // The copy of the station's Clients row. Id is -1 once the row is gone.
    const TClientItem &Item() const { return m_item; }
    // Takes over the row's values and reloads the station (Reload).
    void setItem(const TClientItem &value);
    // The station's row is gone and the client is about to be destroyed: forgets the server and the
    // connection (which stays open, unbound) without telling anyone.
    void Release();
    // The tariff of the station's prepaid sessions.
    TSessionPricing &PrePricing() { return m_prePricing; }

    TSession *Session() const { return m_session.get(); }
    TkxConnectionItem *Connection() const;
    // The break the station reported last; btNone after a disconnect.
    TBreakType Break() const { return m_break; }
    const TicketSale &LastTicketSale() const { return m_ticketSale; }
    // Items booked at this station without a session.
    TSales &CashSales() { return m_cashSales; }

    int WatchdogInterval() const { return m_watchdogInterval; }
    void setWatchdogInterval(int msecs) { m_watchdogInterval = msecs; }
    // The watchdog runs from the first keep-alive on, while the station is connected.
    bool WatchdogActive() const { return m_watchdog.isActive(); }

    // --- Connection ---------------------------------------------------------------------------

    // Binds the connection (nullptr unbinds). Binding tells the station it is admitted and sends it
    // its data: type 0 (only without a session), 25, the session's start messages (only with one),
    // 43 and 1.
    void Attach(TkxConnectionItem *connection);
    bool Connected() const;
    QString RemoteHost() const;
    QString RemoteAddress() const;
    // The name from the station's hello.
    QString ReportedName() const;

    // Sends one payload as one frame; nothing while not connected.
    void Send(const QByteArray &payload) override;
    // smResult with the code, and the server's requestRefused with the user name or code tried;
    // code 0 sends nothing.
    void SendResult(TLoginResult code, const QString &triedName) override;
    // smAccountInfo with the name as received and the credit of the user account of that name.
    void SendAccountInfo(const QString &userName);
    // The session's start messages (with a session), the flat rates and the configuration document.
    void SendStationData();
    // Handles one payload the station sent. Nothing the station sends escapes as an error.
    void ProcessMessage(const QByteArray &payload);
    // The station's part of the server's tick: the session's clock and status, the kind of
    // session and the logged-out flag, then smTick. What the station is told waits, with whatever
    // else it is sent meanwhile, until SendTickAnswers learns whether the tick was stored. A message
    // of the station handled after the tick was stored sends them first (TServer::TickStored).
    void Tick();
    // Sends what the station was told since its Tick, in one write; none when the tick's commit
    // failed. Inside a step of the station they wait on for the step's commit.
    void SendTickAnswers(bool stored);

    // --- Station record and session -----------------------------------------------------------

    // Rereads the station record and its prepaid tariff, lets the session reload its account and
    // tariff, and sends the station its data again. A failed read keeps what the client had.
    void Reload();
    // Rebuilds the session from the station's open Sessions row, or ends the session object when
    // there is no row.
    void RestoreSession();

    // Each start happens only when no session runs.
    void StartPostPaid();
    void StartGuest();
    void StartUser(int accountId);
    void StartCode(int codeId);
    void StartEmployee(int employeeId);
    // A prepaid session bought with the lines (their wtCredit lines are the credit): 9 while a
    // session runs, 4 when the credit does not pay the first minute of the station's prepaid
    // tariff, else the session starts with the lines sold into it, paid with PayType, and 0.
    TLoginResult StartPrePaid(TPayType payType, const TSaleList &lines);
    // Stores the end time as the account's FlatEndTime, then starts the flat-rate session. Nothing
    // starts when the end time cannot be stored.
    void StartUserFlat(int accountId, TDateTime endTime);
    void StartCodeFlat(int codeId, TDateTime endTime);

    // The operator bills the station: the session's bill, or without a session a bill of the
    // station's cash sales, handed to the server's cash desk (TServer::CashDesk). One step: failed,
    // nothing of it is stored.
    OperationResult BillClient(TBillType billType);
    OperationResult BillOrder(int orderId);
    // Books a bill handed to the cash desk earlier (StationBill): the lines on the session SessionId
    // as its bill of that kind would (TSession::BookBill), or with SessionId -1 on the station's cash
    // sales, with AlsoStore's writes in the same step. Refused when the session is no longer this
    // station's.
    OperationResult BookBill(int sessionId, TBillType billType, int orderId, TPayType payType, const TSaleList &lines,
                             const std::function<void()> &alsoStore);
    // Runs an operator's action on the station as one of its steps: what the station is told waits
    // for the commit, and a commit that fails puts the session and the station's sales back as the
    // database holds them, without a word to the station or the console. Steps of several stations
    // nest into one transaction.
    void RunStep(const std::function<void()> &action);
    // Puts a logged-out session back on the clock.
    void ContinueSession();
    // The operator ends the session without a bill: its history is written as it stands and nothing
    // is charged at the cash desk (TSession::Finish).
    OperationResult FinishSession();
    // The operator logs the session out: it ends at once when nothing is owed, else it waits for its
    // bill (TSession::RequestLogout).
    OperationResult RequestLogout();
    // What the main window shows in the station's row.
    void GetBarData(TBarData &bar);
    // Whether the station's row differs from when this was last asked (or from blank); remembers
    // it: for the server's clientChange.
    bool TakeShownChange();

    // --- Commands to the station --------------------------------------------------------------

    void Shutdown();
    void Restart();
    void LogOffWindows();
    void CloseClient();
    // A message from the operator, sent only while the station is connected and has a session; cut
    // to 250 characters.
    void SendTextMessage(const QString &text);

    // --- Logins and account checks ------------------------------------------------------------

    // Each returns 0 or the refusal.
    TLoginResult LoginUser(const QString &userName, const QString &password);
    TLoginResult LoginUserByName(const QString &userName);
    TLoginResult LoginCode(const QString &code);
    TLoginResult LoginEmployee(const QString &userName, const QString &password);
    // Book a flat rate on the account and start it (or take up the one booked before).
    TLoginResult LoginUserFlat(const QString &userName, const QString &password, const QString &flatId);
    TLoginResult LoginUserFlatByName(const QString &userName, const QString &flatId);
    TLoginResult LoginCodeFlat(const QString &code, const QString &flatId);
    // Take up a flat rate booked before and still running; true when its session started.
    bool ResumeUserFlat(const QString &userName, const QString &password, bool withPassword);
    bool ResumeCodeFlat(const QString &code);

    // The account checks: the first refusal in the check's order whose code is in Checks, else 0.
    // The password is verified only when Checks holds 2; one stored in an older form is replaced
    // when the login's session starts. After PasswordAttempts::Limit checks that started no session
    // the station's password checks fail without looking for a while.
    TLoginResult CheckUser(const QString &userName, const QString &password, LoginChecks checks);
    TLoginResult CheckCode(const QString &code, LoginChecks checks) override;
    TLoginResult CheckEmployee(const QString &userName, const QString &password);
    // As CheckUser and CheckCode, with the credit compared to the flat rate's price: 10 when the
    // flat rate does not exist.
    TLoginResult CheckUserFlat(const QString &userName, const QString &password, LoginChecks checks, const QString &flatId);
    TLoginResult CheckCodeFlat(const QString &code, LoginChecks checks, const QString &flatId);

    // --- SessionStation -----------------------------------------------------------------------

    int ClientId() const override { return m_item.Id(); }
    QString Guid() const override { return m_item.Guid(); }
    int PostPricingId() const override { return m_item.PostPricingId(); }
    int PrePricingId() const override { return m_item.PrePricingId(); }
    TAccountSales &AccountSales() override { return m_accountSales; }
    void EndSession(TSession &session) override;
    bool TakePasswordHash() override;

signals:
    void newSession(TClient *client, TSession *session);
    // The session object is released after the handlers have returned.
    void endSession(TClient *client, TSession *session);
    // OnConnect and OnDisconnect: QObject already has members named connect and disconnect.
    void connected(TClient *client);
    void disconnected(TClient *client);

private:
    // Marks a call into the running session. Sessions that end meanwhile are released when the
    // outermost call has returned, so that no session code runs on a destroyed object.
    class SessionCall final
    {
    public:
        explicit SessionCall(TClient &client) : m_client(client) { ++m_client.m_sessionCalls; }
        ~SessionCall()
        {
            if (--m_client.m_sessionCalls == 0)
                m_client.ReleaseRetired();
        }
        SessionCall(const SessionCall &) = delete;
        SessionCall &operator=(const SessionCall &) = delete;

    private:
        TClient &m_client;
    };

    // What a step may change in memory besides the session, as it was before the step.
    struct StepStart
    {
        // The data set's tally then (TkxDataSet::Tally).
        quint64 writes = 0;
        Currency amount;
        int cashSales = 0;
        int accountSales = 0;
        TicketSale ticketSale;
    };

    // One message of the station (Request) or one tick of it. Its writes are committed together, and
    // what it sends the station goes out only after that commit: a station never holds a
    // confirmation of a booking that a crash could still take back, and a crash never leaves half a
    // booking. When the commit fails, the answers are dropped and what the step changed is put back
    // as the database holds it (RevertStep).
    class StationStep final
    {
    public:
        explicit StationStep(TClient &client, const QByteArray *request = nullptr);
        ~StationStep();
        StationStep(const StationStep &) = delete;
        StationStep &operator=(const StationStep &) = delete;

    private:
        TClient &m_client;
        WriteBatch m_batch;
        bool m_holdsAnswers;
        const QByteArray *m_request;
        StepStart m_start;
    };

    // Sends the answers of a step once its commit is known, in one write; none when it failed.
    void SendStored(const QByteArray &frames, bool stored);
    // A step that wrote was not stored: money in memory must not stay ahead of the database. The
    // session is taken back to its stored state and the station's sales to where they stood, without
    // a word to the station, which was told nothing of the step. A request is logged with the money
    // its writes named (Amount) and, where the protocol answers its failure with a result, answered
    // with 11.
    void RevertStep(const StepStart &start, Currency amount, const QByteArray &request);
    // RunStep as one transaction of its own: all of it stored, or nothing and why.
    OperationResult OperatorStep(const std::function<void()> &action);
    // Runs a bill of the running session; a session that finished inside its own final bill goes
    // once the bill is over.
    void BillSession(const std::function<void(TSession &session)> &bill);
    // The session as the station's Sessions row holds it, its clock not moved: reloaded in place
    // when it is the same session, else ended (there is no row) or brought back from the row.
    void ReloadStoredSession();

    // --- Sessions ---
    void StartSessionObject(std::unique_ptr<TSession> session);
    // Detaches the running session, raises the end events and releases the object.
    void EndSessionObject();
    // Keeps an ended session alive until control has left it.
    void Retire(std::unique_ptr<TSession> session);
    void ReleaseRetired();
    bool HasDatabase() const;
    // The station's Clients row is there: what it starts and books is stored under its id. A
    // station whose row was deleted starts no session and books nothing until a refresh lets it go
    // (TServer); it is refused as a station without the database.
    bool HasStationRow();
    TDateTime Now() const;
    void RestartWatchdog();
    // A keep-alive arrived: the watchdog starts again from now.
    void KeepAlive();
    void WatchdogFired();
    // Drops the connection at once: a station that stopped answering or reading gets no farewell.
    void DropConnection();
    QByteArray ConfigurationMessage();

    // --- Checks and logins (TClientLogins.cpp) ---
    // The checks in their order for the kind of account (atUser or atCode). The credit must cover
    // the first minute of the account's tariff, or the flat rate's price when FlatId names one.
    TLoginResult CheckAccount(TAccountType kind, const QString &givenName, const QString &password, LoginChecks checks,
                              const QString *flatId);
    // Whether the password is the stored one; Store writes a new form into the account's row. One
    // login checks its account several times: the verdict is kept for the rest of the station's
    // message, so that its password is hashed once, and a message that hashed one and started no
    // session counts as a PasswordAttempts. Refused without hashing while PasswordAttempts refuses.
    bool VerifyPassword(const QString &password, const QString &stored, const std::function<void(const QString &)> &store);
    // A session starts on the password just verified: one stored in a form that wants replacing is
    // stored as PasswordHash makes it now, in the login's step and before the session reads its
    // account. A failure leaves the old form, which still verifies.
    void RehashVerifiedPassword();
    // Whether the station may have a password hashed that proves nothing (PasswordAttempts), and
    // counting one.
    bool PasswordAttemptAllowed() const;
    void CountPasswordAttempt();
    void StartFlat(TAccountType kind, int accountId, TDateTime endTime);
    // Starts the flat-rate session of the account's running flat rate; clears one that has run out.
    bool ResumeFlat(TAccountType kind, int accountId);
    // A user login with the password, or by name (Password nullptr).
    TLoginResult LoginUserAccount(const QString &userName, const QString *password);
    TLoginResult BookUserFlat(const QString &userName, const QString *password, const QString &flatId);
    // Runs a booking: a database error ends it with 0 when its session runs, else with 11.
    TLoginResult GuardedBooking(const std::function<TLoginResult()> &booking);
    // Books the checked flat rate on the account and starts it, paid from the account's credit.
    TLoginResult BookFlat(TAccountType kind, int accountId, const QString &flatId);

    // --- Messages (TClientMessages.cpp) ---
    void HandleMessage(const QByteArray &payload);
    void HandleSessionRequest(const QByteArray &payload);
    void HandleFlatLogin(const QByteArray &payload);
    // A user login's answer: the account's credit for too little credit, else the refusal.
    void AnswerUserLogin(const QString &userName, TLoginResult code);
    // The rules of what this station may have booked, with the server's settings and products;
    // they tell the operator of every refusal.
    StationInput Input();
    void StartPrePaidWithCash(Currency offered);
    void CreateAccount(const TAccountDataRec &data);
    void BookCashCredit(const TAccountCashRec &cash);
    void TransferCredit(const TCreditTransferRec &transfer);
    void SellTicket(Currency offered);
    // Books a line on an account through the station's account sales: a receipt of that account,
    // paid by PayType.
    void BookOnAccount(TAccountType kind, int accountId, TPayType payType, const TSaleRec &line);
    // Tells the server of money booked at the station; it tells on once the step is stored.
    void ReportBooking(const Booking &booked);
    // A line of money booked at the station, named as the console writes money.
    TSaleRec MoneyLine(Currency amount, TWareType wareType, TPayType payType) const;
    QString CurrencyText(Currency amount) const;

    const Clock &m_clock;
    TServer *m_server = nullptr;
    QPointer<TkxDataSet> m_dataSet;
    QTimer m_watchdog;
    int m_watchdogInterval = DefaultWatchdogInterval;
    QElapsedTimer m_sinceKeepAlive;
    TSales m_cashSales;
    TAccountSales m_accountSales;
    TClientItem m_item;
    TSessionPricing m_prePricing;
    std::unique_ptr<TSession> m_session;
    QPointer<TkxConnectionItem> m_connection;
    TBreakType m_break = TBreakType::btNone;
    TicketSale m_ticketSale;
    // The station's row as TakeShownChange last saw it.
    TBarData m_shownBar;
    // The smConfiguration payload, built at the first send after a reload.
    QByteArray m_configuration;
    // Calls into the session now running on the stack, and the ended sessions they keep alive.
    int m_sessionCalls = 0;
    std::vector<std::unique_ptr<TSession>> m_retired;
    // While a step runs, or from the station's tick until the server sends the tick's answers,
    // what Send is given waits here, framed, for the commit.
    bool m_answersHeld = false;
    bool m_heldForTick = false;
    QByteArray m_heldFrames;
    // While a step is reverted nothing reaches the station, which still holds what it was told,
    // nor the server's session events: the step that was not stored never happened for either.
    bool m_reverting = false;
    // The password verified last within the station's message (VerifyPassword).
    struct VerifiedPassword
    {
        QString Stored;
        QString Password;
        PasswordHash::Verdict Verdict;
        std::function<void(const QString &)> Store;
    };
    std::optional<VerifiedPassword> m_verifiedPassword;
    // Kept across reconnections: a station cannot start afresh by connecting again.
    PasswordAttempts m_passwordAttempts;
};
