// A database that stops taking writes while the server runs (as a file made read-only or a full
// disk does): a step whose writes cannot be stored leaves every session, account and station as the
// database holds them, the station is answered with a failure where it waits for one, and the
// server serves on and stores again once the database takes writes.

#include "billing/sessions/TSession.h"
#include "link/StationMessages.h"
#include "ServerFixture.h"

#include <functional>
#include <optional>
#include <ostream>

namespace {

using enum TStationMessageType;
using enum TLoginResult;

class UnwritableDatabase : public ServerFixture
{
public:
    void setWritable(bool writable) { sql(writable ? "PRAGMA query_only = 0" : "PRAGMA query_only = 1"); }

    // What the station was sent in answer to the request: the messages before the answer to an
    // account query sent after it (a station's messages are handled in order).
    QList<QByteArray> answersTo(TestStation &station, const QByteArray &request)
    {
        station.send(request);
        TAccountInfoRec probe{};
        probe.UserName = QStringLiteral("probe");
        probe.Password = password();
        station.send(StationMessages::accountInfo(probe));
        QList<QByteArray> answers;
        while (const std::optional<QByteArray> message = station.next()) {
            if (TypeOf(*message) == T(smAccountInfo) && StationMessages::readAccountInfo(*message)->UserName.text() == u"probe")
                return answers;
            answers.append(*message);
        }
        ADD_FAILURE() << "the account query was not answered";
        return answers;
    }

    // The station's session in memory is the one its Sessions row holds, or there are neither.
    void expectSessionAsStored(TestStation &station)
    {
        const TSession *session = clientOf(station).Session();
        const int stationId = clientOf(station).Item().Id();
        const qint64 rows = value("SELECT COUNT(*) FROM Sessions WHERE ClientID = ?", stationId);
        ASSERT_EQ(session != nullptr, rows == 1);
        if (!session)
            return;
        EXPECT_EQ(raw(session->Item().StartCredit()), value("SELECT StartCredit FROM Sessions WHERE ClientID = ?", stationId));
        EXPECT_EQ(raw(session->Item().LastCredit()), value("SELECT LastCredit FROM Sessions WHERE ClientID = ?", stationId));
        EXPECT_EQ(session->OpenSalesTotal(), Currency::fromRaw(value("SELECT COALESCE(SUM(Amount), 0) FROM DebitSales")));
    }

