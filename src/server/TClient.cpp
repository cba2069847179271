#include "server/TClient.h"

#include "base/Clock.h"
#include "base/ScopedValue.h"
#include "base/Windows1252.h"
#include "data/AtomicAction.h"
#include "billing/sales/SalesHandlers.h"
#include "billing/sessions/SessionFactory.h"
#include "billing/sessions/TCodeSession.h"
#include "billing/sessions/TEmployeeSession.h"
#include "billing/sessions/TGuestSession.h"
#include "billing/sessions/TUserSession.h"
#include "data/TkxDataSet.h"
#include "link/FrameAssembler.h"
#include "link/MessageCodec.h"
#include "link/ServerMessages.h"
#include "link/TkxConnectionItem.h"
#include "server/TServer.h"

#include <QTcpSocket>
#include <QtDebug>

#include <exception>
#include <utility>

namespace {

// A tick's answers are a few hundred bytes; a buffer once grown for a configuration is given back.
constexpr qsizetype ReusedTickAnswersCapacity = 1024;

// The requests whose refusal the protocol answers with smResult: a station that sent one waits for
// an answer.
bool FailureIsAnswered(const QByteArray &request)
{
    const std::optional<quint8> typeByte = MessageCodec::typeByte(request);
    const std::optional<TStationMessageType> type = typeByte ? StationMessageTypeFromByte(*typeByte) : std::nullopt;
    if (!type)
        return false;
    switch (*type) {
    case TStationMessageType::smSession: {
        const std::optional<quint8> subCode = ServerMessages::readSubCode(request);
        const std::optional<TSessionType> kind = subCode ? EnumFromOrdinal<TSessionType>(*subCode) : std::nullopt;
        return kind == TSessionType::stPrepaid || kind == TSessionType::stUser || kind == TSessionType::stCode
            || kind == TSessionType::stEmployee;
    }
    case TStationMessageType::smAccountCreate:
    case TStationMessageType::smAccountCashCredit:
    case TStationMessageType::smCreditTransfer:
    case TStationMessageType::smCashCredit:
    case TStationMessageType::smCodeCredit:
    case TStationMessageType::smFlatLogin:
        return true;
    default:
        return false;
    }
}

// Drops the lines a step added to the station's sales.
void TruncateSales(TSales &sales, int count)
{
    while (sales.Items().Count() > count)
        sales.Items().Delete(sales.Items().Count() - 1);
}

} // namespace

TClient::TClient(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_cashSales(clock)
    , m_accountSales(clock)
    , m_prePricing(&clock)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &TClient::WatchdogFired);
}

TClient::~TClient() = default;

// --- Owner, data and record -------------------------------------------------------------------

TkxDataSet *TClient::DataSet() const
{
    return m_dataSet;
}

void TClient::setDataSet(TkxDataSet *value)
{
    m_dataSet = value;
    for (TSales *sales : {static_cast<TSales *>(&m_cashSales), static_cast<TSales *>(&m_accountSales)}) {
        if (value) {
            ConnectStationSales(*sales, *value, m_clock, [this] { return m_item.Id(); });
        } else {
            sales->OnNewReceipt = nullptr;
            sales->OnNewItem = nullptr;
        }
    }
    Reload();
}

void TClient::setItem(const TClientItem &value)
{
    m_item.Assign(value);
    Reload();
}

void TClient::Release()
{
    m_watchdog.stop();
    m_server = nullptr;
    m_connection = nullptr;
}

bool TClient::HasDatabase() const
{
    return m_dataSet && m_dataSet->IsConnected();
}

bool TClient::HasStationRow()
{
    if (m_item.Id() == -1)
        return false;
    // Without the database nothing is stored, under no row.
    if (!HasDatabase())
        return true;
    // The row may have gone since the last refresh: it is asked for at every start and booking.
    TClientItem row;
    try {
        m_dataSet->LoadClient(m_item.Id(), row);
    } catch (const std::exception &error) {
        qWarning("the row of station %d could not be read: %s", m_item.Id(), error.what());
        return false;
    }
    return row.Id() != -1;
}

TDateTime TClient::Now() const
{
    return m_clock.now();
}

