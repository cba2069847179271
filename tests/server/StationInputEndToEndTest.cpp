// The real quillon-server and what a station may have booked: sales, print jobs, orders and money
// the rules refuse book nothing and a refused request of money is answered; what they accept is
// booked at the product's stored price and at the currency's decimals.

#include "base/TextUtils.h"
#include "data/DataDirectory.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "ServerDatabase.h"
#include "ServerProcess.h"
#include "TestStation.h"

#include "common/Money.h"
#include "common/QtPrinters.h"

#include <QTemporaryDir>


#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using enum TStationMessageType;
using enum TWareType;
using enum TPayType;

// Cola's stored price. Orders and product sales are booked at this price, whatever price the
// station sends.
const Currency ColaPrice = money(1.20);
// One raw unit more than the largest transaction allowed, so this is the smallest amount that
// exceeds the limit.
const Currency BeyondAnyTransaction = Currency::fromUnits(Currency::LargestTransactionUnits) + Currency::fromRaw(1);

// The session a case runs in.
enum class Kind { None, PayLater, User, Prepaid };

// Amount and PayAmount are both set to the amount. The default WareID of -1 is kept for sales that
// name no product.
TSaleRec sale(TWareType ware, TPayType pay, Currency amount, int quantity = 1, int wareId = -1)
{
    TSaleRec sale{};
    sale.WareName = QStringLiteral("Bonus");
    sale.WareType = ware;
    sale.PayType = pay;
    sale.WareID = wareId;
    sale.Quantity = quantity;
    sale.Amount = amount;
    sale.PayAmount = amount;
    return sale;
}

// "ID:QUANTITY:PRICE[:VAT[:NAME]]" as a station sends it, one line.
QByteArray order(int prodId, int quantity, Currency price, const QString &name = QStringLiteral("Gift"))
{
    TOrderRec line{};
    line.ProdID = prodId;
    line.Quantity = quantity;
    line.Price = price;
    line.ProdName = name;
    // The order holds exactly one line, passed as a one-element span.
    return StationMessages::order(std::span<const TOrderRec>(&line, 1));
}

// The record carries no password, because a cash top-up books to a user without one.
QByteArray cashForCarl(Currency amount)
{
    TAccountCashRec cash{};
    cash.Amount = amount;
    cash.UserName = QStringLiteral("carl");
    return StationMessages::accountCashCredit(cash);
}

