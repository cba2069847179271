// The real quillon-server killed outright (SIGKILL, as a power cut would stop it) at random moments
// while stations create accounts, pay in cash, log in, buy prepaid time, order and log out, and
// restarted on the same data directory each time; every other run its disk fills up a while before
// the kill. After every kill the database must be sound and hold every booking a station was told
// about, and every session a station was running must come back to it unchanged.
//
// The kill moments come from a seed printed at the start of each test; QUILLON_CRASH_SEED=<seed>
// replays a run.

#include "base/TextUtils.h"
#include "data/DataDirectory.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "server/ServerDatabase.h"
#include "server/ServerProcess.h"
#include "server/TestStation.h"

#include "common/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>


#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

using enum TStationMessageType;

constexpr int StationCount = 4;
constexpr int KillCount = 8;
// How long the stations work between a start of the server and its kill.
constexpr int MinRunMs = 200;
constexpr int MaxRunMs = 3000;
// A StartTime read back from the database or the wire: to the millisecond.
constexpr double OneMillisecond = 1.0 / 86'400'000;

quint32 CrashSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("QUILLON_CRASH_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::system()->generate();
}

Currency Cents(int cents)
{
    return Currency::fromRaw(qint64(cents) * 100);
}

// What a station asked for and was told.
enum class Request { None, CreateAccount, TopUp, LoginUser, PrepaidStart, SessionTopUp, Order, Logout };

struct Session
{
    TSessionType kind = TSessionType::stNone;
    TDateTime startTime = 0;
    Currency startCredit;
};

// One confirmed booking of cash: a top-up of the station's account (type 20), prepaid time bought
// at the station (type 0, sub-code 2), or credit paid into a running prepaid session (type 19).
struct CashBooking
{
    Request request;
    Currency amount;
};

// A station of the café with its user account; it remembers what the server confirmed to it.
class CafeStation
{
public:
    CafeStation(int number, int &amountCounter)
        : m_guid(NewGuidText())
        , m_name(QStringLiteral("PC-%1").arg(number))
        , m_user(QStringLiteral("user%1").arg(number))
        , m_amountCounter(amountCounter)
    {
    }

    const QString &guid() const { return m_guid; }
    const QString &user() const { return m_user; }
    const std::vector<CashBooking> &bookings() const { return m_bookings; }
    const std::vector<Session> &finishedSessions() const { return m_finished; }
    int restoredSessions() const { return m_restored; }

    // Connects and says hello; the admission tells the station whether a session runs. What it
    // shows must be the session the station knew, except where a request whose answer the kill
    // swallowed may have changed it.
    void admit(quint16 port)
    {
        m_station = std::make_unique<TestStation>(m_guid);
        ASSERT_TRUE(m_station->connectTo(port));
        m_station->hello(m_name);
        const Session known = m_session;
        ASSERT_TRUE(takeUntil([](const QByteArray &message) { return TypeOf(message) == T(smConfiguration); })) << "no admission";
        checkRestored(known);
        m_pending = Request::None;
    }

    // Sends the next request of the station's day; nothing once the connection is gone, so that
    // the request the kill interrupted stays the pending one.
    void sendNext()
    {
        if (!m_station->connection().isConnected())
            return;
        m_pending = nextRequest();
        m_pendingAmount = Currency();
        switch (m_pending) {
        case Request::CreateAccount: {
            TAccountDataRec account{};
            account.UserName = m_user;
            account.Password = QStringLiteral("pw");
            m_station->send(StationMessages::accountCreate(account));
            break;
        }
        case Request::TopUp: {
            TAccountCashRec cash{};
            cash.Amount = m_pendingAmount = newAmount();
            cash.UserName = m_user;
            m_station->send(StationMessages::accountCashCredit(cash));
            break;
        }
        case Request::LoginUser:
            m_station->loginUser(m_user, QStringLiteral("pw"));
            break;
        case Request::PrepaidStart:
            m_station->send(StationMessages::prepaidStart(m_pendingAmount = newAmount()));
            break;
        case Request::SessionTopUp:
            m_station->send(StationMessages::cashCredit(m_pendingAmount = newAmount()));
            break;
        case Request::Order: {
            TOrderRec line{};
            line.ProdID = 1;
            line.Quantity = 2;
            line.Price = Cents(150);
            line.ProdName = QStringLiteral("Cola");
            m_station->send(StationMessages::order(std::span<const TOrderRec>(&line, 1)));
            break;
        }
        case Request::Logout:
            m_station->send(StationMessages::logoutRequest());
            break;
        case Request::None:
            break;
        }
    }

