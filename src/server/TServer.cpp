#include "server/TServer.h"

#include "base/TextUtils.h"
#include "data/AtomicAction.h"
#include "billing/sessions/TSession.h"
#include "data/TkxDataSet.h"
#include "data/WriteBatch.h"
#include "link/MessageCodec.h"
#include "link/ServerMessages.h"
#include "link/TkxConnectionItem.h"
#include "link/TkxServerSocket.h"
#include "platform/SoundPlayer.h"
#include "server/CashDeskHost.h"
#include "server/ServerAnnouncement.h"
#include "server/StationBill.h"
#include "server/StationHello.h"
#include "server/TClient.h"

#include <QElapsedTimer>
#include <QtDebug>

#include <exception>
#include <utility>

namespace {

// The kind of a hello fits the station of its GUID: a ticket station's hello a ticket station, a
// station's hello a station; other kinds fit any.
bool KindsAgree(quint8 helloKind, TkxClientType stationType)
{
    switch (helloKind) {
    case 0:
        return stationType == TkxClientType::ctDefault;
    case 1:
        return stationType == TkxClientType::ctCodeKiosk;
    default:
        return true;
    }
}

// Runs one step of a refresh; its failure is logged and the refresh goes on with the next.
template<typename Step>
void Guarded(const char *what, Step &&step)
{
    try {
        step();
    } catch (const std::exception &error) {
        qWarning("%s failed: %s", what, error.what());
    }
}

} // namespace

// Holds the tick back for the lifetime of the scope.
class TServer::TickSuspension final
{
public:
    explicit TickSuspension(TServer &server) : m_server(server) { m_server.SuspendTick(); }
    ~TickSuspension() { m_server.ResumeTick(); }
    TickSuspension(const TickSuspension &) = delete;
    TickSuspension &operator=(const TickSuspension &) = delete;

private:
    TServer &m_server;
};

TServer::TServer(const Clock &clock, SoundPlayer &sounds, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_sounds(sounds)
    , m_socket(new TkxServerSocket(this))
    , m_announcement(new ServerAnnouncement(this))
    , m_watchdogInterval(TClient::DefaultWatchdogInterval)
{
    m_socket->setPort(DefaultPort);
    m_tickTimer.setSingleShot(true);
    // Stations expect their tick on the second; a coarse timer may fire 5 % late.
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, &TServer::Tick);
    m_nextTickAnswers.setSingleShot(true);
    connect(&m_nextTickAnswers, &QTimer::timeout, this, [this] { SendTickAnswers(m_tickAnswerSlice); });
    connect(m_socket, &TkxServerSocket::clientDisconnect, this, &TServer::ConnectionClosed);
    connect(m_socket, &TkxServerSocket::clientReadComplete, this, &TServer::DataReceived);
    connect(m_socket, &TkxServerSocket::clientDropped, this, &TServer::connectionDropped);
    connect(m_socket, &TkxServerSocket::acceptPaused, this, &TServer::acceptPaused);
}

TServer::~TServer()
{
    // Nobody is told anything any more: the stations go first, then the socket with its
    // connections. Open sessions stay in the database for the next start.
    m_tickTimer.stop();
    m_socket->disconnect(this);
    qDeleteAll(std::exchange(m_clients, {}));
}

// --- Properties -------------------------------------------------------------------------------

TkxDataSet *TServer::DataSet() const
{
    return m_dataSet;
}

void TServer::setDataSet(TkxDataSet *value)
{
    m_dataSet = value;
    for (TClient *client : std::as_const(m_clients))
        client->setDataSet(value);
    RefreshClients();
}

bool TServer::setActive(bool value)
{
    if (value == m_active)
        return true;
    m_active = value;
    if (value) {
        RefreshClients();
        if (!m_socket->setActive(true)) {
            m_active = false;
            return false;
        }
    } else {
        // Every connection closes and unbinds its station; stations and sessions stay.
        m_socket->setActive(false);
    }
    m_announcement->setActive(m_active && m_announce);
    UpdateTickTimer();
    return true;
}

QString TServer::ListenError() const
{
    return m_socket->errorString();
}

void TServer::setInterval(int value)
{
    m_interval = value;
}

quint16 TServer::Port() const
{
    return m_socket->port();
}

void TServer::setPort(quint16 value)
{
    m_socket->setPort(value);
}

QHostAddress TServer::ListenAddress() const
{
    return m_socket->listenAddress();
}