// --- Connection -------------------------------------------------------------------------------

TkxConnectionItem *TClient::Connection() const
{
    return m_connection;
}

void TClient::Attach(TkxConnectionItem *connection)
{
    if (connection == m_connection)
        return;
    m_connection = connection;
    if (connection) {
        if (!m_session)
            Send(ServerMessages::session(TSessionType::stNone));
        Send(ServerMessages::helloAccepted());
        SendStationData();
        emit connected(this);
        if (m_server)
            m_server->DoClientConnect(*this);
    } else {
        RestartWatchdog();
        m_break = TBreakType::btNone;
        emit disconnected(this);
        if (m_server)
            m_server->DoClientDisconnect(*this);
    }
}

bool TClient::Connected() const
{
    return m_connection && m_connection->isConnected();
}

QString TClient::RemoteHost() const
{
    return Connected() ? m_connection->remoteHost() : QString();
}

QString TClient::RemoteAddress() const
{
    return Connected() ? m_connection->remoteAddress() : QString();
}

QString TClient::ReportedName() const
{
    return Connected() ? m_connection->reportedName() : QString();
}

void TClient::Send(const QByteArray &payload)
{
    // A station that leaves too much unread is dropped by its connection (ConnectionLimits).
    if (!m_connection || m_reverting)
        return;
    // Held answers meet the connection's state once, when they are sent.
    if (m_answersHeld || m_heldForTick)
        FrameAssembler::appendFrame(m_heldFrames, payload);
    else if (Connected())
        m_connection->send(payload);
}

void TClient::DropConnection()
{
    // Aborting reports the disconnect at once, which unbinds the connection (TServer).
    if (m_connection && m_connection->socket())
        m_connection->socket()->abort();
}

void TClient::SendResult(TLoginResult code, const QString &triedName)
{
    if (code == TLoginResult::lrSuccess)
        return;
    Send(ServerMessages::result(code));
    if (m_server)
        m_server->DoRequestRefused(*this, code, triedName);
}

void TClient::SendAccountInfo(const QString &userName)
{
    TAccountInfoRec info{};
    info.UserName = userName;
    if (HasDatabase()) {
        TUserItem user;
        m_dataSet->LoadUserByName(userName.trimmed(), user);
        info.Credit = user.Credit();
    }
    Send(ServerMessages::accountInfo(info));
}

void TClient::SendStationData()
{
    // Nobody to tell: the configuration is not even built.
    if (!Connected())
        return;
    try {
        if (m_session) {
            const SessionCall call(*this);
            m_session->SendStartMessages();
        }
        if (!HasDatabase())
            return;
        TFlatPricingList flatRates;
        m_dataSet->GetFlatRateList(flatRates);
        Send(ServerMessages::flatRates(flatRates));
        const QByteArray configuration = ConfigurationMessage();
        if (!configuration.isEmpty())
            Send(configuration);
    } catch (const std::exception &error) {
        qWarning("the data of station %d could not be sent: %s", m_item.Id(), error.what());
    }
}

QByteArray TClient::ConfigurationMessage()
{
    // Built once per reload: everything the document depends on (the station's row, its profile and
    // tariff, the settings) reaches the station through Reload, and a station asking again and
    // again must not have the documents read and assembled every time.
    if (m_configuration.isEmpty()) {
        QString document;
        m_dataSet->BuildConfiguration(m_item.ProfileId(), m_item.PrePricingId(), document, m_item.Active(), m_item.Name());
        if (!document.isEmpty())
            m_configuration = ServerMessages::configuration(Windows1252::encode(document));
    }
    return m_configuration;
}

TClient::StationStep::StationStep(TClient &client, const QByteArray *request)
    : m_client(client)
    , m_batch(client.m_dataSet)
    , m_holdsAnswers(!client.m_answersHeld)
    , m_request(request)
{
    // The tick's answers were stored and wait for their turn: they go first, so that this step's
    // answers follow them and depend on this step's commit alone.
    if (m_holdsAnswers && m_client.m_heldForTick && m_client.m_server && m_client.m_server->TickStored())
        m_client.SendTickAnswers(true);
    m_client.m_answersHeld = true;
    if (m_client.m_dataSet) {
        m_start.writes = m_client.m_dataSet->Tally().writes;
        m_start.amount = m_client.m_dataSet->Tally().amount;
    }
    m_start.cashSales = m_client.m_cashSales.Items().Count();
    m_start.accountSales = m_client.m_accountSales.Items().Count();
    m_start.ticketSale = m_client.m_ticketSale;
}