// What the books hold of the money stations can move.
struct Books
{
    qint64 receipts = 0;
    qint64 transactions = 0;
    qint64 debitSales = 0;
    qint64 orders = 0;
    // carlsCredit and sessionCredit hold raw currency values, not counts.
    qint64 carlsCredit = 0;
    qint64 sessionCredit = 0;
    // The defaulted equality lets EXPECT_EQ compare whole snapshots, and PrintTo makes a mismatch
    // readable.
    bool operator==(const Books &) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, because it sits in the same
// namespace as Books.
void PrintTo(const Books &books, std::ostream *out)
{
    *out << "receipts " << books.receipts << ", transactions " << books.transactions << ", debit sales " << books.debitSales
         << ", orders " << books.orders << ", carl's credit " << books.carlsCredit << ", sessions' credit " << books.sessionCredit;
}

// A server on a fresh directory with the product "Cola" at 1.20 and the account "carl" with 10.00;
// a station for every kind of session, started when a case first needs it.
class StationInputEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DataDirectory(directory.path()).prepare(QStringLiteral("admin"), QLocale::c()).ok());
        {
            // The database is closed at the end of this block, before the server starts.
            ServerDatabase database(directory.path(), SQLite::OPEN_READWRITE);
            database.sql("INSERT INTO Products (ProdName, Price, TaxID, Quantity, Show) VALUES ('Cola', ?, 1, 50, 1)", ColaPrice);
            colaId = int(database.db().getLastInsertRowid());
        }
        ASSERT_TRUE(server.start()) << server.log().toStdString();

        // SetUp uses the station without a session as a desk. It creates carl with password "pw3"
        // and tops his account up with 10.
        TestStation &desk = station(Kind::None);
        TAccountDataRec account{};
        account.UserName = QStringLiteral("carl");
        account.Password = QStringLiteral("pw3");
        desk.send(StationMessages::accountCreate(account));
        ASSERT_EQ(desk.nextOf(smAccountCreate), ServerMessages::accountCreated());
        desk.send(cashForCarl(money(10)));
        ASSERT_EQ(desk.nextOf(smCreditBooked), CreditBooked(ptMachineCash, money(10)));
    }
    // Every test ends with a clean stop. An exit code other than 0 fails the test and prints the
    // server log.
    void TearDown() override { EXPECT_EQ(server.stop(), 0) << server.log().toStdString(); }

    // Each kind of station is made the first time it is needed and reused after that. Its hello
    // name is "PC-" followed by the kind's number. Kind::None returns with no session; every other
    // kind waits for the session's sales message.
    TestStation &station(Kind kind)
    {
        std::unique_ptr<TestStation> &station = stations[kind];
        if (station)
            return *station;
        station = std::make_unique<TestStation>(NewGuidText());
        EXPECT_TRUE(station->connectTo(server.port()));
        station->hello(QStringLiteral("PC-%1").arg(int(kind)));
        EXPECT_TRUE(station->nextOf(smConfiguration));
        switch (kind) {
        case Kind::None:
            return *station;
        case Kind::PayLater:
            station->send(StationMessages::postpaidStart());
            break;
        case Kind::User:
            // Carl's 10 in credit lets his login start a user session.
            station->loginUser(QStringLiteral("carl"), QStringLiteral("pw3"));
            break;
        case Kind::Prepaid:
            station->send(StationMessages::prepaidStart(money(5)));
            break;
        }
        EXPECT_TRUE(station->nextOf(smSessionSales));
        return *station;
    }

    // Once this is answered, everything the station sent before it has been handled and stored.
    // In a session, its start credit and open items as the session holds them; "none" without.
    std::optional<QString> answerAfter(Kind kind)
    {
        TestStation &at = station(kind);
        if (kind == Kind::None) {
            at.send(StationMessages::configurationRequest());
            return at.nextOf(smConfiguration) ? std::optional(u"none"_s) : std::nullopt;
        }
        at.send(StationMessages::sessionInfoRequest());
        const std::optional<QByteArray> answer = at.nextOf(smSessionInfo);
        const std::optional<TSessionInfoRec> info = answer ? StationMessages::readSessionInfo(*answer) : std::nullopt;
        if (!info)
            return std::nullopt;
        return u"start credit %1, open items %2"_s.arg(info->StartCredit.get().raw()).arg(info->SalesTotal.get().raw());
    }

    Books books()
    {
        // A new connection is opened for each snapshot, so it reads what the server has written to
        // the file so far.
        ServerDatabase database(directory.path());
        return {database.value("SELECT COUNT(*) FROM Receipts"),
                database.value("SELECT COUNT(*) FROM Transactions"),
                database.value("SELECT COUNT(*) FROM DebitSales"),
                database.value("SELECT COUNT(*) FROM Orders"),
                database.value("SELECT Credit FROM UserAccounts WHERE UserID = (SELECT MAX(UserID) FROM UserAccounts)"),
                database.value("SELECT COALESCE(SUM(StartCredit), 0) FROM Sessions")};
    }
    QStringList rows(const char *sql) { return ServerDatabase(directory.path()).rows(sql); }

    QTemporaryDir directory;
    int colaId = 0;
    // Members are built in order of declaration, so the directory exists before the server gets
    // its path. They are destroyed in reverse, so the stations go first and the directory last.
    ServerProcess server{directory.path()};
    std::map<Kind, std::unique_ptr<TestStation>> stations;
};

