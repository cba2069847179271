/*
 * Runs many simulated stations against one server on a single event loop and collects load figures
 * from them. The swarm builds its stations up front in the order SwarmMix::kinds gives. It lets
 * only a batch of first connections be open at once, sends keep-alives to one tenth of the
 * stations per timer tick, and starts the relogin timer once every station runs a session. Each
 * Station drives its own StationConnection through a phase machine: connect, hello, then either a
 * pay-later or prepaid start, or creating, topping up and logging into a user account. Stations
 * report back through the swarm's private members, and report() sums their counters since
 * beginMeasurement.
 */
#include "station/StationSwarm.h"

#include "base/Percentile.h"
#include "link/MessageCodec.h"
#include "link/StationMessages.h"
#include "link/StationMessageType.h"
#include "station/StationConnection.h"

#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The swarm's stations are known to a server by GUIDs that follow from their names.
const QUuid SwarmGuidNamespace(u"{8C3F5B7A-2D41-4E6B-9A0C-5F1E7D2B3A64}");

// Frame header bytes in front of every payload.
constexpr int FrameHeaderSize = 47;

// Keep-alives are spread over this many slices of the interval, so that the server does not get
// every station's at the same moment.
constexpr int KeepAliveSlices = 10;

// Gives the session byte the server reports for a kind, so sessionReported can tell a user
// session; 0 only results from a value outside the enum.
quint8 sessionCode(SwarmSessionKind kind)
{
    switch (kind) {
    case SwarmSessionKind::PayLater:
        return quint8(TSessionType::stPostpaid);
    case SwarmSessionKind::Prepaid:
        return quint8(TSessionType::stPrepaid);
    case SwarmSessionKind::User:
        return quint8(TSessionType::stUser);
    }
    return 0;
}

} // namespace

// --- Mix --------------------------------------------------------------------------------------

std::optional<SwarmMix> SwarmMix::parse(QStringView text, QString *error)
{
    // Shares start at zero, not at the struct defaults, so a kind the text leaves out gets no
    // stations; a kind named twice keeps its last share.
    SwarmMix mix{0, 0, 0};
    for (const QStringView part : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        bool valid = false;
        // A part without '=' gets share -1, and an unreadable number leaves valid false; both fail
        // below. error must not be null, since every failure writes to it.
        const int share = equals < 0 ? -1 : part.mid(equals + 1).trimmed().toInt(&valid);
        const QStringView name = part.left(equals).trimmed();
        int *target = name == u"paylater" ? &mix.payLater : name == u"prepaid" ? &mix.prepaid : name == u"user" ? &mix.user : nullptr;
        if (!target || !valid || share < 0) {
            *error = QStringLiteral("\"%1\" is not paylater=N, prepaid=N or user=N").arg(part.toString());
            return std::nullopt;
        }
        *target = share;
    }
    // Empty text or all-zero shares fail here, which keeps kinds() from dividing by a zero total.
    if (mix.payLater + mix.prepaid + mix.user <= 0) {
        *error = QStringLiteral("the mix names no stations");
        return std::nullopt;
    }
    return mix;
}

std::vector<SwarmSessionKind> SwarmMix::kinds(int count) const
{
    // Each station takes the kind furthest behind its share, so that any first n stations carry
    // the mix too.
    const std::array<std::pair<SwarmSessionKind, int>, 3> shares{{
        {SwarmSessionKind::PayLater, payLater},
        {SwarmSessionKind::Prepaid, prepaid},
        {SwarmSessionKind::User, user},
    }};
    // total must be positive, as parse ensures; a count of 0 or less gives an empty list.
    const int total = payLater + prepaid + user;
    std::array<int, 3> assigned{};
    std::vector<SwarmSessionKind> kinds;
    for (int index = 0; index < count; ++index) {
        std::size_t behind = 0;
        double largestLack = -1e300;
        for (std::size_t k = 0; k < shares.size(); ++k) {
            // Lack is the ideal count after this station minus the count so far. For 40/30/30 and
            // three stations: the first lacks 0.4, 0.3, 0.3 and takes pay-later; the second lacks
            // -0.2, 0.6, 0.6 and takes prepaid, since the strict > gives ties to the earlier kind;
            // the third lacks 0.2, -0.1, 0.9 and takes user.
            const double lack = double(index + 1) * shares[k].second / total - assigned[k];
            // A kind with share 0 is never picked; the -1e300 start lets a positive share win even
            // when every lack is negative.
            if (shares[k].second > 0 && lack > largestLack) {
                largestLack = lack;
                behind = k;
            }
        }
        ++assigned[behind];
        kinds.push_back(shares[behind].first);
    }
    return kinds;
}