TClient::StationStep::~StationStep()
{
    if (m_holdsAnswers) {
        m_client.m_answersHeld = false;
        // The station's tick, or a step run before the tick was stored: the tick sends them.
        if (!m_client.m_heldFrames.isEmpty() && !m_client.m_heldForTick) {
            // Inside a longer batch the answers wait for its commit.
            m_batch.whenStored([client = QPointer<TClient>(&m_client), frames = std::exchange(m_client.m_heldFrames, {})](bool stored) {
                if (client)
                    client->SendStored(frames, stored);
            });
        }
        // A step that wrote nothing left memory as the database holds it. The outermost step of
        // the station is the one that knows all it changed.
        if (m_client.m_dataSet && m_client.m_dataSet->Tally().writes != m_start.writes) {
            const Currency amount = m_client.m_dataSet->Tally().amount - m_start.amount;
            m_batch.whenStored([client = QPointer<TClient>(&m_client), start = m_start, amount, request = m_request ? *m_request : QByteArray()](bool stored) {
                if (client && !stored)
                    client->RevertStep(start, amount, request);
            });
        }
    }
    m_batch.commit();
}

void TClient::SendStored(const QByteArray &frames, bool stored)
{
    if (stored && m_connection)
        m_connection->sendFrames(frames);
}

void TClient::RevertStep(const StepStart &start, Currency amount, const QByteArray &request)
{
    TruncateSales(m_cashSales, start.cashSales);
    TruncateSales(m_accountSales, start.accountSales);
    m_ticketSale = start.ticketSale;
    {
        const ScopedValue reverting(m_reverting, true);
        // Reading the session back may write rows again that hold its values already: all or none.
        const WriteBatch batch(m_dataSet);
        try {
            ReloadStoredSession();
        } catch (const std::exception &error) {
            qWarning("the session of station %d could not be read back: %s", m_item.Id(), error.what());
        }
    }
    // A tick's failure is the server's to tell.
    if (request.isEmpty())
        return;
    const QString requestName = StationMessageTypeName(MessageCodec::typeByte(request).value_or(0));
    const QString money = amount == Currency() ? QString() : QStringLiteral(" of ") + CurrencyText(amount).trimmed();
    const QString reason = m_dataSet ? m_dataSet->StoreError() : QString();
    qWarning("station %d \"%s\": its %s request%s could not be stored (%s); nothing of it was booked", m_item.Id(),
             qUtf8Printable(m_item.Name()), qUtf8Printable(requestName), qUtf8Printable(money), qUtf8Printable(reason));
    if (FailureIsAnswered(request))
        Send(ServerMessages::result(TLoginResult::lrNoDatabase));
}

void TClient::ProcessMessage(const QByteArray &payload)
{
    const SessionCall call(*this);
    const StationStep step(*this, &payload);
    const bool hadSession = m_session != nullptr;
    try {
        HandleMessage(payload);
    } catch (const std::exception &error) {
        qWarning("a message of station %d failed: %s", m_item.Id(), error.what());
    }
    // A password hashed for anything but a login that started a session proved nothing the
    // station could not ask again at once, wrong or right.
    if (m_verifiedPassword && (hadSession || !m_session))
        CountPasswordAttempt();
    // No password outlives the message that brought it.
    m_verifiedPassword.reset();
    if (m_server)
        m_server->DoClientChange(*this);
}

void TClient::Tick()
{
    // Held past this step: the server sends every station's answers after the tick's one commit.
    m_heldForTick = true;
    const StationStep step(*this);
    {
        const SessionCall call(*this);
        try {
            if (m_session) {
                m_session->Refresh();
                // The clock may have ended the session; the station has been told so then.
                if (m_session) {
                    Send(ServerMessages::session(m_session->Item().SessionType()));
                    Send(ServerMessages::loggedOut(m_session->Item().LogedOut()));
                }
            } else {
                Send(ServerMessages::session(TSessionType::stNone));
            }
        } catch (const std::exception &error) {
            qWarning("the session of station %d failed in the tick: %s", m_item.Id(), error.what());
        }
    }
    Send(ServerMessages::tick());
}