void TServer::setListenAddress(const QHostAddress &value)
{
    m_socket->setListenAddress(value);
}

quint16 TServer::ListeningPort() const
{
    return m_socket->listeningPort();
}

void TServer::setAnnounce(bool value)
{
    m_announce = value;
    m_announcement->setActive(m_active && m_announce);
}

const ConnectionLimits &TServer::Limits() const
{
    return m_socket->limits();
}

void TServer::setLimits(const ConnectionLimits &value)
{
    m_socket->setLimits(value);
}

void TServer::setWatchdogInterval(int msecs)
{
    m_watchdogInterval = msecs;
    for (TClient *client : std::as_const(m_clients))
        client->setWatchdogInterval(msecs);
}

// --- Station list -----------------------------------------------------------------------------

void TServer::RefreshClients()
{
    if (m_active)
        ReloadStations(SessionRestore::FromDatabase);
}

void TServer::RefreshSettings()
{
    ReloadStations(SessionRestore::None);
}

void TServer::ReloadStations(SessionRestore Sessions)
{
    if (!m_dataSet)
        return;
    const TickSuspension suspended(*this);
    TClientItems rows;
    TServerSettingRec settings;
    try {
        m_dataSet->RefreshCaches();
        m_dataSet->LoadClients(rows);
        m_dataSet->LoadServerSettings(settings);
    } catch (const std::exception &error) {
        qWarning("the stations and settings could not be read: %s", error.what());
        return;
    }
    settings.Locale = m_settings.Locale;
    const bool settingsChangedNow = !(settings == m_settings);
    m_settings = settings;
    if (settingsChangedNow)
        emit settingsChanged();
    // Every station's session reloads its account and may store it again: one commit for all.
    const WriteBatch batch(m_dataSet);
    const TkxDataSet::ConfigurationReuse sameConfigurations(*m_dataSet);
    const QList<TClient *> known = m_clients;
    for (TClient *client : known) {
        client->Reload();
        // A station without its row has nothing left to store sessions and receipts under.
        if (client->Item().Id() == -1)
            RemoveClient(client);
        else if (Sessions == SessionRestore::FromDatabase)
            Guarded("restoring a session", [client] { client->RestoreSession(); });
    }
    for (const TClientItem &row : rows) {
        if (FindClientById(row.Id()))
            continue;
        auto *client = new TClient(m_clock, this);
        client->setItem(row);
        AddClient(client);
    }
}

void TServer::AddClient(TClient *Client)
{
    m_clients.append(Client);
    Client->setWatchdogInterval(m_watchdogInterval);
    Client->setServer(this);
    Client->setDataSet(m_dataSet);
    Guarded("restoring a session", [Client] { Client->RestoreSession(); });
    // newClient tells all of it: later changes are told from here on.
    Client->TakeShownChange();
    emit newClient(Client);
}

void TServer::RemoveClient(TClient *Client)
{
    // Its row in Sessions stays, with the time and money it holds, for the operator to settle.
    if (const TSession *session = Client->Session())
        qWarning("station %s was deleted while session %d ran on it; the session stays in the database",
                 qUtf8Printable(Client->Item().Name()), session->Item().Id());
    emit clientRemove(Client);
    m_clients.removeOne(Client);
    // Its connection, if any, stays open without a station until it says hello again. The object
    // goes on the next pass of the event loop: this may run inside one of its own calls.
    Client->Release();
    Client->deleteLater();
}

// --- Connections and admission ----------------------------------------------------------------

void TServer::ConnectionClosed(TkxConnectionItem *Connection)
{
    if (TClient *client = FindClient(Connection))
        client->Attach(nullptr);
    m_clientByConnection.remove(Connection);
    Connection->deleteLater();
}

void TServer::DataReceived(TkxConnectionItem *Connection, const QByteArray &Payload)
{
    if (TClient *client = FindClient(Connection))
        client->ProcessMessage(Payload);
    else
        Admit(Connection, Payload);
}