QJsonObject SwarmReport::summary() const
{
    // The logins figure counts measured round trips, not login attempts.
    return {
        {QStringLiteral("stations"), stations},
        {QStringLiteral("connected"), connected},
        {QStringLiteral("sessions_running"), sessionsRunning},
        {QStringLiteral("seconds"), seconds},
        {QStringLiteral("tick_gap_ms_p99"), Percentile(tickGapsMs, 99)},
        {QStringLiteral("login_rtt_ms_p50"), Percentile(loginRoundTripsMs, 50)},
        {QStringLiteral("login_rtt_ms_p99"), Percentile(loginRoundTripsMs, 99)},
        {QStringLiteral("logins"), qint64(loginRoundTripsMs.size())},
        {QStringLiteral("login_refusals"), loginRefusals},
        {QStringLiteral("disconnects"), disconnects},
        {QStringLiteral("frames_per_station_tick"), framesPerStationTick},
        {QStringLiteral("bytes_per_station_tick"), bytesPerStationTick},
    };
}

// --- One station ------------------------------------------------------------------------------

class StationSwarm::Station final : public QObject
{
public:
    // The name is the prefix and the 1-based index padded to four digits, so index 0 becomes
    // swarm-0001.
    Station(StationSwarm &swarm, int index, SwarmSessionKind kind)
        : m_swarm(swarm)
        , m_kind(kind)
        , m_name(QStringLiteral("%1-%2").arg(swarm.m_settings.namePrefix).arg(index + 1, 4, 10, QLatin1Char('0')))
    {
        m_hello.Name = m_name;
        // A version-5 UUID of a fixed namespace and the name, so the same name gives the same
        // upper-case, braced GUID in every run.
        m_hello.Guid = QUuid::createUuidV5(SwarmGuidNamespace, m_name).toString(QUuid::WithBraces).toUpper();
        // Single-shot: one attempt per disconnect after reconnectDelayMs; each failed attempt arms
        // it again through onDisconnected.
        m_reconnect.setSingleShot(true);
        m_reconnect.setInterval(swarm.m_settings.reconnectDelayMs);
        connect(&m_reconnect, &QTimer::timeout, this, &Station::connectToServer);
        // An open socket only reaches Hello; the station counts as admitted once the server
        // answers the hello.
        connect(&m_connection, &StationConnection::connected, this, [this] {
            m_phase = Phase::Hello;
            m_connection.send(StationMessages::hello(m_hello));
        });
        connect(&m_connection, &StationConnection::disconnected, this, &Station::onDisconnected);
        // Acts only while still Connecting with the socket unconnected, so a failure in later
        // phases is not handled here; without it a refused station would neither retry nor free
        // its connecting slot.
        connect(&m_connection, &StationConnection::errorOccurred, this, [this] {
            // A refused or failed connection reports no disconnect.
            if (m_connection.socket().state() == QAbstractSocket::UnconnectedState && m_phase == Phase::Connecting)
                onDisconnected();
        });
        connect(&m_connection, &StationConnection::messageReceived, this, &Station::onMessage);
    }

    void connectToServer()
    {
        // Also run by the reconnect timer; the session byte of an earlier connection is dropped.
        m_phase = Phase::Connecting;
        m_session = 0;
        m_connection.connectToServer(m_swarm.m_settings.host, m_swarm.m_settings.port);
    }

    void disconnectFromServer()
    {
        m_reconnect.stop();
        // Set before disconnecting and never cleared, so the onDisconnected this causes arms no
        // reconnect.
        m_stopping = true;
        m_connection.disconnectFromServer();
    }

    void sendKeepAlive()
    {
        // A station still connecting or awaiting its hello answer is skipped and comes up again
        // only a full interval later.
        if (admitted())
            m_connection.send(StationMessages::keepAlive());
    }

    // admitted() is true from Starting on and connected() from Hello on; both name the early
    // phases explicitly, so a phase added to the enum counts as both unless it is added here.
    bool admitted() const { return m_phase != Phase::Disconnected && m_phase != Phase::Connecting && m_phase != Phase::Hello; }
    bool running() const { return m_phase == Phase::Running; }
    bool connected() const { return m_phase != Phase::Disconnected && m_phase != Phase::Connecting; }

