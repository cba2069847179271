// What the server tells of the money stations book, of the requests it refuses and of sessions that
// start and end: the operator's log and the console's windows follow these events.

#include "billing/sessions/TSession.h"
#include "data/WriteBatch.h"
#include "link/StationMessages.h"
#include "ServerFixture.h"

#include <sqlite3.h>

#include <functional>
#include <ostream>

// Googletest calls this overload when a comparison of a Booking, or of the std::optional that book
// returns, fails, so the message shows every compared field, with the enums as integers and the
// amount as its raw value.
void PrintTo(const Booking &booking, std::ostream *out)
{
    *out << "{kind " << int(booking.Kind) << ", account \"" << booking.AccountName.toStdString() << "\", ware \""
         << booking.WareName.toStdString() << "\", code \"" << booking.SourceCode.toStdString() << "\", amount "
         << booking.Amount.raw() << ", pay type " << int(booking.PayType) << "}";
}

namespace {

using enum TStationMessageType;
using enum TLoginResult;

// Remembers what the server tells.
class BookingEvents : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // Both lists grow together on each emission, so the same index in bookings and bookedAt
        // describes one event; the server is the connection's context, so the handler stays
        // connected for the whole test.
        QObject::connect(&server, &TServer::newBooking, &server, [this](TClient *client, const Booking &booking) {
            bookings.append(booking);
            bookedAt.append(client);
        });
    }

    // Sends the request and waits until the server told of one more booking.
    std::optional<Booking> book(TestStation &station, const QByteArray &request)
    {
        // Counting before the send keeps an event from an earlier request from being taken as this
        // one's.
        const qsizetype before = bookings.size();
        station.send(request);
        // qWaitFor runs the event loop until a new booking arrives or the timeout passes; a
        // timeout yields nullopt, so the caller's comparison fails and prints instead of reading
        // past the list.
        if (!QTest::qWaitFor([&] { return bookings.size() > before; }, TestStation::TimeoutMs))
            return std::nullopt;
        // The event must name the server's client for this station, not only carry the right
        // money.
        EXPECT_EQ(bookedAt.last(), &clientOf(station));
        return bookings.last();
    }

    // A one-piece sale of a named ware with no ware row (WareID -1), whose pay amount equals its
    // price.
    static TSaleRec saleOf(const QString &name, Currency amount, TPayType payType)
    {
        TSaleRec sale{};
        sale.WareName = name;
        sale.WareType = TWareType::wtAnother;
        sale.PayType = payType;
        sale.WareID = -1;
        sale.Quantity = 1;
        sale.Amount = amount;
        sale.PayAmount = amount;
        return sale;
    }
    // The builders below fill only the fields their request needs and leave the rest
    // value-initialised.
    static QByteArray topUp(const QString &userName, Currency amount)
    {
        TAccountCashRec cash{};
        cash.Amount = amount;
        cash.UserName = userName;
        return StationMessages::accountCashCredit(cash);
    }
    static QByteArray transfer(const QString &code, const QString &userName)
    {
        TCreditTransferRec transfer{};
        transfer.Code = code;
        transfer.UserName = userName;
        return StationMessages::creditTransfer(transfer);
    }
    static QByteArray createAccount(const QString &userName)
    {
        TAccountDataRec account{};
        account.UserName = userName;
        // Every account in these tests uses the fixture's password, so a created account can be
        // logged into like the seeded ones.
        account.Password = password();
        return StationMessages::accountCreate(account);
    }
    static QByteArray codeCredit(const QString &code)
    {
        TCodeRec record{};
        record.Code = code;
        return StationMessages::codeCredit(record);
    }

    // Parallel to bookedAt: appended in the same handler, in the same order.
    QList<Booking> bookings;
    QList<TClient *> bookedAt;
};

// The station is borrowed from a unique_ptr the test body owns; expected is compared whole, so any
// field left out must stay at its default in the event too.
struct BookingCase
{
    const char *name;
    TestStation *station;
    QByteArray request;
    Booking expected;
};