void TServer::Admit(TkxConnectionItem *Connection, const QByteArray &Payload)
{
    // Until its hello a connection is nobody's: anything else it sends is ignored.
    if (MessageCodec::typeByte(Payload) != quint8(TStationMessageType::smHello))
        return;
    const std::optional<THelloRec> record = ServerMessages::readHello(Payload);
    if (!record)
        return;
    try {
        const StationHello hello = ParseHello(*record);
        Connection->setReportedName(hello.Name);
        Connection->setClientKind(hello.Kind);
        Connection->setGuid(hello.Guid);
        Connection->setPassword(hello.Password);

        if (hello.Kind == 1 && !(m_settings.AllowTicketStations && hello.Password == m_settings.TicketStationPassword)) {
            emit helloRefused(Connection, HelloRefusal::TicketStationRefused);
            return;
        }
        TClient *client = FindClientByGuid(hello.Guid);
        if (!client) {
            Register(Connection, hello);
            return;
        }
        if (!KindsAgree(hello.Kind, client->Item().ClientType())) {
            emit helloRefused(Connection, HelloRefusal::KindMismatch);
        } else if (client->Connected()) {
            Connection->send(ServerMessages::result(TLoginResult::lrGuidConnected));
            emit helloRefused(Connection, HelloRefusal::AlreadyConnected);
        } else {
            Bind(*client, Connection);
        }
    } catch (const std::exception &error) {
        qWarning("a hello could not be handled: %s", error.what());
    }
}

void TServer::Register(TkxConnectionItem *Connection, const StationHello &Hello)
{
    // A station is known by its GUID for good: one that names none cannot be told apart from the
    // next, and would leave a row behind with every connection.
    if (!IsGuidText(Hello.Guid)) {
        emit helloRefused(Connection, HelloRefusal::InvalidGuid);
        return;
    }
    if (!m_dataSet) {
        emit helloRefused(Connection, HelloRefusal::RegistrationFailed);
        return;
    }
    TClientItem record;
    record.setName(Hello.Name);
    record.setGuid(Hello.Guid);
    record.setPostPricingId(1);
    record.setPrePricingId(1);
    record.setProfileId(1);
    record.setActive(true);
    record.setClientType(Hello.Kind == 1 ? TkxClientType::ctCodeKiosk : TkxClientType::ctDefault);
    m_dataSet->AddClient(record);
    if (record.Id() <= 0) {
        emit helloRefused(Connection, HelloRefusal::RegistrationFailed);
        return;
    }
    // Bound before it joins the list: the console learns of it through newClient alone, and the
    // station receives types 0 and 25 now, 43 and 1 when it gets the data set.
    auto *client = new TClient(m_clock, this);
    client->setItem(record);
    Bind(*client, Connection);
    AddClient(client);
}

void TServer::Bind(TClient &Client, TkxConnectionItem *Connection)
{
    m_socket->admit(Connection);
    Client.Attach(Connection);
}

// --- The tick ---------------------------------------------------------------------------------

void TServer::Tick()
{
    // A nested event loop inside the tick (a dialog opened by a handler) must not start another.
    if (m_ticking)
        return;
    // The last tick's answers go before anything of this one.
    SendTickAnswers(m_tickAnswersDue.size());
    m_ticking = true;
    m_tickUnfinished = true;
    m_tickWork = {};
    m_tickTimer.stop();
    QElapsedTimer steps;
    steps.start();

    {
        // Every commit waits for the disk: the stations' ticks are one transaction, and what each
        // station is told waits for it.
        WriteBatch batch(m_dataSet);
        const quint64 writesBefore = m_dataSet ? m_dataSet->Tally().writes : 0;
        // A station may be removed by a handler while the tick runs.
        QList<QPointer<TClient>> clients(m_clients.cbegin(), m_clients.cend());
        for (const QPointer<TClient> &client : clients) {
            if (client)
                client->Tick();
        }
        // A tick that wrote nothing tells nothing of the disk.
        if (m_dataSet && m_dataSet->Tally().writes != writesBefore)
            batch.whenStored([this](bool stored) { ReportTickStored(stored); });
        batch.whenStored([this, clients = std::move(clients)](bool stored) {
            if (stored) {
                for (const QPointer<TClient> &client : clients) {
                    if (client)
                        AnnounceClientChange(*client);
                }
                m_tickAnswersDue = clients;
                m_nextTickAnswer = 0;
                // Inside a longer batch this runs after the tick: the timer sends them then.
                m_nextTickAnswers.start(0);
                return;
            }
            for (const QPointer<TClient> &client : clients) {
                if (client)
                    client->SendTickAnswers(false);
            }
        });
    }
    emit refresh();
    m_ticking = false;
    m_tickWork += std::chrono::nanoseconds(steps.nsecsElapsed());
    SendTickAnswers(m_tickAnswerSlice);
}

