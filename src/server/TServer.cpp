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
    disconnect(m_lowInventory);
    if (value)
        m_lowInventory = connect(value, &TkxDataSet::lowProductInventory, this, &TServer::DoLowProductInventory);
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

void TServer::ReloadStations(SessionRestore sessions)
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
        else if (sessions == SessionRestore::FromDatabase)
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

void TServer::AddClient(TClient *client)
{
    m_clients.append(client);
    client->setWatchdogInterval(m_watchdogInterval);
    client->setServer(this);
    client->setDataSet(m_dataSet);
    Guarded("restoring a session", [client] { client->RestoreSession(); });
    // newClient tells all of it: later changes are told from here on.
    client->TakeShownChange();
    emit newClient(client);
}

void TServer::RemoveClient(TClient *client)
{
    // Its row in Sessions stays, with the time and money it holds, for the operator to settle.
    if (const TSession *session = client->Session())
        qWarning("station %s was deleted while session %d ran on it; the session stays in the database",
                 qUtf8Printable(client->Item().Name()), session->Item().Id());
    emit clientRemove(client);
    m_clients.removeOne(client);
    // Its connection, if any, stays open without a station until it says hello again. The object
    // goes on the next pass of the event loop: this may run inside one of its own calls.
    client->Release();
    client->deleteLater();
}

// --- Connections and admission ----------------------------------------------------------------

void TServer::ConnectionClosed(TkxConnectionItem *connection)
{
    if (TClient *client = FindClient(connection))
        client->Attach(nullptr);
    m_clientByConnection.remove(connection);
    connection->deleteLater();
}

void TServer::DataReceived(TkxConnectionItem *connection, const QByteArray &payload)
{
    if (TClient *client = FindClient(connection))
        client->ProcessMessage(payload);
    else
        Admit(connection, payload);
}

void TServer::Admit(TkxConnectionItem *connection, const QByteArray &payload)
{
    // Until its hello a connection is nobody's: anything else it sends is ignored.
    if (MessageCodec::typeByte(payload) != quint8(TStationMessageType::smHello))
        return;
    const std::optional<THelloRec> record = ServerMessages::readHello(payload);
    if (!record)
        return;
    try {
        const StationHello hello = ParseHello(*record);
        connection->setReportedName(hello.Name);
        connection->setClientKind(hello.Kind);
        connection->setGuid(hello.Guid);
        connection->setPassword(hello.Password);

        if (hello.Kind == 1 && !(m_settings.AllowTicketStations && hello.Password == m_settings.TicketStationPassword)) {
            emit helloRefused(connection, HelloRefusal::TicketStationRefused);
            return;
        }
        TClient *client = FindClientByGuid(hello.Guid);
        if (!client) {
            Register(connection, hello);
            return;
        }
        if (!KindsAgree(hello.Kind, client->Item().ClientType())) {
            emit helloRefused(connection, HelloRefusal::KindMismatch);
        } else if (client->Connected()) {
            connection->send(ServerMessages::result(TLoginResult::lrGuidConnected));
            emit helloRefused(connection, HelloRefusal::AlreadyConnected);
        } else {
            Bind(*client, connection);
        }
    } catch (const std::exception &error) {
        qWarning("a hello could not be handled: %s", error.what());
    }
}

void TServer::Register(TkxConnectionItem *connection, const StationHello &hello)
{
    // A station is known by its GUID for good: one that names none cannot be told apart from the
    // next, and would leave a row behind with every connection.
    if (!IsGuidText(hello.Guid)) {
        emit helloRefused(connection, HelloRefusal::InvalidGuid);
        return;
    }
    if (!m_dataSet) {
        emit helloRefused(connection, HelloRefusal::RegistrationFailed);
        return;
    }
    TClientItem record;
    record.setName(hello.Name);
    record.setGuid(hello.Guid);
    record.setPostPricingId(1);
    record.setPrePricingId(1);
    record.setProfileId(1);
    record.setActive(true);
    record.setClientType(hello.Kind == 1 ? TkxClientType::ctCodeKiosk : TkxClientType::ctDefault);
    m_dataSet->AddClient(record);
    if (record.Id() <= 0) {
        emit helloRefused(connection, HelloRefusal::RegistrationFailed);
        return;
    }
    // Bound before it joins the list: the console learns of it through newClient alone, and the
    // station receives types 0 and 25 now, 43 and 1 when it gets the data set.
    auto *client = new TClient(m_clock, this);
    client->setItem(record);
    Bind(*client, connection);
    AddClient(client);
}