    // A user station with its session running (or refused before) logs out and in again.
    bool relog()
    {
        // Returns true only when it acted, which tells relogNext to stop; pay-later, prepaid, and
        // user stations in other phases are passed over.
        if (m_kind != SwarmSessionKind::User)
            return false;
        if (m_phase == Phase::Running) {
            m_phase = Phase::LoggingOut;
            m_connection.send(StationMessages::logoutRequest());
            return true;
        }
        if (m_phase == Phase::Refused) {
            // A refused station has no session, so it logs in again without a logout.
            logIn();
            return true;
        }
        return false;
    }

    void beginMeasurement()
    {
        // -1 means no tick yet, so the first tick after this yields no gap.
        m_lastTickMs = -1;
        m_largestGapMs = 0;
        m_ticks = 0;
        m_frames = 0;
        m_bytes = 0;
        m_disconnects = 0;
    }

    double largestGapMs() const { return m_largestGapMs; }
    qint64 ticks() const { return m_ticks; }
    qint64 frames() const { return m_frames; }
    qint64 bytes() const { return m_bytes; }
    int disconnects() const { return m_disconnects; }

private:
    enum class Phase {
        Disconnected,
        Connecting,
        Hello, // hello sent, not admitted yet
        Starting, // a pay-later or prepaid start asked for
        CreatingAccount,
        ToppingUp,
        LoggingIn,
        Refused, // a user login was refused; the next relog tries again
        Running,
        LoggingOut,
    };

    void onDisconnected()
    {
        // Read before the phase is reset: a failure while Connecting is not counted as a
        // disconnect, a loss from Hello on is.
        const bool wasConnected = connected();
        m_phase = Phase::Disconnected;
        m_session = 0;
        // Frees the swarm's connecting slot when the first attempt never reached admission.
        endFirstAttempt();
        if (wasConnected)
            ++m_disconnects;
        if (!m_stopping)
            m_reconnect.start();
    }

    void onMessage(const QByteArray &payload)
    {
        // Every frame counts, including unreadable and unknown ones; the header size is added, so
        // a 20-byte payload adds 67 bytes.
        ++m_frames;
        m_bytes += FrameHeaderSize + payload.size();
        const std::optional<quint8> type = MessageCodec::typeByte(payload);
        if (!type)
            return;
        switch (TStationMessageType(*type)) {
        case TStationMessageType::smTick:
            recordTick();
            break;
        case TStationMessageType::smHello:
            // A hello answer in any other phase is ignored, so a repeat starts no second session.
            if (m_phase == Phase::Hello) {
                m_phase = Phase::Starting;
                endFirstAttempt();
                beginSession();
            }
            break;
        case TStationMessageType::smSession:
            if (const auto session = StationMessages::readSession(payload))
                sessionReported(*session);
            break;
        case TStationMessageType::smAccountCreate:
        case TStationMessageType::smResult:
        case TStationMessageType::smCreditBooked:
        case TStationMessageType::smAccountInfo:
            accountAnswer(TStationMessageType(*type));
            break;
        default:
            break;
        }
    }

    void endFirstAttempt()
    {
        // std::exchange makes this fire once per station, at admission or at the first failure,
        // matching the single ++m_connecting that connectMore did for it.
        if (std::exchange(m_firstAttempt, false))
            m_swarm.firstAttemptEnded();
    }

    void recordTick()
    {
        const double now = m_swarm.sinceStartMs();
        ++m_ticks;
        // The gap is how far two ticks' distance strays from tickIntervalMs either way. With 1000
        // ms, ticks at 5000 and 6150 give 150, and ticks 850 apart also give 150; the largest is
        // kept.
        if (m_lastTickMs >= 0)
            m_largestGapMs = std::max(m_largestGapMs, std::abs(now - m_lastTickMs - m_swarm.m_settings.tickIntervalMs));
        m_lastTickMs = now;
    }

    void beginSession()
    {
        // Pay-later and prepaid keep the phase the caller left, which is Starting after the hello
        // or Running after a session ended, and wait for the session report.
        switch (m_kind) {
        case SwarmSessionKind::PayLater:
            m_connection.send(StationMessages::postpaidStart());
            break;
        case SwarmSessionKind::Prepaid:
            m_connection.send(StationMessages::prepaidStart(m_swarm.m_settings.prepaidCash));
            break;
        case SwarmSessionKind::User: {
            m_phase = Phase::CreatingAccount;
            TAccountDataRec account{};
            account.UserName = m_name;
            account.Password = m_swarm.m_userPassword;
            m_connection.send(StationMessages::accountCreate(account));
            break;
        }
        }
    }