TEST_F(StationInputEndToEnd, WhatAStationMayNotHaveBookedBooksNothingAndMoneyRequestsAreAnswered)
{
    const QByteArray refusedAmount = ServerMessages::result(TLoginResult::lrCreditBelowMinPrice);
    struct Case
    {
        const char *name;
        Kind kind;
        QByteArray request;
        // The answer before the barrier's; empty for none.
        QByteArray answer;
    };
    // The cases share their stations, so the state builds up from case to case. That is why each
    // case compares its own before and after, not fixed values.
    const Case cases[] = {
        {"a negative sale paid by credit", Kind::User, StationMessages::sale(sale(wtPrint, ptCredit, money(-50))), {}},
        {"a negative sale paid in cash", Kind::User, StationMessages::sale(sale(wtPrint, ptCash, money(-50))), {}},
        {"a negative sale left to the bill", Kind::User, StationMessages::sale(sale(wtPrint, ptDebit, money(-50))), {}},
        {"credit sold by the station", Kind::User, StationMessages::sale(sale(wtCredit, ptDebit, money(50))), {}},
        {"a print job of fewer than no pages", Kind::User, StationMessages::sale(sale(wtPrint, ptDebit, money(3), -3)), {}},
        {"an absurd print job", Kind::User, StationMessages::sale(sale(wtPrint, ptDebit, BeyondAnyTransaction)), {}},
        {"a negative print job", Kind::PayLater, StationMessages::sale(sale(wtPrint, ptDebit, money(-20))), {}},
        {"a negative sale paid in cash", Kind::PayLater, StationMessages::sale(sale(wtAnother, ptCash, money(-20))), {}},
        {"a sale paid by credit there is not", Kind::PayLater, StationMessages::sale(sale(wtPrint, ptCredit, money(20))), {}},
        {"a product below its price", Kind::PayLater, StationMessages::sale(sale(wtProduct, ptDebit, money(0.03), 3, colaId)), {}},
        {"a product that is not stored", Kind::PayLater, StationMessages::sale(sale(wtProduct, ptDebit, money(1), 1, colaId + 1)), {}},
        {"a negative sale without a session", Kind::None, StationMessages::sale(sale(wtPrint, ptMachineCash, money(-5))), {}},
        {"a sale paid in cash without a session", Kind::None, StationMessages::sale(sale(wtPrint, ptCash, money(5))), {}},
        {"a sale left to a bill without a session", Kind::None, StationMessages::sale(sale(wtPrint, ptDebit, money(5))), {}},
        {"an order of nothing", Kind::PayLater, order(1, 0, money(2.50)), {}},
        {"an order of fewer than nothing", Kind::PayLater, order(99, -3, money(1), QStringLiteral("Beer")), {}},
        {"an order at a negative price", Kind::PayLater, order(5, 1, money(-9.99)), {}},
        {"a prepaid start of nothing", Kind::None, StationMessages::prepaidStart(Currency()), refusedAmount},
        {"a negative prepaid start", Kind::None, StationMessages::prepaidStart(money(-1)), refusedAmount},
        {"an absurd prepaid start", Kind::None, StationMessages::prepaidStart(BeyondAnyTransaction), refusedAmount},
        {"a negative cash top-up of an account", Kind::None, cashForCarl(money(-1)), refusedAmount},
        {"a negative top-up of a session", Kind::Prepaid, StationMessages::cashCredit(money(-1)), refusedAmount},
        {"a top-up of a session below the cent", Kind::Prepaid, StationMessages::cashCredit(money(0.004)), refusedAmount},
    };
    for (const Case &c : cases) {
        TestStation &at = station(c.kind);
        // The barrier runs before the snapshot, so earlier cases have been fully stored before the
        // "before" values are read.
        const std::optional<QString> sessionBefore = answerAfter(c.kind);
        const Books before = books();
        at.send(c.request);
        if (!c.answer.isEmpty()) {
            // Answers come in the order of the requests, so a refusal answer is read before the
            // barrier's own.
            EXPECT_EQ(at.next(), c.answer) << c.name;
        }
        const std::optional<QString> sessionAfter = answerAfter(c.kind);
        // If a station stops answering, the cases after it could not be trusted, so the whole test
        // stops here.
        ASSERT_TRUE(sessionAfter) << c.name << ": the station's requests were not answered in turn";
        EXPECT_EQ(books(), before) << c.name;
        // A refused request leaves the session's start credit and its open items unchanged.
        EXPECT_EQ(sessionAfter, sessionBefore) << c.name;
    }
    // Each refusal is logged with the station, what was refused and why.
    const QByteArray log = server.log();
    // The logged amount is shown with two decimals: -50 appears as -50.00.
    EXPECT_TRUE(log.contains("refused sale of \"Bonus\" (print job, quantity 1, amount -50.00, paid by credit): the amount is negative"));
    EXPECT_TRUE(log.contains("refused order line 1 of 1 (product 5 \"Gift\", quantity 1, price -9.99): the amount is negative"));
    EXPECT_TRUE(log.contains("refused prepaid start with -1.00: the amount is negative"));
}