TEST_F(BookingEvents, EveryKindOfBookingIsToldWithItsAccountAndAmount)
{
    // Ann's account is booked on from a station without a session, Bob and Dave are logged in.
    addUser(QStringLiteral("ann"), money(10));
    addUser(QStringLiteral("bob"), money(10));
    addUser(QStringLiteral("dave"), money(10));
    addCode(QStringLiteral("A1B2C3"), money(4));
    addCode(QStringLiteral("B2C3D4"), money(2));
    // A flat rate costing 3 for two hours; the booking it causes names its ware "Flat: 02:00:00
    // h".
    const QString flatId = addFlatRate(money(3), 2);
    // Four stations, one per way of paying: the desk never starts a session, the prepaid one
    // starts it by request, user logs Bob in, and flat logs Dave in on the flat rate in the cases
    // below.
    auto desk = admit(QStringLiteral("PC-01"));
    auto prepaid = admit(QStringLiteral("PC-02"));
    auto user = admit(QStringLiteral("PC-03"));
    auto flat = admit(QStringLiteral("PC-04"));
    user->loginUser(QStringLiteral("bob"), password());
    ASSERT_TRUE(user->nextOf(smSessionSales));
    TUserFlatLoginRec flatLogin{};
    flatLogin.UserName = QStringLiteral("dave");
    flatLogin.Password = password();
    flatLogin.FlatId = flatId;

    using enum BookingKind;
    using enum TPayType;
    // The order matters: the prepaid cases need the prepaid start before them, and bookings on
    // that station name no account, so AccountName stays empty in their expectations.
    const BookingCase cases[] = {
        {"an account created", desk.get(), createAccount(QStringLiteral("carl")), {.Kind = AccountCreation, .AccountName = QStringLiteral("carl")}},
        {"cash paid into an account", desk.get(), topUp(QStringLiteral("ann"), money(2.5)),
         {.Kind = CashTopUp, .AccountName = QStringLiteral("ann"), .Amount = money(2.5), .PayType = ptMachineCash}},
        {"a code's credit moved to an account", desk.get(), transfer(QStringLiteral("A1B2C3"), QStringLiteral("ann")),
         {.Kind = CreditTransfer, .AccountName = QStringLiteral("ann"), .SourceCode = QStringLiteral("A1B2C3"), .Amount = money(4), .PayType = ptCode}},
        {"a sale without a session", desk.get(), StationMessages::sale(saleOf(QStringLiteral("Headphones"), money(3), ptMachineCash)),
         {.Kind = Sale, .WareName = QStringLiteral("Headphones"), .Amount = money(3), .PayType = ptMachineCash}},
        {"prepaid time bought with cash", prepaid.get(), StationMessages::prepaidStart(money(2)),
         {.Kind = PrepaidStart, .Amount = money(2), .PayType = ptMachineCash}},
        {"cash paid into the prepaid session", prepaid.get(), StationMessages::cashCredit(money(1)),
         {.Kind = CashTopUp, .Amount = money(1), .PayType = ptMachineCash}},
        {"a sale into the prepaid session", prepaid.get(), StationMessages::sale(saleOf(QStringLiteral("Print"), money(0.2), ptDebit)),
         {.Kind = Sale, .WareName = QStringLiteral("Print"), .Amount = money(0.2), .PayType = ptDebit}},
        {"a sale from a user's credit", user.get(), StationMessages::sale(saleOf(QStringLiteral("Coffee"), money(1.2), ptCredit)),
         {.Kind = Sale, .AccountName = QStringLiteral("bob"), .WareName = QStringLiteral("Coffee"), .Amount = money(1.2), .PayType = ptCredit}},
        {"a code's credit moved into a user's session", user.get(), codeCredit(QStringLiteral("B2C3D4")),
         {.Kind = CreditTransfer, .AccountName = QStringLiteral("bob"), .SourceCode = QStringLiteral("B2C3D4"), .Amount = money(2), .PayType = ptCode}},
        {"cash paid into a user's session", user.get(), StationMessages::cashCredit(money(5)),
         {.Kind = CashTopUp, .AccountName = QStringLiteral("bob"), .Amount = money(5), .PayType = ptMachineCash}},
        {"a flat rate booked at login", flat.get(), StationMessages::userFlatLogin(flatLogin),
         {.Kind = Sale, .AccountName = QStringLiteral("dave"), .WareName = QStringLiteral("Flat: 02:00:00 h"), .Amount = money(3), .PayType = ptCredit}},
    };
    for (const BookingCase &booking : cases) {
        SCOPED_TRACE(booking.name);
        // A timed-out request compares nullopt against the expected booking, which fails with both
        // printed.
        EXPECT_EQ(book(*booking.station, booking.request), booking.expected);
    }

    // A ticket: the code it sold is the account the money went to.
    sql("UPDATE Setting SET AllowTicketStations = 1, TicketStationPassword = 'pin'");
    // The ticket settings only take effect once the server reloads them.
    server.RefreshSettings();
    TestStation kiosk(NewGuidText());
    ASSERT_TRUE(kiosk.connectTo(server.ListeningPort()));
    // The hello name carries the ticket password after the section-sign marker; a matching
    // password is what admits the kiosk.
    kiosk.hello(QStringLiteral("Kiosk\u00a7(pwd)pin"), 1);
    ASSERT_TRUE(kiosk.nextOf(smConfiguration));
    // The ticket's code is only known from the smTicket answer, so the expected booking is built
    // after reading it.
    const std::optional<Booking> ticket = book(kiosk, StationMessages::sellTicket(money(3)));
    const std::optional<TTicketRec> code = StationMessages::readTicket(*kiosk.nextOf(smTicket));
    ASSERT_TRUE(code);
    EXPECT_EQ(ticket, (Booking{.Kind = TicketSale, .AccountName = code->Code.text(), .Amount = money(3), .PayType = ptMachineCash}));

    // Every booking was told once, and a sale refused as malformed not at all: a request after
    // them all finds no more.
    desk->send(StationMessages::sale(saleOf(QStringLiteral("Refund"), money(-5), ptMachineCash)));
    // Stations are answered in order, so when the configuration arrives the refused negative sale
    // has been handled, with or without an event.
    desk->send(StationMessages::configurationRequest());
    ASSERT_TRUE(desk->nextOf(smConfiguration));
    // The cases plus the ticket; the refused sale adds nothing.
    EXPECT_EQ(bookings.size(), qsizetype(std::size(cases)) + 1);
}