    // Creating the account, topping it up and logging in follow each other whatever the answer: an
    // account that exists already (a swarm started again) is topped up and used all the same.
    void accountAnswer(TStationMessageType type)
    {
        // Any of the four answer types moves on from CreatingAccount, so an account that already
        // exists is still topped up.
        if (m_phase == Phase::CreatingAccount) {
            m_phase = Phase::ToppingUp;
            TAccountCashRec cash{};
            cash.Amount = m_swarm.m_settings.userTopUp;
            cash.UserName = m_name;
            cash.Password = m_swarm.m_userPassword;
            m_connection.send(StationMessages::accountCashCredit(cash));
        } else if (m_phase == Phase::ToppingUp && type != TStationMessageType::smAccountInfo) {
            // While topping up, only an account-info answer does not lead on to the login.
            logIn();
        } else if (m_phase == Phase::LoggingIn && (type == TStationMessageType::smResult || type == TStationMessageType::smAccountInfo)) {
            // While logging in, a result or account-info answer counts as a refusal; a granted
            // login arrives as a session report.
            m_phase = Phase::Refused;
            ++m_swarm.m_loginRefusals;
        }
    }

    void logIn()
    {
        m_phase = Phase::LoggingIn;
        TLoginRec login{};
        login.UserName = m_name;
        login.Password = m_swarm.m_userPassword;
        // The send time, against which sessionReported measures the user session's arrival.
        m_loginSentMs = m_swarm.sinceStartMs();
        m_connection.send(StationMessages::userLogin(login));
    }

    void sessionReported(quint8 session)
    {
        m_session = session;
        if (!admitted())
            return;
        // Session 0 while LoggingOut completes a relog by logging in again; while Running, the
        // station starts its kind over; in other phases it is ignored.
        if (session == 0) {
            // The session ended: logged out on purpose, or ended by the server (out of credit).
            if (m_phase == Phase::LoggingOut)
                logIn();
            else if (m_phase == Phase::Running)
                beginSession();
            return;
        }
        // Keeps stationRunning to one call per entry into Running.
        if (m_phase == Phase::Running || m_phase == Phase::LoggingOut)
            return;
        // Only a user session answering a pending login is timed; any other non-zero session, such
        // as one after Starting or Refused, still sets Running.
        if (m_phase == Phase::LoggingIn && session == sessionCode(SwarmSessionKind::User))
            m_swarm.m_loginRoundTripsMs.push_back(m_swarm.sinceStartMs() - m_loginSentMs);
        m_phase = Phase::Running;
        m_swarm.stationRunning();
    }

    StationSwarm &m_swarm;
    const SwarmSessionKind m_kind;
    const QString m_name;
    THelloRec m_hello{};
    StationConnection m_connection;
    QTimer m_reconnect;
    Phase m_phase = Phase::Disconnected;
    quint8 m_session = 0;
    bool m_stopping = false;
    bool m_firstAttempt = true;
    double m_loginSentMs = 0;

    double m_lastTickMs = -1;
    double m_largestGapMs = 0;
    qint64 m_ticks = 0;
    qint64 m_frames = 0;
    qint64 m_bytes = 0;
    int m_disconnects = 0;
};

// --- The swarm --------------------------------------------------------------------------------

StationSwarm::StationSwarm(SwarmSettings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_userPassword(m_settings.userPassword.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).left(32) : m_settings.userPassword)
{
    // The password is the given one or the first 32 characters of a random UUID, shared by all
    // user stations of the run.
    const std::vector<SwarmSessionKind> kinds = m_settings.mix.kinds(m_settings.count);
    m_stations.reserve(kinds.size());
    for (std::size_t index = 0; index < kinds.size(); ++index)
        m_stations.push_back(std::make_unique<Station>(*this, int(index), kinds[index]));
    // Fires once per slice, so each station gets one keep-alive per interval: 1000 ms makes a 100
    // ms timer, and an interval below 10 ms is raised to 1 ms.
    m_keepAlive.setInterval(std::max(1, m_settings.keepAliveIntervalMs / KeepAliveSlices));
    connect(&m_keepAlive, &QTimer::timeout, this, &StationSwarm::sendKeepAlives);
    if (m_settings.reloginsPerSecond > 0) {
        // A rate of 1.0 gives 1000 ms and 4.0 gives 250 ms; a rate of 0 or less leaves this timer
        // unconnected with interval 0, which stationRunning checks.
        m_relogin.setInterval(std::max(1, int(1000.0 / m_settings.reloginsPerSecond)));
        connect(&m_relogin, &QTimer::timeout, this, &StationSwarm::relogNext);
    }
}