TEST_F(StationInputEndToEnd, WhatAStationMayBookIsBookedAtTheStoredPriceAndAsTheReceiptShowsIt)
{
    // Orders: the stored product at its stored price, whatever the station says; an unknown one as
    // the station names it, below the cent cut away.
    TestStation &payLater = station(Kind::PayLater);
    // The price of 0.01 and the name "Free cola" are ignored: the line is booked as Cola, 2 × 1.20
    // = 2.40, stored as raw 24000.
    payLater.send(order(colaId, 2, money(0.01), QStringLiteral("Free cola")));
    // Product 77 is not stored, so the line keeps the name "Gift" and its price of 1.234 is cut to
    // 1.23, stored as 12300.
    payLater.send(order(77, 1, money(1.234)));
    // A product sale at its price, and a print job below the cent, left to the bill.
    payLater.send(StationMessages::sale(sale(wtProduct, ptDebit, ColaPrice * 2, 2, colaId)));
    // The print job's 1.234 is likewise cut to 1.23 and stored under the name "Bonus".
    payLater.send(StationMessages::sale(sale(wtPrint, ptDebit, money(1.234))));
    ASSERT_TRUE(answerAfter(Kind::PayLater));
    EXPECT_EQ(rows("SELECT ProdName, Quantity, Amount FROM Orders ORDER BY rowid"), (QStringList{u"Cola 2 24000"_s, u"Gift 1 12300"_s}));
    EXPECT_EQ(rows("SELECT WareName, Quantity, Amount FROM DebitSales ORDER BY SaleID"), (QStringList{u"Cola 2 24000"_s, u"Bonus 1 12300"_s}));

    // Prepaid time for 1.234: what is stored is what the receipt line reads.
    TestStation &prepaid = station(Kind::None);
    // The station without a session now starts prepaid time. Its 1.234 is booked as 1.23.
    prepaid.send(StationMessages::prepaidStart(money(1.234)));
    EXPECT_EQ(prepaid.nextOf(smCreditBooked), CreditBooked(ptMachineCash, money(1.23)));
    ASSERT_TRUE(answerAfter(Kind::None));
    // Only the newest transaction with the queried pay and ware types is read.
    const QStringList line = rows("SELECT t.Amount, t.WareName FROM Transactions t JOIN Receipts r ON r.ReceiptID = t.ReceiptID "
                                  "WHERE r.PayType = 3 AND t.WareType = 3 ORDER BY t.TransID DESC LIMIT 1");
    ASSERT_EQ(line.size(), 1);
    // The stored amount of 12300 and the 1.23 in the line's name agree.
    EXPECT_TRUE(line[0].startsWith(u"12300 1.23"_s)) << line[0].toStdString();
    // The only session of the queried type is this prepaid one, and its start credit is the cut
    // amount, 12300.
    EXPECT_EQ(rows("SELECT StartCredit FROM Sessions WHERE SessionType = 2"), QStringList{u"12300"_s});
}

} // namespace
