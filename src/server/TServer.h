#pragma once

#include "base/Enums.h"
#include "base/OperationResult.h"
#include "billing/sessions/SessionServer.h"
#include "data/DataRecords.h"
#include "link/ConnectionLimits.h"
#include "link/MessageRecords.h"
#include "link/TkxConnectionItem.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

class CashDeskHost;
class Clock;
class ServerAnnouncement;
class SoundPlayer;
class TClient;
class TkxDataSet;
class TkxServerSocket;
class TSales;
struct StationHello;

// Why a hello did not admit its connection; the connection stays open and unbound.
enum class HelloRefusal {
    // Ticket stations are not allowed, or the ticket station's password is wrong.
    TicketStationRefused,
    // The GUID belongs to a station of the other kind.
    KindMismatch,
    // A station with this GUID is connected already: answered with result 12.
    AlreadyConnected,
    // A station that is not registered yet names no GUID in registry form.
    InvalidGuid,
    // The new station's row could not be stored.
    RegistrationFailed,
};

// What an ended session came to, told with its end: the session object is on its way out then.
struct SessionSummary
{
    TSessionType SessionType = TSessionType::stNone;
    QString AccountName;
    // From its start to the last time its clock ran.
    qint64 Seconds = 0;
    // Its time as charged: the cost of its history row.
    Currency Cost;
};

// The station server: keeps one TClient for every row of Clients, admits incoming connections by
// their hello and binds each to its station (registering a station it does not know yet), drives
// every station and session once per Interval, holds the settings of the Setting row, and
// announces itself on the local network.
//
// Everything runs on the thread of the event loop. The tick never overlaps itself, and it waits
// while it is suspended (SuspendTick) by work that may run a nested event loop in the middle of
// changing the station list.
class TServer final : public QObject, public SessionServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TServer)