TEST_F(BookingEvents, ABookingWhoseCommitFailedIsNotTold)
{
    const int ann = addUser(QStringLiteral("ann"), money(1));
    auto station = admit();
    // The commit of the top-up's step is turned into a rollback.
    sqlite3_commit_hook(db().getHandle(), [](void *) { return 1; }, nullptr);
    station->send(topUp(QStringLiteral("ann"), money(2)));
    // Its answer comes after the top-up was handled, so the failing hook is removed only after the
    // rolled-back commit.
    station->send(StationMessages::configurationRequest());
    ASSERT_TRUE(station->nextOf(smConfiguration));
    sqlite3_commit_hook(db().getHandle(), nullptr, nullptr);
    EXPECT_TRUE(bookings.isEmpty());
    // The credit is still the 1 it was created with: the rollback undid the top-up's writes.
    EXPECT_EQ(userCredit(ann), money(1));

    // Once the disk takes the writes, the same booking is told.
    EXPECT_EQ(book(*station, topUp(QStringLiteral("ann"), money(2))),
              (Booking{.Kind = BookingKind::CashTopUp, .AccountName = QStringLiteral("ann"), .Amount = money(2), .PayType = TPayType::ptMachineCash}));
}

TEST_F(BookingEvents, ARefusalNamesTheUserOrCodeTriedAndNeverThePassword)
{
    addUser(QStringLiteral("ann"), money(5));
    auto station = admit();
    struct Refused
    {
        TLoginResult code;
        QString triedName;
    };
    // Filled by the handler below; cleared before each case.
    QList<Refused> refusals;
    QObject::connect(&server, &TServer::requestRefused, &server,
                     [&](TClient *, TLoginResult code, const QString &triedName) { refusals.append({code, triedName}); });
    // Both names tried with the wrong password; the event must carry the name and no password.
    TLoginRec employee{};
    employee.UserName = QStringLiteral("Administrator");
    employee.Password = QStringLiteral("guess");
    const struct
    {
        const char *name;
        QByteArray request;
        TLoginResult code;
        QString triedName;
    } cases[] = {
        {"a user login with a wrong password", StationMessages::userLogin([] {
             TLoginRec login{};
             login.UserName = QStringLiteral("ann");
             login.Password = QStringLiteral("guess");
             return login;
         }()),
         lrWrongPassword, QStringLiteral("ann")},
        {"an employee login with a wrong password", StationMessages::employeeLogin(employee), lrWrongPassword, QStringLiteral("Administrator")},
        {"an unknown code", StationMessages::codeLogin([] {
             TCodeRec code{};
             code.Code = QStringLiteral("NOPE42");
             return code;
         }()),
         lrUnknownCode, QStringLiteral("NOPE42")},
        {"cash for an unknown account", topUp(QStringLiteral("nobody"), money(1)), lrUnknownUser, QStringLiteral("nobody")},
        {"a transfer from an unknown code", transfer(QStringLiteral("ZZZ999"), QStringLiteral("ann")), lrUnknownCode, QStringLiteral("ZZZ999")},
        {"an account whose name is taken", createAccount(QStringLiteral("ann")), lrAccountCreateFailed, QStringLiteral("ann")},
        {"prepaid time worth less than a minute", StationMessages::prepaidStart(money(0.01)), lrCreditBelowMinPrice, QString()},
    };
    for (const auto &request : cases) {
        SCOPED_TRACE(request.name);
        // Clearing per case lets each one require exactly one refusal of its own.
        refusals.clear();
        station->send(request.request);
        // Refusals answer with smResult; waiting for it ensures the event was already emitted.
        ASSERT_TRUE(station->nextOf(smResult));
        ASSERT_EQ(refusals.size(), 1);
        EXPECT_EQ(refusals[0].code, request.code);
        EXPECT_EQ(refusals[0].triedName, request.triedName);
    }
}

