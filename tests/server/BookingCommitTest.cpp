// A booking a station asks for is one transaction, committed before the station hears of it: a
// crash between two of its writes, or between the answer and the commit, would leave half a booking
// or a confirmation of money the database does not hold.

#include "link/StationMessages.h"
#include "link/TkxConnectionItem.h"
#include "ServerFixture.h"

#include <QTcpSocket>

#include <sqlite3.h>

#include <functional>

namespace {

using enum TStationMessageType;

// Watches the commits of the server's connection while one request is handled: how many there
// were, and whether an answer was already on its way to the station at one of them.
class CommitProbe
{
public:
    CommitProbe(SQLite::Database &database, QTcpSocket &stationSocket)
        : m_handle(database.getHandle())
        , m_socket(stationSocket)
    {
        sqlite3_commit_hook(m_handle, &CommitProbe::onCommit, this);
        // An answer may have left the socket's buffer already (a station's frames are flushed at once).
        QObject::connect(&m_socket, &QTcpSocket::bytesWritten, &m_written, [this] { m_sent = true; });
    }
    ~CommitProbe() { sqlite3_commit_hook(m_handle, nullptr, nullptr); }
    CommitProbe(const CommitProbe &) = delete;
    CommitProbe &operator=(const CommitProbe &) = delete;

    int commits = 0;
    bool answeredBeforeCommit = false;

private:
    static int onCommit(void *self)
    {
        auto &probe = *static_cast<CommitProbe *>(self);
        ++probe.commits;
        probe.answeredBeforeCommit = probe.answeredBeforeCommit || probe.m_sent || probe.m_socket.bytesToWrite() > 0;
        return 0; // let the commit go ahead
    }

    sqlite3 *m_handle;
    QTcpSocket &m_socket;
    // Ends the connection to bytesWritten with the probe.
    QObject m_written;
    bool m_sent = false;
};

struct BookingCase
{
    const char *name;
    std::function<QByteArray()> request;
    TStationMessageType answer;
};

TEST_F(ServerFixture, EveryBookingIsOneTransactionCommittedBeforeItsAnswer)
{
    const int userId = addUser(QStringLiteral("ann"), money(1));
    addCode(QStringLiteral("A1B2C3"), money(4));
    sql("UPDATE Setting SET AllowTicketStations = 1, TicketStationPassword = 'pin'");
    server.RefreshSettings();
    auto station = admit();
    TestStation kiosk(NewGuidText());
    ASSERT_TRUE(kiosk.connectTo(server.ListeningPort()));
    kiosk.hello(QStringLiteral("Kiosk\u00a7(pwd)pin"), 1);
    ASSERT_TRUE(kiosk.nextOf(smConfiguration));

    // In this order on one station: its account, then a prepaid session from start to bill.
    const BookingCase cases[] = {
        {"cash paid into an account",
         [] {
             TAccountCashRec cash{};
             cash.Amount = money(2.5);
             cash.UserName = QStringLiteral("ann");
             return StationMessages::accountCashCredit(cash);
         },
         smCreditBooked},
        {"a code's credit moved to an account",
         [] {
             TCreditTransferRec transfer{};
             transfer.Code = QStringLiteral("A1B2C3");
             transfer.UserName = QStringLiteral("ann");
             return StationMessages::creditTransfer(transfer);
         },
         smCreditBooked},
        {"prepaid time bought with cash", [] { return StationMessages::prepaidStart(money(2)); }, smCreditBooked},
        {"cash paid into the prepaid session", [] { return StationMessages::cashCredit(money(1)); }, smCreditBooked},
        {"the prepaid session billed at logout",
         [this] {
             clock.advanceMinutes(5);
             return StationMessages::logoutRequest();
         },
         smSession},
    };
    for (const BookingCase &booking : cases) {
        SCOPED_TRACE(booking.name);
        const CommitProbe probe(db(), *clientOf(*station).Connection()->socket());
        station->send(booking.request());
        ASSERT_TRUE(station->nextOf(booking.answer));
        EXPECT_EQ(probe.commits, 1);
        EXPECT_FALSE(probe.answeredBeforeCommit);
    }
    EXPECT_EQ(userCredit(userId), money(7.5));
    EXPECT_EQ(value("SELECT COUNT(*) FROM SessionHistory"), 1);

    // A ticket: the code, its receipt and its line.
    const CommitProbe probe(db(), *clientOf(kiosk).Connection()->socket());
    kiosk.send(StationMessages::sellTicket(money(3)));
    ASSERT_TRUE(kiosk.nextOf(smTicket));
    EXPECT_EQ(probe.commits, 1);
    EXPECT_FALSE(probe.answeredBeforeCommit);
}

TEST_F(ServerFixture, ATickStoresASessionAndTheCreditItTookFromItsAccountInOneTransaction)
{
    const int userId = addUser(QStringLiteral("ann"), money(5));
    auto station = admit();
    station->loginUser(QStringLiteral("ann"), password());
    ASSERT_TRUE(station->nextOf(smSessionSales));

    // The second hour begun costs from the credit; the tick after the clock moved stores it in
    // the session's row and in the account.
    clock.advanceMinutes(61);
    tick(*station);
    const CommitProbe probe(db(), *clientOf(*station).Connection()->socket());
    tick(*station);
    EXPECT_EQ(probe.commits, 1);
    EXPECT_FALSE(probe.answeredBeforeCommit);
    EXPECT_EQ(userCredit(userId), money(3));
    EXPECT_EQ(value("SELECT LastCredit FROM Sessions WHERE AccountID = ?", userId), raw(money(3)));
}

TEST_F(ServerFixture, TheStationsTicksAreOneTransactionAndEveryStationHearsOfItAfterTheCommit)
{
    const int ann = addUser(QStringLiteral("ann"), money(5));
    const int bob = addUser(QStringLiteral("bob"), money(5));
    auto first = admit();
    auto second = admit();
    first->loginUser(QStringLiteral("ann"), password());
    ASSERT_TRUE(first->nextOf(smSessionSales));
    second->loginUser(QStringLiteral("bob"), password());
    ASSERT_TRUE(second->nextOf(smSessionSales));

    // Both sessions begin their second hour: the tick after the clock moved takes from both
    // accounts.
    clock.advanceMinutes(61);
    tick(*first);
    ASSERT_TRUE(second->nextOf(smTick));
    const CommitProbe firstProbe(db(), *clientOf(*first).Connection()->socket());
    server.Tick();
    EXPECT_EQ(firstProbe.commits, 1);
    EXPECT_FALSE(firstProbe.answeredBeforeCommit);
    ASSERT_TRUE(first->nextOf(smTick));
    ASSERT_TRUE(second->nextOf(smTick));
    EXPECT_EQ(userCredit(ann), money(3));
    EXPECT_EQ(userCredit(bob), money(3));
}

} // namespace