    // Waits for the answer to the request sent; the request stays pending when the connection
    // goes first.
    void awaitAnswer()
    {
        if (answered())
            m_pending = Request::None;
    }

private:
    bool answered()
    {
        switch (m_pending) {
        case Request::CreateAccount:
            // Result 22: the account exists, made by a request whose answer a kill swallowed.
            return takeUntil([this](const QByteArray &message) {
                if (TypeOf(message) == T(smAccountCreate) || message == ServerMessages::result(TLoginResult::lrAccountCreateFailed))
                    m_hasAccount = true;
                return m_hasAccount;
            });
        case Request::TopUp:
        case Request::PrepaidStart:
        case Request::SessionTopUp:
            return takeUntil([this](const QByteArray &message) { return isCreditBooked(message); });
        case Request::LoginUser:
            // Refused (the hour begun may cost more than is left): pay in again first.
            return takeUntil([this](const QByteArray &message) {
                if (TypeOf(message) == T(smAccountInfo) || TypeOf(message) == T(smResult)) {
                    m_toppedUp = false;
                    return true;
                }
                return m_session.kind == TSessionType::stUser;
            });
        case Request::Order:
            // No answer: the order waits for the operator. Meanwhile the clock of a user session
            // passes into the next second, so that its bill takes something from the account.
            m_ordered = m_session.kind != TSessionType::stUser || awaitTicks(2);
            return m_ordered;
        case Request::Logout:
            return takeUntil([this](const QByteArray &) { return m_session.kind == TSessionType::stNone; });
        case Request::None:
            break;
        }
        return true;
    }

    Request nextRequest() const
    {
        if (!m_hasAccount)
            return Request::CreateAccount;
        if (m_session.kind == TSessionType::stNone) {
            if (m_cycle % 2 == 1)
                return Request::PrepaidStart;
            return m_toppedUp ? Request::LoginUser : Request::TopUp;
        }
        if (!m_ordered)
            return Request::Order;
        if (m_session.kind == TSessionType::stPrepaid && !m_sessionToppedUp)
            return Request::SessionTopUp;
        return Request::Logout;
    }

    // Every amount paid in is different, so that each booking can be found by it; each buys more
    // than the first minute of prepaid time.
    Currency newAmount() { return Cents(200 + ++m_amountCounter); }

    bool isCreditBooked(const QByteArray &message)
    {
        if (TypeOf(message) != T(smCreditBooked))
            return false;
        const std::optional<TCreditBookedRec> booked = StationMessages::readCreditBooked(message);
        EXPECT_TRUE(booked);
        if (!booked)
            return false;
        EXPECT_EQ(booked->Amount.get(), m_pendingAmount);
        EXPECT_EQ(booked->PayType.value(), TPayType::ptMachineCash);
        m_bookings.push_back({m_pending, m_pendingAmount});
        if (m_pending == Request::TopUp)
            m_toppedUp = true;
        if (m_pending == Request::SessionTopUp)
            m_sessionToppedUp = true;
        return true;
    }

    // Takes messages until one satisfies done; every message updates what the station knows of
    // its session. False when the connection is gone first.
    template<typename Done>
    bool takeUntil(Done done)
    {
        while (const std::optional<QByteArray> message = m_station->next()) {
            track(*message);
            if (done(*message))
                return true;
        }
        return false;
    }