void TClient::SendTickAnswers(bool stored)
{
    m_heldForTick = false;
    if (m_answersHeld || m_heldFrames.isEmpty())
        return;
    SendStored(m_heldFrames, stored);
    // Every tick holds about as much again: a small buffer is kept rather than grown anew.
    if (m_heldFrames.capacity() <= ReusedTickAnswersCapacity)
        m_heldFrames.resize(0);
    else
        m_heldFrames = {};
}

// --- Watchdog ---------------------------------------------------------------------------------

void TClient::RestartWatchdog()
{
    m_watchdog.stop();
    if (Connected()) {
        m_sinceKeepAlive.start();
        m_watchdog.start(m_watchdogInterval);
    }
}

void TClient::KeepAlive()
{
    // Stopping a timer searches every timer of the thread, thousands on a busy server, and every
    // station keeps alive every second: a running watchdog only notes the time, and looks at it
    // when it fires.
    if (m_watchdog.isActive())
        m_sinceKeepAlive.start();
    else
        RestartWatchdog();
}

void TClient::WatchdogFired()
{
    const qint64 remaining = m_watchdogInterval - m_sinceKeepAlive.elapsed();
    if (remaining > 0 && Connected()) {
        m_watchdog.start(int(remaining));
        return;
    }
    if (m_connection)
        DropConnection();
    RestartWatchdog();
}

// --- Station record and session ---------------------------------------------------------------

void TClient::Reload()
{
    // Within a settings reload what the station is sent waits for the reload's commit.
    const StationStep step(*this);
    m_configuration.clear();
    m_prePricing.Clear();
    try {
        if (HasDatabase()) {
            // Read into a copy: a failed read must not make the station look deleted.
            TClientItem row;
            m_dataSet->LoadClient(m_item.Id(), row);
            // A station whose row is gone keeps its name and GUID for those who see it go.
            if (row.Id() == -1) {
                m_item.setId(-1);
            } else {
                m_item.Assign(row);
                m_dataSet->LoadSessionPricing(m_item.PrePricingId(), m_prePricing);
            }
        }
        if (m_session) {
            const SessionCall call(*this);
            m_session->LoadAccount();
        }
    } catch (const std::exception &error) {
        qWarning("station %d could not be reloaded: %s", m_item.Id(), error.what());
    }
    if (m_item.Id() != -1)
        SendStationData();
    if (m_server)
        m_server->DoClientChange(*this);
}

void TClient::RestoreSession()
{
    if (!HasDatabase())
        return;
    const SessionCall call(*this);
    TSessionItem stored;
    m_dataSet->LoadStationSession(m_item.Id(), stored);
    std::unique_ptr<TSession> restored;
    if (stored.Id() > 0)
        restored = SessionFactory::CreateFromItem(m_clock, m_dataSet, stored);
    if (restored) {
        if (m_session)
            Retire(std::move(m_session));
        StartSessionObject(std::move(restored));
    } else if (m_session) {
        EndSessionObject();
    }
}

void TClient::ReloadStoredSession()
{
    if (!HasDatabase())
        return;
    TSessionItem stored;
    m_dataSet->LoadStationSession(m_item.Id(), stored);
    const SessionCall call(*this);
    const bool sameSession = m_session && !m_session->Ended() && stored.Id() > 0 && stored.Id() == m_session->Item().Id()
        && stored.SessionType() == m_session->Item().SessionType();
    if (sameSession) {
        m_session->Reload(stored);
        return;
    }
    // Started or ended by the step that was not stored.
    if (m_session)
        EndSessionObject();
    std::unique_ptr<TSession> restored;
    if (stored.Id() > 0)
        restored = SessionFactory::CreateFromItem(m_clock, m_dataSet, stored);
    if (!restored)
        return;
    m_session = std::move(restored);
    m_session->setClient(this);
    m_session->setServer(m_server);
    m_session->setDataSet(m_dataSet);
    m_session->Reload(stored);
    emit newSession(this, m_session.get());
    if (m_server && !m_reverting)
        m_server->DoNewSession(*this);
}