void TServer::ReportTickStored(bool Stored)
{
    // Once when it begins and once when it ends: a full disk may fail a tick every second.
    if (Stored == !m_tickStoreFailing)
        return;
    m_tickStoreFailing = !Stored;
    if (Stored)
        qInfo("the ticks are stored again");
    else
        qWarning("a tick could not be stored (%s): the sessions stay as the database holds them and the stations hear nothing of the "
                 "ticks until it can be",
                 m_dataSet ? qUtf8Printable(m_dataSet->StoreError()) : "");
}

void TServer::SendTickAnswers(qsizetype Count)
{
    QElapsedTimer slice;
    slice.start();
    const qsizetype end = m_nextTickAnswer + Count;
    while (m_nextTickAnswer < end && TickStored()) {
        if (TClient *client = m_tickAnswersDue[m_nextTickAnswer++])
            client->SendTickAnswers(true);
    }
    m_tickWork += std::chrono::nanoseconds(slice.nsecsElapsed());
    if (TickStored()) {
        m_nextTickAnswers.start(0);
        return;
    }
    m_nextTickAnswers.stop();
    m_tickAnswersDue.clear();
    m_nextTickAnswer = 0;
    if (!std::exchange(m_tickUnfinished, false))
        return;
    m_lastTickDuration = m_tickWork;
    UpdateTickTimer();
    emit tickFinished(m_lastTickDuration);
}

void TServer::SuspendTick()
{
    ++m_tickSuspensions;
    UpdateTickTimer();
}

void TServer::ResumeTick()
{
    if (m_tickSuspensions > 0)
        --m_tickSuspensions;
    UpdateTickTimer();
}

void TServer::UpdateTickTimer()
{
    if (!m_active || m_tickSuspensions > 0)
        m_tickTimer.stop();
    else if (!m_ticking && !TickStored() && !m_tickTimer.isActive())
        m_tickTimer.start(m_interval);
}

OperationResult TServer::SwapSession(TClient &Source, TClient &Target)
{
    if (!Source.Session())
        return OperationResult::failed(QStringLiteral("the first station has no session"));
    if (Target.Session())
        return OperationResult::failed(QStringLiteral("the second station has a session"));
    if (!m_dataSet)
        return OperationResult::failed(QStringLiteral("there is no database"));
    const TickSuspension suspended(*this);
    // A step on each station: what either is told waits for the commit, and a move that is not
    // stored leaves both as their rows say.
    const OperationResult moved = RunAtomically(m_dataSet, [&] {
        Source.RunStep([&] {
            Target.RunStep([&] {
                m_dataSet->MoveSession(Source.Session()->Item().Id(), Target.Item().Id());
                // The row has moved: the first station has no session left, the second takes it up.
                Source.RestoreSession();
                Target.RestoreSession();
            });
        });
    });
    if (!moved)
        qWarning("the session could not be moved: %s", qUtf8Printable(moved.Error));
    return moved;
}

// --- Lookups ----------------------------------------------------------------------------------

TClient *TServer::FindClient(const TkxConnectionItem *Connection) const
{
    if (TClient *known = m_clientByConnection.value(Connection); known && known->Connection() == Connection)
        return known;
    for (TClient *client : m_clients) {
        if (client->Connection() == Connection) {
            m_clientByConnection.insert(Connection, client);
            return client;
        }
    }
    return nullptr;
}

TClient *TServer::FindClientById(int Id) const
{
    for (TClient *client : m_clients) {
        if (client->Item().Id() == Id)
            return client;
    }
    return nullptr;
}

TClient *TServer::FindClientByGuid(const QString &Guid) const
{
    for (TClient *client : m_clients) {
        if (client->Item().Guid() == Guid)
            return client;
    }
    return nullptr;
}

TClient *TServer::FindSessionClient(int SessionId) const
{
    for (TClient *client : m_clients) {
        const TSession *session = client->Session();
        if (session && !session->Ended() && session->Item().Id() == SessionId)
            return client;
    }
    return nullptr;
}

TClient *TServer::FindUserClient(int UserId) const
{
    return FindAccountClient(TSessionType::stUser, UserId);
}

TClient *TServer::FindCodeClient(int CodeId) const
{
    return FindAccountClient(TSessionType::stCode, CodeId);
}

TClient *TServer::FindAccountClient(TSessionType Kind, int AccountId) const
{
    for (TClient *client : m_clients) {
        const TSession *session = client->Session();
        if (session && session->Item().SessionType() == Kind && session->Item().AccountId() == AccountId)
            return client;
    }
    return nullptr;
}