public:
    static constexpr int DefaultInterval = 1000;
    static constexpr quint16 DefaultPort = 7469;
    // Stations sent their tick's answers between two turns of the event loop: a few milliseconds.
    static constexpr qsizetype DefaultTickAnswerSlice = 200;

    // Every "now" comes from clock; sounds plays the alerts.
    TServer(const Clock &clock, SoundPlayer &sounds, QObject *parent = nullptr);
    ~TServer() override;

    // --- Properties ---------------------------------------------------------------------------

    TkxDataSet *DataSet() const;
    // Hands the data set to every station and reloads the station list. A data set that is
    // destroyed is forgotten.
    void setDataSet(TkxDataSet *value);
    bool Active() const { return m_active; }
    // Activating loads the station list, listens on Port and starts the tick; false when the port
    // cannot be listened on (ListenError says why), and the server stays inactive. Deactivating
    // closes every connection (each station is unbound, its session stays) and stops the tick.
    bool setActive(bool value);
    QString ListenError() const;
    // The tick period in milliseconds, from the next tick on.
    int Interval() const { return m_interval; }
    void setInterval(int value);
    quint16 Port() const;
    // Takes effect at the next activation; 0 lets the system choose (ListeningPort).
    void setPort(quint16 value);
    QHostAddress ListenAddress() const;
    void setListenAddress(const QHostAddress &value);
    // The port listened on while active.
    quint16 ListeningPort() const;
    // Whether the UDP announcement runs while the server is active.
    bool Announce() const { return m_announce; }
    void setAnnounce(bool value);
    ServerAnnouncement &Announcement() { return *m_announcement; }
    // The bounds on what a connection may hold and take; they apply to connections accepted from
    // then on.
    const ConnectionLimits &Limits() const;
    void setLimits(const ConnectionLimits &value);
    // The cash desk that bills are handed to (not owned); without one a bill waits for the console
    // (billClient).
    CashDeskHost *CashDesk() const { return m_cashDesk; }
    void setCashDesk(CashDeskHost *value) { m_cashDesk = value; }
    // The keep-alive watchdog of every station.
    int WatchdogInterval() const { return m_watchdogInterval; }
    void setWatchdogInterval(int msecs);

    // The Setting row as last read.
    const TServerSettingRec &Settings() const { return m_settings; }
    // The separators money is written with (Settings().Locale); QLocale::c() until set.
    QLocale Locale() const { return m_settings.Locale; }
    void setLocale(const QLocale &value) { m_settings.Locale = value; }
    // The stations in display order.
    const QList<TClient *> &Clients() const { return m_clients; }
    // How many stations are sent their tick's answers between two turns of the event loop.
    qsizetype TickAnswerSlice() const { return m_tickAnswerSlice; }
    void setTickAnswerSlice(qsizetype value) { m_tickAnswerSlice = std::max<qsizetype>(1, value); }
    // How long the last tick worked: its stations' steps, its commit and the slices of its
    // answers, without what the event loop handled between the slices.
    std::chrono::nanoseconds LastTickDuration() const { return m_lastTickDuration; }
    // The tick timer is running: the server is active and the tick not suspended.
    bool TickScheduled() const { return m_tickTimer.isActive(); }

    // --- Operations ---------------------------------------------------------------------------

    // Rereads the stations, the settings and the cached lists: stations whose row is gone are
    // removed (clientRemove first; a session running on one stays in the database), new rows get
    // a station, every station is reloaded and its session restored. Only while active; errors
    // leave the list as it was.
    void RefreshClients();
    // The same without restoring the sessions: every station is reloaded, which sends each
    // connected station its flat rates and configuration again, and the list follows the rows.
    void RefreshSettings();
    // One tick now: every station's session advances and reports, and once that is stored,
    // refresh() is raised and every connected station gets its session kind and smTick. The timer
    // calls it every Interval. The answers leave TickAnswerSlice() stations at a time, with the
    // event loop turning between slices, so that a login need not wait for every station's send;
    // the tick ends (tickFinished) with the last slice. A tick started before then sends the rest
    // first.
    void Tick();
    // The tick's writes are stored and some of its answers wait to be sent.
    bool TickStored() const { return m_nextTickAnswer < m_tickAnswersDue.size(); }
    // Moves the session of Source, which must have one, to Target, which must have none: stored and
    // shown on both stations, or nothing changed.
    OperationResult SwapSession(TClient &source, TClient &target);
    // The tick runs only while the suspensions are all resumed; resuming more often than
    // suspending changes nothing.
    void SuspendTick();
    void ResumeTick();

    // Lookups; nullptr when there is none.
    TClient *FindClient(const TkxConnectionItem *connection) const;
    TClient *FindClientById(int id) const;
    // Exact, case-sensitive.
    TClient *FindClientByGuid(const QString &guid) const;
    // The station where the session of that id runs.
    TClient *FindSessionClient(int sessionId) const;
    // The station where the user account or the prepaid code is logged in.
    TClient *FindUserClient(int userId) const;
    TClient *FindCodeClient(int codeId) const;

    // --- Event raisers, used by the stations and their sessions --------------------------------

    const TServerSettingRec &ServerSettings() const override { return m_settings; }
    // Name and GUID of every connected station, in list order.
    void FillClientList(QList<TClientRec> &list) const override;
    void DoNewServerMessage(SessionStation &station, const TMessageRec &message) override;
    // Told, with their sounds, once the step in progress is stored.
    void DoNewOrder(SessionStation &station) override;
    void DoLogOutBillableSession(SessionStation &station) override;
    void DoOrderChange() override;
    void DoBillClient(SessionStation &station, TBillType billType, TSaleList &list, TSales &sales) override;
    void DoInputRefused(SessionStation &station, const QString &what) override;
    // Each raises its signal once the step in progress is stored, nothing when its commit fails:
    // no one is told of money or a session that the database does not hold.
    void DoBooking(SessionStation &station, const Booking &booked) override;
    void DoNewSession(TClient &client);
    void DoSessionEnd(TClient &client, const SessionSummary &summary);
    void DoClientConnect(TClient &client);
    void DoClientDisconnect(TClient &client);
    // What the station list shows of the station may have changed: told once the step in progress
    // is stored, when it did (clientChange).
    void DoClientChange(TClient &client);
    void DoRequestRefused(TClient &client, TLoginResult code, const QString &triedName);