    bool awaitTicks(int count)
    {
        return takeUntil([&count](const QByteArray &message) { return TypeOf(message) == T(smTick) && --count == 0; });
    }

    void track(const QByteArray &message)
    {
        if (TypeOf(message) == T(smSession)) {
            const std::optional<quint8> kind = StationMessages::readSession(message);
            ASSERT_TRUE(kind);
            if (*kind == quint8(TSessionType::stNone) && m_session.kind != TSessionType::stNone)
                endSession();
            m_session.kind = TSessionType(*kind);
        } else if (TypeOf(message) == T(smSessionStatus)) {
            const std::optional<TSessionStatusRec> status = StationMessages::readSessionStatus(message);
            ASSERT_TRUE(status);
            m_session.startTime = status->StartTime.get();
            m_session.startCredit = status->StartCredit.get();
        }
    }

    void endSession()
    {
        // Only a logout the station asked for is a confirmed bill; a session a kill took before
        // its start was confirmed may also end at the next start.
        if (m_pending == Request::Logout)
            m_finished.push_back(m_session);
        m_session = {};
        m_ordered = false;
        m_sessionToppedUp = false;
        m_toppedUp = false;
        ++m_cycle;
    }

    void checkRestored(const Session &known)
    {
        const Session &now = m_session;
        SCOPED_TRACE(m_name.toStdString());
        if (known.kind == TSessionType::stNone) {
            // A start the kill interrupted may have been stored before its answer went out.
            const bool startPending = m_pending == Request::LoginUser || m_pending == Request::PrepaidStart;
            EXPECT_TRUE(now.kind == TSessionType::stNone || startPending) << "a session appeared from nowhere";
            if (now.kind == TSessionType::stPrepaid && m_pending == Request::PrepaidStart) {
                EXPECT_EQ(now.startCredit, m_pendingAmount);
            }
            return;
        }
        if (now.kind == TSessionType::stNone) {
            EXPECT_EQ(m_pending, Request::Logout) << "a running session was lost";
            return;
        }
        ++m_restored;
        EXPECT_EQ(now.kind, known.kind);
        EXPECT_NEAR(now.startTime, known.startTime, OneMillisecond);
        // Credit paid in whose answer the kill swallowed may have been stored.
        if (m_pending == Request::SessionTopUp && now.startCredit != known.startCredit) {
            EXPECT_EQ(now.startCredit, known.startCredit + m_pendingAmount);
        } else {
            EXPECT_EQ(now.startCredit, known.startCredit);
        }
    }

    QString m_guid;
    QString m_name;
    QString m_user;
    int &m_amountCounter;
    std::unique_ptr<TestStation> m_station;
    bool m_hasAccount = false;
    Session m_session;
    int m_cycle = 0;
    bool m_toppedUp = false;
    bool m_ordered = false;
    bool m_sessionToppedUp = false;
    Request m_pending = Request::None;
    Currency m_pendingAmount;
    std::vector<CashBooking> m_bookings;
    std::vector<Session> m_finished;
    int m_restored = 0;
};

// The database file of a stopped server, opened read-only as an auditor would.
class StoredData
{
public:
    explicit StoredData(const QString &directory) : m_database(directory) {}

    std::string integrity() { return m_database.db().execAndGet("PRAGMA integrity_check").getString(); }