void TClient::StartSessionObject(std::unique_ptr<TSession> session)
{
    if (!HasStationRow())
        return;
    const SessionCall call(*this);
    RehashVerifiedPassword();
    m_session = std::move(session);
    TSession &started = *m_session;
    if (!started.Start(*this, m_server, m_dataSet)) {
        // It ended in its first refresh and has told the station; one that ended before it was
        // ours (while its first lines were sold) is let go here.
        if (m_session.get() == &started)
            Retire(std::move(m_session));
        return;
    }
    emit newSession(this, &started);
    if (m_server && !m_reverting)
        m_server->DoNewSession(*this);
}

void TClient::EndSession(TSession &session)
{
    if (m_session.get() == &session)
        EndSessionObject();
}

void TClient::EndSessionObject()
{
    std::unique_ptr<TSession> ended = std::move(m_session);
    TSession *session = ended.get();
    // The session's own code may still be running: it keeps its data set and server to finish a sale
    // it is in, but says nothing more to the station.
    session->setClient(nullptr);
    Retire(std::move(ended));
    emit endSession(this, session);
    if (m_server && !m_reverting)
        m_server->DoSessionEnd(*this,
                               {session->Item().SessionType(), session->AccountName(), session->ElapsedSeconds(), session->BillableCost()});
}

void TClient::Retire(std::unique_ptr<TSession> session)
{
    m_retired.push_back(std::move(session));
    // Ended by a call from outside (the console calling the session itself): released on the next
    // pass of the event loop.
    if (m_sessionCalls == 0)
        QTimer::singleShot(0, this, [this] {
            if (m_sessionCalls == 0)
                ReleaseRetired();
        });
}

void TClient::ReleaseRetired()
{
    // Taken out of the list first, so that nothing finds it half cleared while the sessions go.
    const std::vector<std::unique_ptr<TSession>> released = std::exchange(m_retired, {});
}

void TClient::StartPostPaid()
{
    if (!m_session)
        StartSessionObject(TPostPaidSession::Create(m_clock));
}

void TClient::StartGuest()
{
    if (!m_session)
        StartSessionObject(TGuestSession::Create(m_clock));
}

void TClient::StartUser(int accountId)
{
    if (!m_session)
        StartSessionObject(TUserSession::Create(m_clock, accountId));
}

void TClient::StartCode(int codeId)
{
    if (!m_session)
        StartSessionObject(TCodeSession::Create(m_clock, codeId));
}

void TClient::StartEmployee(int employeeId)
{
    if (!m_session)
        StartSessionObject(TEmployeeSession::Create(m_clock, employeeId));
}

TLoginResult TClient::StartPrePaid(TPayType payType, const TSaleList &lines)
{
    // Started by the console's sale of prepaid time: a sale that is not stored leaves no session.
    const StationStep step(*this);
    if (m_session)
        return TLoginResult::lrStationHasSession;
    // Checked before anything is sold into the session.
    if (!HasStationRow())
        return TLoginResult::lrNoDatabase;
    Currency credit;
    for (const TSaleRec &line : lines) {
        if (line.WareType.value() == TWareType::wtCredit)
            credit += line.Amount;
    }
    if (!m_prePricing.IsFree() && credit < m_prePricing.CalcFirstMinuteCost(Now()).Total)
        return TLoginResult::lrCreditBelowMinPrice;

    const SessionCall call(*this);
    std::unique_ptr<TPrePaidSession> session = TPrePaidSession::Create(m_clock, Currency());
    // Attached first, so that the lines land on the session's receipt and raise its credit.
    session->setClient(this);
    session->setServer(m_server);
    session->setDataSet(m_dataSet);
    session->Sales().SellList(payType, lines);
    StartSessionObject(std::move(session));
    return TLoginResult::lrSuccess;
}