    qint64 receipts() { return value("SELECT COUNT(*) FROM Receipts"); }
};

struct UnstoredCase
{
    const char *name;
    // Run while the database takes writes.
    std::function<void(UnwritableDatabase &, TestStation &)> before;
    std::function<QByteArray()> request;
    // The answer to the request when it cannot be stored; nothing when the protocol has none.
    std::optional<TLoginResult> refusal;
    // Among the answers once it can.
    TStationMessageType stored;
};

void PrintTo(const UnstoredCase &step, std::ostream *out)
{
    *out << step.name;
}

QByteArray CashIntoAccount()
{
    TAccountCashRec cash{};
    cash.Amount = Currency::fromDouble(1);
    cash.UserName = QStringLiteral("ann");
    return StationMessages::accountCashCredit(cash);
}

void StartPrepaid(UnwritableDatabase &test, TestStation &station)
{
    station.send(StationMessages::prepaidStart(money(2)));
    ASSERT_TRUE(station.nextOf(smCreditBooked));
    test.clock.advanceMinutes(5);
}

TSaleRec Sale(TPayType payType)
{
    TSaleRec sale = SaleRecord(TWareType::wtPrint, -1, QStringLiteral("Print"), 1, Currency(), Currency::fromDouble(0.5));
    sale.PayType = payType;
    sale.PayAmount = sale.Amount;
    return sale;
}

const UnstoredCase Cases[] = {
    {"cash paid into an account", nullptr, CashIntoAccount, lrNoDatabase, smCreditBooked},
    {"prepaid time bought with cash", nullptr, [] { return StationMessages::prepaidStart(Currency::fromDouble(2)); }, lrNoDatabase,
     smCreditBooked},
    {"a user login",
     nullptr,
     [] {
         TLoginRec login{};
         login.UserName = QStringLiteral("ann");
         login.Password = UnwritableDatabase::password();
         return StationMessages::userLogin(login);
     },
     lrNoDatabase, smSessionStatus},
    {"cash paid into a prepaid session", StartPrepaid, [] { return StationMessages::cashCredit(Currency::fromDouble(1)); }, lrNoDatabase,
     smCreditBooked},
    {"an open item sold into a prepaid session", StartPrepaid, [] { return StationMessages::sale(Sale(TPayType::ptDebit)); }, std::nullopt,
     smSessionStatus},
    {"the logout that bills a prepaid session", StartPrepaid, StationMessages::logoutRequest, std::nullopt, smSession},
};

class UnstoredStep : public UnwritableDatabase, public ::testing::WithParamInterface<UnstoredCase>
{
};

TEST_P(UnstoredStep, LeavesMemoryAsStoredAnswersAFailureAndIsStoredOnceTheDatabaseTakesWrites)
{
    const UnstoredCase &step = GetParam();
    const int userId = addUser(QStringLiteral("ann"), money(5));
    addUser(QStringLiteral("probe"), money(1));
    auto station = admit();
    if (step.before) {
        ASSERT_NO_FATAL_FAILURE(step.before(*this, *station));
    }
    const qint64 receiptsBefore = receipts();
    const qint64 sessionRowsBefore = value("SELECT COUNT(*) FROM Sessions");

    setWritable(false);
    // Whoever watches the server hears of no session the step started or ended, nor of one that
    // its undoing rebuilt: for them the step never happened.
    int sessionEvents = 0;
    const QMetaObject::Connection started = QObject::connect(&server, &TServer::newSession, [&] { ++sessionEvents; });
    const QMetaObject::Connection ended = QObject::connect(&server, &TServer::sessionEnd, [&] { ++sessionEvents; });
    const QList<QByteArray> refused = answersTo(*station, step.request());
    QObject::disconnect(started);
    QObject::disconnect(ended);
    EXPECT_EQ(sessionEvents, 0);
    EXPECT_EQ(refused, step.refusal ? QList<QByteArray>{ServerMessages::result(*step.refusal)} : QList<QByteArray>{});
    EXPECT_EQ(receipts(), receiptsBefore);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Sessions"), sessionRowsBefore);
    EXPECT_EQ(userCredit(userId), money(5));
    ASSERT_NO_FATAL_FAILURE(expectSessionAsStored(*station));
    EXPECT_EQ(clientOf(*station).CashSales().Items().Count(), 0);
    EXPECT_EQ(clientOf(*station).AccountSales().Items().Count(), 0);

    setWritable(true);
    QList<quint8> types;
    for (const QByteArray &answer : answersTo(*station, step.request()))
        types.append(TypeOf(answer));
    EXPECT_TRUE(types.contains(T(step.stored))) << ::testing::PrintToString(types);
    EXPECT_FALSE(types.contains(T(smResult))) << ::testing::PrintToString(types);
    ASSERT_NO_FATAL_FAILURE(expectSessionAsStored(*station));
}

INSTANTIATE_TEST_SUITE_P(Steps, UnstoredStep, ::testing::ValuesIn(Cases), [](const auto &info) {
    std::string name;
    for (const char *c = info.param.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    }
    return name;
});

TEST_F(UnwritableDatabase, AnUnstoredTickLeavesTheSessionAndItsAccountAsStoredAndTheNextStoredTickChargesTheTimeOnce)
{
    // 1.00 per hour begun.
    const int userId = addUser(QStringLiteral("ann"), money(5));
    auto station = admit();
    station->loginUser(QStringLiteral("ann"), password());
    ASSERT_TRUE(station->nextOf(smSessionSales));

    // Two hours have begun while nothing can be stored: the ticks are not, and the station hears
    // nothing of them.
    clock.advanceMinutes(61);
    setWritable(false);
    server.Tick();
    server.Tick();
    const TSession &session = *clientOf(*station).Session();
    EXPECT_EQ(session.Item().LastCredit(), money(5));
    EXPECT_EQ(session.Item().StartCredit(), money(5));
    EXPECT_EQ(value("SELECT LastCredit FROM Sessions WHERE AccountID = ?", userId), raw(money(5)));
    EXPECT_EQ(userCredit(userId), money(5));

    // The credit follows the clock of the tick before, as it always does.
    setWritable(true);
    EXPECT_EQ(tick(*station).last(), T(smTick));
    EXPECT_EQ(tick(*station).last(), T(smTick));
    EXPECT_EQ(clientOf(*station).Session()->Item().LastCredit(), money(3));
    EXPECT_EQ(value("SELECT LastCredit FROM Sessions WHERE AccountID = ?", userId), raw(money(3)));
    EXPECT_EQ(userCredit(userId), money(3));
}

} // namespace