    // The cash booked with this receipt: the receipt row and its one credit line with the amount.
    qint64 cashReceipts(const CafeStation &station, const CashBooking &booking)
    {
        if (booking.request == Request::TopUp) {
            return m_database.value("SELECT COUNT(*) FROM Receipts r JOIN Transactions t ON t.ReceiptID = r.ReceiptID"
                                    " JOIN UserAccounts u ON u.UserID = r.AccountID"
                                    " WHERE r.AccountType = 1 AND u.UserName = ? AND r.PayType = 3 AND t.WareType = 3 AND t.Amount = ?",
                                    station.user(), booking.amount);
        }
        // Prepaid time belongs to a session of the station, running or finished.
        return m_database.value("SELECT COUNT(*) FROM Receipts r JOIN Transactions t ON t.ReceiptID = r.ReceiptID"
                                " JOIN Clients c ON c.ClientID = r.ClientID"
                                " WHERE c.Guid = ? AND r.SessionType = 2 AND r.PayType = 3 AND t.WareType = 3 AND t.Amount = ?"
                                " AND (r.SessionID IN (SELECT SessionID FROM Sessions) OR r.SessionID IN (SELECT SessionID FROM SessionHistory))",
                                station.guid(), booking.amount);
    }

    // A session the station logged out of: in the history, gone from the running ones.
    qint64 historyRows(const CafeStation &station, const Session &session)
    {
        return m_database.value("SELECT COUNT(*) FROM SessionHistory h JOIN Clients c ON c.ClientID = h.ClientID"
                                " WHERE c.Guid = ? AND h.SessionType = ? AND abs(h.StartTime - ?) < ?"
                                " AND h.SessionID NOT IN (SELECT SessionID FROM Sessions)",
                                station.guid(), int(session.kind), session.startTime, OneMillisecond);
    }

    // An account's credit is what its receipts say: the cash paid in, less what its finished
    // sessions cost; a running session has spent from it what its row says.
    void expectCreditMatchesBookings(const QString &user)
    {
        const qint64 userId = m_database.value("SELECT UserID FROM UserAccounts WHERE UserName = ?", user);
        if (userId < 0)
            return;
        const qint64 credit = m_database.value("SELECT Credit FROM UserAccounts WHERE UserID = ?", userId);
        // Cash paid in counts up, what was paid from the credit (pay type 1) down.
        const qint64 booked = m_database.value("SELECT COALESCE(SUM(CASE WHEN r.PayType = 1 THEN -t.Amount ELSE t.Amount END), 0)"
                                               " FROM Receipts r JOIN Transactions t ON t.ReceiptID = r.ReceiptID"
                                               " WHERE r.AccountType = 1 AND r.AccountID = ?",
                                               userId);
        const qint64 spentInSession =
            m_database.value("SELECT COALESCE(SUM(StartCredit - LastCredit), 0) FROM Sessions WHERE SessionType = 3 AND AccountID = ?", userId);
        EXPECT_EQ(credit, booked - spentInSession) << user.toStdString();
    }

private:
    ServerDatabase m_database;
};

class Crash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const quint32 seed = CrashSeed();
        random.seed(seed);
        std::cout << "kill moments from QUILLON_CRASH_SEED=" << seed << std::endl;
        RecordProperty("seed", std::to_string(seed));
    }


    QRandomGenerator random;
    QTemporaryDir directory;
    ServerProcess server{directory.path()};
};