void TServer::Bind(TClient &client, TkxConnectionItem *connection)
{
    m_socket->admit(connection);
    client.Attach(connection);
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

void TServer::ReportTickStored(bool stored)
{
    // Once when it begins and once when it ends: a full disk may fail a tick every second.
    if (stored == !m_tickStoreFailing)
        return;
    m_tickStoreFailing = !stored;
    if (stored)
        qInfo("the ticks are stored again");
    else
        qWarning("a tick could not be stored (%s): the sessions stay as the database holds them and the stations hear nothing of the "
                 "ticks until it can be",
                 m_dataSet ? qUtf8Printable(m_dataSet->StoreError()) : "");
}

void TServer::SendTickAnswers(qsizetype count)
{
    QElapsedTimer slice;
    slice.start();
    const qsizetype end = m_nextTickAnswer + count;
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

OperationResult TServer::SwapSession(TClient &source, TClient &target)
{
    if (!source.Session())
        return OperationResult::failed(QStringLiteral("the first station has no session"));
    if (target.Session())
        return OperationResult::failed(QStringLiteral("the second station has a session"));
    if (!m_dataSet)
        return OperationResult::failed(QStringLiteral("there is no database"));
    const TickSuspension suspended(*this);
    // A step on each station: what either is told waits for the commit, and a move that is not
    // stored leaves both as their rows say.
    const OperationResult moved = RunAtomically(m_dataSet, [&] {
        source.RunStep([&] {
            target.RunStep([&] {
                m_dataSet->MoveSession(source.Session()->Item().Id(), target.Item().Id());
                // The row has moved: the first station has no session left, the second takes it up.
                source.RestoreSession();
                target.RestoreSession();
            });
        });
    });
    if (!moved)
        qWarning("the session could not be moved: %s", qUtf8Printable(moved.Error));
    return moved;
}

// --- Lookups ----------------------------------------------------------------------------------

TClient *TServer::FindClient(const TkxConnectionItem *connection) const
{
    if (TClient *known = m_clientByConnection.value(connection); known && known->Connection() == connection)
        return known;
    for (TClient *client : m_clients) {
        if (client->Connection() == connection) {
            m_clientByConnection.insert(connection, client);
            return client;
        }
    }
    return nullptr;
}

TClient *TServer::FindClientById(int id) const
{
    for (TClient *client : m_clients) {
        if (client->Item().Id() == id)
            return client;
    }
    return nullptr;
}

TClient *TServer::FindClientByGuid(const QString &guid) const
{
    for (TClient *client : m_clients) {
        if (client->Item().Guid() == guid)
            return client;
    }
    return nullptr;
}

TClient *TServer::FindSessionClient(int sessionId) const
{
    for (TClient *client : m_clients) {
        const TSession *session = client->Session();
        if (session && !session->Ended() && session->Item().Id() == sessionId)
            return client;
    }
    return nullptr;
}

TClient *TServer::FindUserClient(int userId) const
{
    return FindAccountClient(TSessionType::stUser, userId);
}

TClient *TServer::FindCodeClient(int codeId) const
{
    return FindAccountClient(TSessionType::stCode, codeId);
}

TClient *TServer::FindAccountClient(TSessionType kind, int accountId) const
{
    for (TClient *client : m_clients) {
        const TSession *session = client->Session();
        if (session && session->Item().SessionType() == kind && session->Item().AccountId() == accountId)
            return client;
    }
    return nullptr;
}

TClient *TServer::ClientOf(const SessionStation &station) const
{
    for (TClient *client : m_clients) {
        if (static_cast<const SessionStation *>(client) == &station)
            return client;
    }
    return nullptr;
}

void TServer::FillClientList(QList<TClientRec> &list) const
{
    for (const TClient *client : m_clients) {
        if (!client->Connected())
            continue;
        TClientRec &station = list.emplace_back();
        station.Name = client->Item().Name();
        station.Guid = client->Item().Guid();
    }
}

// --- Event raisers ----------------------------------------------------------------------------

void TServer::PlayWarning(const QString &file)
{
    if (m_settings.WarningEnabled)
        m_sounds.play(file);
}

void TServer::DoLowProductInventory(const TProductRec &product)
{
    emit lowProductInventory(product);
    if (m_settings.LowInventoryWarningEnabled)
        PlayWarning(m_settings.LowInventoryWarningFile);
}

void TServer::DoNewServerMessage(SessionStation &station, const TMessageRec &message)
{
    if (TClient *client = ClientOf(station))
        emit newServerMessage(client, message);
    PlayWarning(m_settings.MessageWarningFile);
}

void TServer::DoNewOrder(SessionStation &station)
{
    if (TClient *client = ClientOf(station)) {
        WhenStepStored(*client, [this](TClient *orderer) {
            emit newOrder(orderer);
            PlayWarning(m_settings.OrderWarningFile);
        });
    }
}

void TServer::DoLogOutBillableSession(SessionStation &station)
{
    if (TClient *client = ClientOf(station)) {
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

void TServer::DoBillClient(SessionStation &station, TBillType billType, TSaleList &list, TSales &sales)
{
    TClient *client = ClientOf(station);
    if (!client)
        return;
    if (!m_cashDesk) {
        emit billClient(client, &sales, list, billType);
        return;
    }
    const TSession *session = client->Session();
    const bool ofSession = session && &session->Sales() == &sales;
    m_cashDesk->OpenBill(*client, std::make_shared<StationBill>(*this, client->Item().Id(), ofSession ? session->Item().Id() : -1, billType,
                                                                ofSession ? session->CurrentOrderId() : -1, list));
}

void TServer::DoInputRefused(SessionStation &station, const QString &what)
{
    if (TClient *client = ClientOf(station))
        emit inputRefused(client, what);
}

void TServer::WhenStepStored(TClient &client, std::function<void(TClient *)> tell)
{
    // Joins the step in progress.
    WriteBatch step(m_dataSet);
    step.whenStored([client = QPointer<TClient>(&client), tell = std::move(tell)](bool stored) {
        if (stored && client)
            tell(client);
    });
}

void TServer::DoBooking(SessionStation &station, const Booking &booked)
{
    if (TClient *client = ClientOf(station))
        WhenStepStored(*client, [this, booked](TClient *booker) { emit newBooking(booker, booked); });
}

void TServer::DoNewSession(TClient &client)
{
    WhenStepStored(client, [this](TClient *station) {
        emit newSession(station);
        AnnounceClientChange(*station);
    });
}

void TServer::DoSessionEnd(TClient &client, const SessionSummary &summary)
{
    WhenStepStored(client, [this, summary](TClient *station) {
        emit sessionEnd(station, summary);
        AnnounceClientChange(*station);
    });
}

void TServer::DoClientConnect(TClient &client)
{
    emit clientConnect(&client);
    DoClientChange(client);
}

void TServer::DoClientDisconnect(TClient &client)
{
    emit clientDisconnect(&client);
    DoClientChange(client);
}

void TServer::DoClientChange(TClient &client)
{
    WhenStepStored(client, [this](TClient *station) { AnnounceClientChange(*station); });
}

void TServer::AnnounceClientChange(TClient &client)
{
    // A station let go (RemoveClient) has told its last.
    if (client.Server() == this && client.TakeShownChange())
        emit clientChange(&client);
}

void TServer::DoRequestRefused(TClient &client, TLoginResult code, const QString &triedName)
{
    emit requestRefused(&client, code, triedName);
}