StationSwarm::~StationSwarm() = default;

void StationSwarm::start()
{
    // The clock starts first, because ticks and login times are read from it; relogins wait for
    // stationRunning.
    m_clock.start();
    m_keepAlive.start();
    connectMore();
}

void StationSwarm::stop()
{
    m_keepAlive.stop();
    m_relogin.stop();
    for (const auto &station : m_stations)
        station->disconnectFromServer();
}

void StationSwarm::connectMore()
{
    // At most connectingAtOnce first attempts are open at once, and each firstAttemptEnded frees
    // one; reconnects come from the stations' own timers and are not held back.
    while (m_connecting < m_settings.connectingAtOnce && m_nextToConnect < int(m_stations.size())) {
        ++m_connecting;
        m_stations[std::size_t(m_nextToConnect++)]->connectToServer();
    }
}

void StationSwarm::firstAttemptEnded()
{
    --m_connecting;
    connectMore();
}

void StationSwarm::sendKeepAlives()
{
    // Slice s covers stations s, s+10, s+20 and so on; with 25 stations, slice 3 is 3, 13 and 23.
    for (std::size_t index = std::size_t(m_keepAliveSlice); index < m_stations.size(); index += KeepAliveSlices)
        m_stations[index]->sendKeepAlive();
    m_keepAliveSlice = (m_keepAliveSlice + 1) % KeepAliveSlices;
}

void StationSwarm::relogNext()
{
    // Round robin from after the last station tried, at most one lap; with no stations the loop
    // never runs, so the modulo never sees zero.
    for (std::size_t tried = 0; tried < m_stations.size(); ++tried) {
        Station &station = *m_stations[std::size_t(m_nextToRelog)];
        m_nextToRelog = (m_nextToRelog + 1) % int(m_stations.size());
        if (station.relog())
            return;
    }
}

void StationSwarm::stationRunning()
{
    // Counts every station on each call; the signal and the relogin timer start happen only once.
    if (m_allRunningSent || runningCount() < int(m_stations.size()))
        return;
    m_allRunningSent = true;
    if (m_relogin.interval() > 0 && m_settings.reloginsPerSecond > 0)
        m_relogin.start();
    emit allRunning();
}

double StationSwarm::sinceStartMs() const
{
    // Fractional milliseconds since start().
    return double(m_clock.nsecsElapsed()) / 1e6;
}

int StationSwarm::connectedCount() const
{
    return int(std::count_if(m_stations.cbegin(), m_stations.cend(), [](const auto &station) { return station->connected(); }));
}

int StationSwarm::runningCount() const
{
    return int(std::count_if(m_stations.cbegin(), m_stations.cend(), [](const auto &station) { return station->running(); }));
}

void StationSwarm::beginMeasurement()
{
    // Resets only counters; connections and phases are kept.
    m_measurementStartMs = sinceStartMs();
    m_loginRoundTripsMs.clear();
    m_loginRefusals = 0;
    for (const auto &station : m_stations)
        station->beginMeasurement();
}

SwarmReport StationSwarm::report() const
{
    SwarmReport report;
    report.stations = int(m_stations.size());
    report.connected = connectedCount();
    report.sessionsRunning = runningCount();
    report.seconds = (sinceStartMs() - m_measurementStartMs) / 1000.0;
    report.loginRoundTripsMs = m_loginRoundTripsMs;
    report.loginRefusals = m_loginRefusals;
    qint64 ticks = 0;
    qint64 frames = 0;
    qint64 bytes = 0;
    for (const auto &station : m_stations) {
        // A station that saw fewer than two ticks waited the whole measurement for one.
        report.tickGapsMs.push_back(station->ticks() < 2 ? report.seconds * 1000.0 : station->largestGapMs());
        report.disconnects += station->disconnects();
        ticks += station->ticks();
        frames += station->frames();
        bytes += station->bytes();
    }
    // With no ticks at all the per-tick averages stay 0.
    if (ticks > 0) {
        // Averaged over all stations' ticks together: 300 frames over 100 station ticks gives 3.
        report.framesPerStationTick = double(frames) / double(ticks);
        report.bytesPerStationTick = double(bytes) / double(ticks);
    }
    return report;
}