TEST_F(Crash, EveryConfirmedBookingAndRunningSessionSurvivesKillsAtRandomMoments)
{
    int amountCounter = 0;
    std::vector<std::unique_ptr<CafeStation>> stations;
    for (int number = 1; number <= StationCount; ++number)
        stations.push_back(std::make_unique<CafeStation>(number, amountCounter));

    for (int kill = 0; kill < KillCount; ++kill) {
        SCOPED_TRACE("run " + std::to_string(kill + 1));
        ASSERT_TRUE(server.start()) << server.log().toStdString();
        for (const auto &station : stations)
            ASSERT_NO_FATAL_FAILURE(station->admit(server.port()));

        // Killed once the stations have worked for a random while; a server that stops before has
        // crashed.
        bool killed = false;
        QTimer killTimer;
        killTimer.setSingleShot(true);
        QObject::connect(&killTimer, &QTimer::timeout, [&] {
            killed = true;
            server.kill();
        });
        const int runMs = random.bounded(MinRunMs, MaxRunMs);
        killTimer.start(runMs);
        // The kill finds the server unable to write: what it could not store it must not have
        // confirmed.
        QTimer diskFullTimer;
        diskFullTimer.setSingleShot(true);
        // Timers may fire a little early or late: a kill that came first leaves no disk to fill.
        QObject::connect(&diskFullTimer, &QTimer::timeout, [&] {
            if (!killed) {
                EXPECT_TRUE(server.fillDisk());
            }
        });
        if (kill % 2 == 1)
            diskFullTimer.start(random.bounded(runMs * 3 / 4));
        // Every station has one request out at a time; all of them are out together.
        while (server.running()) {
            for (const auto &station : stations)
                station->sendNext();
            for (const auto &station : stations)
                station->awaitAnswer();
        }
        ASSERT_TRUE(killed) << "the server stopped by itself:\n" << server.log().toStdString();

        StoredData data(directory.path());
        ASSERT_EQ(data.integrity(), "ok");
        for (const auto &station : stations) {
            for (const CashBooking &booking : station->bookings())
                EXPECT_EQ(data.cashReceipts(*station, booking), 1) << station->user().toStdString() << " paid " << booking.amount.raw();
            for (const Session &session : station->finishedSessions())
                EXPECT_EQ(data.historyRows(*station, session), 1) << station->user().toStdString();
            data.expectCreditMatchesBookings(station->user());
        }
        if (HasFailure())
            FAIL() << server.log().toStdString();
    }
    int bookings = 0;
    int bills = 0;
    int restored = 0;
    for (const auto &station : stations) {
        bookings += int(station->bookings().size());
        bills += int(station->finishedSessions().size());
        restored += station->restoredSessions();
    }
    std::cout << KillCount << " kills; checked " << bookings << " cash bookings, " << bills << " bills at logout, " << restored
              << " sessions restored" << std::endl;
    // After all that, the server still starts and stops as an operator stops it.
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    EXPECT_EQ(server.stop(), 0) << server.log().toStdString();
}

// The console's cash desk killed while it books receipts of a product, an other item and a prepaid
// code, again and again on the same data directory: every receipt left is whole (all its lines at
// their prices, its code marked sold, no code marked without its line) and every receipt the cash
// desk confirmed is there.
TEST_F(Crash, CashDeskReceiptsAreWholeAndKeptWhenTheCashDeskIsKilledMidway)
{
    constexpr int DriverKills = 6;
    constexpr int MaxDriverRunMs = 1500;
    constexpr int DriverStartTimeoutMs = 60000;
    QSet<int> confirmed;
    for (int kill = 0; kill < DriverKills; ++kill) {
        SCOPED_TRACE("run " + std::to_string(kill + 1));
        QProcess driver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLON_ADMIN_PASSWORD"), QStringLiteral("admin"));
        driver.setProcessEnvironment(environment);
        driver.start(QStringLiteral(CASHDESK_CRASH_DRIVER), {directory.path()});
        QByteArray output;
        while (!output.contains("ready\n") && driver.waitForReadyRead(DriverStartTimeoutMs))
            output += driver.readAllStandardOutput();
        ASSERT_TRUE(output.contains("ready\n")) << driver.readAllStandardError().toStdString();
        QTest::qWait(random.bounded(MinRunMs, MaxDriverRunMs));
        ASSERT_EQ(driver.state(), QProcess::Running) << "the cash desk stopped by itself:\n" << driver.readAllStandardError().toStdString();
        driver.kill();
        driver.waitForFinished();
        output += driver.readAllStandardOutput();
        // The last line may have been cut by the kill: only whole lines count.
        for (const QByteArray &line : output.left(output.lastIndexOf('\n')).split('\n')) {
            if (line.startsWith("booked "))
                confirmed.insert(line.mid(7).toInt());
        }

        ServerDatabase database(directory.path());
        const auto count = [&database](const char *sql) { return database.value(sql); };
        ASSERT_EQ(database.rows("PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});
        EXPECT_EQ(count("SELECT COUNT(*) FROM Receipts r WHERE (SELECT COUNT(*) FROM Transactions t WHERE t.ReceiptID = r.ReceiptID) <> 3"
                        " OR r.PayType <> 0"),
                  0)
            << "a receipt without all its lines";
        EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE ReceiptID NOT IN (SELECT ReceiptID FROM Receipts)"), 0)
            << "a line without its receipt";
        EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE WareType = 0 AND Amount <> Quantity * 12000"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions t WHERE t.WareType = 1 AND NOT EXISTS"
                        " (SELECT 1 FROM CodeAccounts c WHERE c.CodeID = t.WareID AND c.Sold = 1 AND c.Credit = t.Amount)"),
                  0)
            << "a code sold on a receipt but not marked sold";
        EXPECT_EQ(count("SELECT COUNT(*) FROM CodeAccounts c WHERE c.Sold = 1 AND (SELECT COUNT(*) FROM Transactions t"
                        " WHERE t.WareType = 1 AND t.WareID = c.CodeID) <> 1"),
                  0)
            << "a code marked sold without its one line";
        for (const int receiptId : std::as_const(confirmed))
            EXPECT_EQ(database.value("SELECT COUNT(*) FROM Receipts WHERE ReceiptID = ?", receiptId), 1) << "confirmed receipt " << receiptId;
        if (HasFailure())
            FAIL() << driver.readAllStandardError().toStdString();
    }
    EXPECT_FALSE(confirmed.isEmpty());
    std::cout << DriverKills << " cash desk kills; checked " << confirmed.size() << " confirmed receipts" << std::endl;
}