TClient *TServer::ClientOf(const SessionStation &Station) const
{
    for (TClient *client : m_clients) {
        if (static_cast<const SessionStation *>(client) == &Station)
            return client;
    }
    return nullptr;
}

void TServer::FillClientList(QList<TClientRec> &List) const
{
    for (const TClient *client : m_clients) {
        if (!client->Connected())
            continue;
        TClientRec &station = List.emplace_back();
        station.Name = client->Item().Name();
        station.Guid = client->Item().Guid();
    }
}

// --- Event raisers ----------------------------------------------------------------------------

void TServer::PlayWarning(const QString &File)
{
    if (m_settings.WarningEnabled)
        m_sounds.play(File);
}

void TServer::DoNewServerMessage(SessionStation &Station, const TMessageRec &Message)
{
    if (TClient *client = ClientOf(Station))
        emit newServerMessage(client, Message);
    PlayWarning(m_settings.MessageWarningFile);
}

void TServer::DoNewOrder(SessionStation &Station)
{
    if (TClient *client = ClientOf(Station)) {
        WhenStepStored(*client, [this](TClient *orderer) {
            emit newOrder(orderer);
            PlayWarning(m_settings.OrderWarningFile);
        });
    }
}

void TServer::DoLogOutBillableSession(SessionStation &Station)
{
    if (TClient *client = ClientOf(Station)) {
        WhenStepStored(*client, [this](TClient *loggedOut) {
            emit logOutBillableSession(loggedOut);
            PlayWarning(m_settings.EndOfBillableSessionWarningFile);
        });
    }
}

void TServer::DoOrderChange()
{
    emit orderChange();
}

void TServer::DoBillClient(SessionStation &Station, TBillType BillType, TSaleList &List, TSales &Sales)
{
    TClient *client = ClientOf(Station);
    if (!client)
        return;
    if (!m_cashDesk) {
        emit billClient(client, &Sales, List, BillType);
        return;
    }
    const TSession *session = client->Session();
    const bool ofSession = session && &session->Sales() == &Sales;
    m_cashDesk->OpenBill(*client, std::make_shared<StationBill>(*this, client->Item().Id(), ofSession ? session->Item().Id() : -1, BillType,
                                                                ofSession ? session->CurrentOrderId() : -1, List));
}

void TServer::DoInputRefused(SessionStation &Station, const QString &What)
{
    if (TClient *client = ClientOf(Station))
        emit inputRefused(client, What);
}

void TServer::WhenStepStored(TClient &Client, std::function<void(TClient *)> Tell)
{
    // Joins the step in progress.
    WriteBatch step(m_dataSet);
    step.whenStored([client = QPointer<TClient>(&Client), Tell = std::move(Tell)](bool stored) {
        if (stored && client)
            Tell(client);
    });
}

void TServer::DoBooking(SessionStation &Station, const Booking &Booked)
{
    if (TClient *client = ClientOf(Station))
        WhenStepStored(*client, [this, Booked](TClient *booker) { emit newBooking(booker, Booked); });
}

void TServer::DoNewSession(TClient &Client)
{
    WhenStepStored(Client, [this](TClient *client) {
        emit newSession(client);
        AnnounceClientChange(*client);
    });
}

void TServer::DoSessionEnd(TClient &Client, const SessionSummary &Summary)
{
    WhenStepStored(Client, [this, Summary](TClient *client) {
        emit sessoionEnd(client, Summary);
        AnnounceClientChange(*client);
    });
}

void TServer::DoClientConnect(TClient &Client)
{
    emit clientConnect(&Client);
    DoClientChange(Client);
}

void TServer::DoClientDisconnect(TClient &Client)
{
    emit clientDisconnect(&Client);
    DoClientChange(Client);
}

void TServer::DoClientChange(TClient &Client)
{
    WhenStepStored(Client, [this](TClient *client) { AnnounceClientChange(*client); });
}

void TServer::AnnounceClientChange(TClient &Client)
{
    // A station let go (RemoveClient) has told its last.
    if (Client.Server() == this && Client.TakeShownChange())
        emit clientChange(&Client);
}

void TServer::DoRequestRefused(TClient &Client, TLoginResult Code, const QString &TriedName)
{
    emit requestRefused(&Client, Code, TriedName);
}