OperationResult TClient::BillClient(TBillType billType)
{
    if (m_session)
        return OperatorStep([&] { BillSession([&](TSession &session) { session.Bill(billType); }); });
    if (!HasStationRow())
        return OperationResult::failed(QStringLiteral("the station has been deleted"));
    return OperatorStep([&] {
        TSaleList noLines;
        if (m_server)
            m_server->DoBillClient(*this, billType, noLines, m_cashSales);
    });
}

OperationResult TClient::BillOrder(int orderId)
{
    if (!m_session)
        return OperationResult::failed(QStringLiteral("the station has no session"));
    return OperatorStep([&] { m_session->BillOrder(orderId); });
}

OperationResult TClient::BookBill(int sessionId, TBillType billType, int orderId, TPayType payType, const TSaleList &lines,
                                  const std::function<void()> &alsoStore)
{
    if (sessionId == -1) {
        if (!HasStationRow())
            return OperationResult::failed(QStringLiteral("the station has been deleted"));
        return OperatorStep([&] {
            m_cashSales.SellList(payType, lines);
            alsoStore();
        });
    }
    if (!m_session || m_session->Ended() || m_session->Item().Id() != sessionId)
        return OperationResult::failed(QStringLiteral("the session has ended or was billed meanwhile"));
    OperationResult booked;
    const OperationResult stored = OperatorStep([&] {
        BillSession([&](TSession &session) {
            booked = session.BookBill(billType, orderId, payType, lines);
            if (booked)
                alsoStore();
        });
    });
    return stored ? booked : stored;
}

void TClient::BillSession(const std::function<void(TSession &session)> &bill)
{
    TSession &session = *m_session;
    bill(session);
    // Finished inside its own final bill: the bill is over, the session can go.
    if (session.EndPending() && m_session.get() == &session)
        EndSessionObject();
}

void TClient::RunStep(const std::function<void()> &action)
{
    const SessionCall call(*this);
    const StationStep step(*this);
    action();
}

OperationResult TClient::OperatorStep(const std::function<void()> &action)
{
    const OperationResult result = RunAtomically(m_dataSet, [&] { RunStep(action); });
    if (!result)
        qWarning("an operator's action on station %d \"%s\" could not be stored (%s); nothing of it was done", m_item.Id(),
                 qUtf8Printable(m_item.Name()), qUtf8Printable(result.Error));
    return result;
}

void TClient::ContinueSession()
{
    if (!m_session)
        return;
    const SessionCall call(*this);
    m_session->ContinueSession();
}

OperationResult TClient::FinishSession()
{
    if (!m_session)
        return OperationResult::failed(QStringLiteral("the station has no session"));
    return OperatorStep([&] { m_session->Finish(); });
}

OperationResult TClient::RequestLogout()
{
    if (!m_session)
        return OperationResult::failed(QStringLiteral("the station has no session"));
    return OperatorStep([&] { m_session->RequestLogout(); });
}

void TClient::GetBarData(TBarData &bar)
{
    bar = TBarData();
    bar.ClientName = m_item.Name();
    bar.Break = m_break;
    bar.Connected = Connected();
    bar.Active = m_item.Active();
    if (m_session)
        m_session->FillBarData(bar);
}

bool TClient::TakeShownChange()
{
    TBarData shown;
    GetBarData(shown);
    if (shown == m_shownBar)
        return false;
    m_shownBar = std::move(shown);
    return true;
}

// --- Commands to the station ------------------------------------------------------------------

void TClient::Shutdown()
{
    Send(ServerMessages::command(TSystemActionType::satShutdown));
}

void TClient::Restart()
{
    Send(ServerMessages::command(TSystemActionType::satRestart));
}

void TClient::LogOffWindows()
{
    Send(ServerMessages::command(TSystemActionType::satLogOff));
}

void TClient::CloseClient()
{
    Send(ServerMessages::command(TSystemActionType::satCloseClient));
}

void TClient::SendTextMessage(const QString &text)
{
    if (!Connected() || !m_session)
        return;
    TMessageRec message{};
    message.Kind = 1;
    message.Sender = QStringLiteral("Server");
    message.Guid = m_item.Guid();
    message.Text = text;
    Send(ServerMessages::message(message));
}