TEST_F(Crash, AServerKilledDuringItsFirstStartStartsCleanlyOnTheSameDirectory)
{
    // How long a first start takes here, so that the kills fall inside it.
    QElapsedTimer clock;
    clock.start();
    {
        QTemporaryDir measured;
        ServerProcess first(measured.path());
        ASSERT_TRUE(first.start()) << first.log().toStdString();
        first.kill();
    }
    const int firstStartMs = int(std::max<qint64>(clock.elapsed(), 20));

    for (int attempt = 0; attempt < 5; ++attempt) {
        QTemporaryDir fresh;
        ServerProcess killed(fresh.path());
        killed.launch();
        const int delayMs = random.bounded(firstStartMs);
        SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms into the first start");
        // A moment inside another process's start exists only in real time.
        QTest::qWait(delayMs);
        killed.kill();

        ServerProcess again(fresh.path());
        ASSERT_TRUE(again.start()) << again.log().toStdString();
        TestStation station(NewGuidText());
        ASSERT_TRUE(station.connectTo(again.port()));
        station.hello(QStringLiteral("PC-01"));
        EXPECT_TRUE(station.nextOf(smConfiguration));
        station.send(StationMessages::prepaidStart(Cents(200)));
        EXPECT_EQ(station.nextOf(smCreditBooked), CreditBooked(TPayType::ptMachineCash, Cents(200)));
        EXPECT_EQ(again.stop(), 0) << again.log().toStdString();

        // The default rows are all there, and so is the document each of them names.
        StoredData data(fresh.path());
        EXPECT_EQ(data.integrity(), "ok");
        const DataDirectory layout(fresh.path());
        ServerDatabase database(fresh.path());
        EXPECT_EQ(database.value("SELECT COUNT(*) FROM Employees WHERE EmployeeID = 1"), 1);
        EXPECT_EQ(database.count("Setting"), 1);
        for (const char *sql : {"SELECT XML FROM SessionPricing WHERE PricingID = 1", "SELECT XML FROM ProfileGrps WHERE ProfileID = 1"}) {
            const QString document = database.rows(sql).value(0);
            EXPECT_TRUE(QFileInfo(QDir(layout.profileFolder()).filePath(document)).size() > 0) << sql;
        }
    }
}

} // namespace