signals:
    void newClient(TClient *client);
    void clientRemove(TClient *client);
    // Not raised for a station registered by its first connection: newClient tells of it.
    void clientConnect(TClient *client);
    void clientDisconnect(TClient *client);
    // The session is the station's Session() (none when it ended in the step that started it);
    // Restored() tells a session rebuilt from its row.
    void newSession(TClient *client);
    void sessionEnd(TClient *client, const SessionSummary &summary);
    void logOutBillableSession(TClient *client);
    void newOrder(TClient *client);
    // Orders were billed and deleted.
    void orderChange();
    void newServerMessage(TClient *client, const TMessageRec &message);
    // What the station list shows of the station (TClient::GetBarData: name, connection, break,
    // session, its time and money) changed, once what changed it is stored; a tick raises it once
    // for each station whose row it changed, and for no other.
    void clientChange(TClient *client);
    // A reload read settings other than those held before.
    void settingsChanged();
    // End of a tick.
    void refresh();
    // A tick has finished and took this long (LastTickDuration), for the server's statistics.
    void tickFinished(std::chrono::nanoseconds duration);
    // A station's bill was asked for while no cash desk is set (CashDesk): nothing is sold and the
    // bill stays open for the console. Sales and list are what the cash desk would open on.
    void billClient(TClient *client, TSales *sales, const TSaleList &list, TBillType billType);
    // Money a station booked, once it is stored.
    void newBooking(TClient *client, const Booking &booking);
    // A stored sale took the product's stock down to its warning level or below. Its sound
    // (LowInventoryWarningFile) plays when LowInventoryWarningEnabled and WarningEnabled are set.
    void lowProductInventory(const TProductRec &product);
    // Not events of the console, for the server's log: a hello that admitted nothing, and a
    // station's request answered with a refusal, with the user name or code it tried (empty when
    // the request named none).
    void helloRefused(TkxConnectionItem *connection, HelloRefusal reason);
    void requestRefused(TClient *client, TLoginResult code, const QString &triedName);
    // A station sent an amount, sale or order it may not have booked; nothing of it was. what names
    // it and says why.
    void inputRefused(TClient *client, const QString &what);
    // A connection broke one of the Limits and is being closed; its disconnect follows.
    void connectionDropped(TkxConnectionItem *connection, ConnectionDrop reason);
    // Accepting connections pauses: the most are open (it goes on when one closes), or accepting
    // failed (it is retried shortly).
    void acceptPaused(const QString &reason);

private:
    // Runs Tell with the station once the step in progress is stored (at once outside a step).
    void WhenStepStored(TClient &client, std::function<void(TClient *)> tell);
    // Raises clientChange when the station's row differs from what it was last told to be.
    void AnnounceClientChange(TClient &client);
    class TickSuspension;

    void ConnectionClosed(TkxConnectionItem *connection);
    void DataReceived(TkxConnectionItem *connection, const QByteArray &payload);
    void Admit(TkxConnectionItem *connection, const QByteArray &payload);
    void Register(TkxConnectionItem *connection, const StationHello &hello);
    // Admits the connection and binds it to the station.
    void Bind(TClient &client, TkxConnectionItem *connection);
    enum class SessionRestore { None, FromDatabase };
    // RefreshClients and RefreshSettings.
    void ReloadStations(SessionRestore sessions);
    void AddClient(TClient *client);
    void RemoveClient(TClient *client);
    void UpdateTickTimer();
    // Logs when the writes of the ticks begin to fail, and when they are stored again.
    void ReportTickStored(bool stored);
    // Sends the next slice of the tick's answers, or all that are left; the last ends the tick.
    void SendTickAnswers(qsizetype count);
    TClient *ClientOf(const SessionStation &station) const;
    TClient *FindAccountClient(TSessionType kind, int accountId) const;
    void PlayWarning(const QString &file);
    void DoLowProductInventory(const TProductRec &product);

    const Clock &m_clock;
    SoundPlayer &m_sounds;
    CashDeskHost *m_cashDesk = nullptr;
    QPointer<TkxDataSet> m_dataSet;
    QMetaObject::Connection m_lowInventory;
    bool m_active = false;
    int m_interval = DefaultInterval;
    TkxServerSocket *m_socket;
    QTimer m_tickTimer;
    int m_tickSuspensions = 0;
    bool m_ticking = false;
    // From the start of a tick until its last answer is sent.
    bool m_tickUnfinished = false;
    std::chrono::nanoseconds m_tickWork{};
    // The stations of the stored tick, in order; those from m_nextTickAnswer on await their answers.
    QList<QPointer<TClient>> m_tickAnswersDue;
    qsizetype m_nextTickAnswer = 0;
    qsizetype m_tickAnswerSlice = DefaultTickAnswerSlice;
    QTimer m_nextTickAnswers;
    std::chrono::nanoseconds m_lastTickDuration{};
    bool m_tickStoreFailing = false;
    ServerAnnouncement *m_announcement;
    bool m_announce = true;
    int m_watchdogInterval;
    TServerSettingRec m_settings;
    QList<TClient *> m_clients; // owned
    // Which station each connection was last found bound to: every message asks, and thousands of
    // stations are too many to search each time. Checked against the station before use.
    mutable QHash<const TkxConnectionItem *, QPointer<TClient>> m_clientByConnection;
};