TEST_F(BookingEvents, ASessionsEndTellsItsLengthAndCostAndARestoredSessionSaysSo)
{
    addUser(QStringLiteral("ann"), money(5));
    auto station = admit();
    QList<bool> started;
    QList<SessionSummary> ended;
    // Restored() is read at emission, while the session is the client's current one.
    QObject::connect(&server, &TServer::newSession, &server, [&](TClient *client) { started.append(client->Session()->Restored()); });
    QObject::connect(&server, &TServer::sessionEnd, &server, [&](TClient *, const SessionSummary &summary) { ended.append(summary); });

    station->loginUser(QStringLiteral("ann"), password());
    ASSERT_TRUE(station->nextOf(smSessionSales));
    // Restoring emits newSession a second time, now for a session marked restored.
    clientOf(*station).RestoreSession();
    EXPECT_EQ(started, (QList<bool>{false, true}));

    // Into its second hour begun at 1.00 each, then logged out: billed from the credit at once.
    clock.advanceSeconds(65 * 60 + 10);
    // The tick lets the server take the elapsed time into the session before the logout.
    tick(*station);
    station->send(StationMessages::logoutRequest());
    ASSERT_TRUE(station->nextOf(smSession));
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0].SessionType, TSessionType::stUser);
    EXPECT_EQ(ended[0].AccountName, QStringLiteral("ann"));
    // The length is the exact elapsed time, not rounded to hours like the cost.
    EXPECT_EQ(ended[0].Seconds, 65 * 60 + 10);
    EXPECT_EQ(ended[0].Cost, money(2));
}

TEST_F(BookingEvents, ASaleThatLowersTheStockToItsWarningLevelIsToldWithItsSoundWhereSwitchedOn)
{
    struct Case
    {
        bool sounds;
        bool lowInventorySound;
        bool played;
    };
    // The sound plays only with both switches on; the event is told in all three cases.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case &c : cases) {
        sql("UPDATE Setting SET WarningEnabled = ?, LowInventoryWarningEnabled = ?, LowInventoryWarningFile = 'Low.wav'", c.sounds,
            c.lowInventorySound);
        server.RefreshSettings();
        // A fresh product per case, 4 in stock with its warning at 2: three sales take it to 3, 2
        // and 1.
        sql("INSERT INTO Products (ProdName, Quantity, WarningQuantity) VALUES ('Crisps', 4, 2)");
        const int prodId = int(db().getLastInsertRowid());
        // Cleared per case, so each checks only its own sound.
        sounds.played.clear();
        QList<TProductRec> told;
        const QMetaObject::Connection listening =
            QObject::connect(&server, &TServer::lowProductInventory, &server, [&](const TProductRec &product) { told.append(product); });
        for (int sale = 0; sale < 3; ++sale) {
            TSaleItem line;
            line.setWareType(TWareType::wtProduct);
            line.setWareID(prodId);
            line.setWareName(QStringLiteral("Crisps"));
            line.setQuantity(1);
            line.setAmount(money(1.5));
            // Each sale is its own write step, ended before the next sale.
            const WriteBatch step(&dataSet);
            dataSet.AddTransaction(line);
        }
        // told is local to this case; disconnecting keeps later cases from writing to it.
        QObject::disconnect(listening);
        // Only the sale reaching 2 tells; the sale down to 1, below the level, does not tell
        // again.
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(int(told[0].ProdID), prodId);
        EXPECT_EQ(int(told[0].Quantity), 2);
        EXPECT_EQ(sounds.played, c.played ? QStringList{QStringLiteral("Low.wav")} : QStringList{});
    }
}

} // namespace
