/*
 * Tests how TSales, TSessionSales and TAccountSales turn sale records into receipts, transactions
 * and debit sales, checked against the fixture's database and the items each sales object keeps.
 * Each test first wires handlers into the sales object: ConnectCashSales, ConnectStationSales or
 * ConnectPrepaidTimeSales, or connectAsSession from this class. It then sells a list or a single
 * record and reads the tables back through count and receipts. SalesEventLog records the names of
 * the events raised, so their order can be compared. Tests that loop over cases delete the rows
 * first, so that each case counts only its own.
 */
#include "billing/sales/SalesHandlers.h"
#include "billing/sales/TAccountSales.h"
#include "billing/sales/TSessionSales.h"
#include "SalesFixture.h"
#include "tariff/Tariffs.h"

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class Sales : public SalesFixture
{
protected:
    // The receipt rows, each as "ClientID SessionID AccountID SessionType AccountType PayType".
    QStringList receipts()
    {
        QStringList rows;
        // Ordering by ReceiptID gives the rows in the order they were stored, so a comparison with
        // a fixed list stays stable.
        SQLite::Statement query(db(), "SELECT ClientID, SessionID, AccountID, SessionType, AccountType, PayType FROM Receipts ORDER BY ReceiptID");
        while (query.executeStep()) {
            QStringList columns;
            // The six columns of the SELECT are each read as integers, so enum columns show their
            // numeric values, as in "7 -1 -1 0 0 1".
            for (int i = 0; i < 6; ++i)
                columns.append(QString::number(query.getColumn(i).getInt()));
            rows.append(columns.join(u' '));
        }
        return rows;
    }

    // A session's sales as a session wires them: receipts of session 3 on station 7, open items as
    // its debit sales.
    void connectAsSession(TSales &sales)
    {
        // Every receipt is stamped with client 7 and session 3 before it is stored, whatever the
        // sales object put there.
        sales.OnNewReceipt = [this](TSales *, TReceipt &receipt) {
            receipt.ClientID = 7;
            receipt.SessionID = 3;
            dataSet.AddReceipt(receipt);
        };
        // A debit item is kept as a debit sale of session 3 rather than booked as a transaction,
        // so it stays open to be paid later.
        sales.OnNewItem = [this](TSales *, TSaleItem &item) {
            if (item.PayType() == TPayType::ptDebit)
                dataSet.AddDebitSale(3, item);
            else
                dataSet.AddTransaction(item);
        };
    }
};

TEST_F(Sales, AnEmptyListOnlyRaisesAfterSelling)
{
    TSales sales(clock);
    ConnectCashSales(sales, dataSet);
    SalesEventLog log;
    log.attach(sales);

    // Even an empty list raises AfterSelling and SellingComplete, but no NewReceipt, so no receipt
    // row is written.
    sales.SellList(TPayType::ptCash, {});

    EXPECT_EQ(log.names, QStringList({u"AfterSelling"_s, u"SellingComplete"_s}));
    EXPECT_EQ(count("Receipts"), 0);
    EXPECT_TRUE(sales.Items().isEmpty());
}

TEST_F(Sales, AStationSaleMakesOneReceiptOfTheStationWithATransactionPerRecord)
{
    TSales sales(clock);
    ConnectStationSales(sales, dataSet, clock, [] { return 7; });
    SalesEventLog log;
    log.attach(sales);
    // The clock is fixed so that the stored ReceiptDate can be compared with exactly this time.
    clock.set(at(14, 30));

    sales.SellList(TPayType::ptCredit, {SaleRecord(TWareType::wtProduct, 4, u"Cola"_s, 3, money(19), money(3.60)),
                                        SaleRecord(TWareType::wtAnother, -1, u"Locker"_s, 1, Currency(), money(0.50))});

    // One NewReceipt comes before the items, one NewItem per record, and NewReceipt1 after the
    // items, before the closing events.
    EXPECT_EQ(log.names, QStringList({u"NewReceipt"_s, u"NewItem"_s, u"NewItem"_s, u"NewReceipt1"_s, u"AfterSelling"_s,
                                      u"SellingComplete"_s}));
    // Station 7 is the client, session and account stay -1, and the pay type column holds 1 for
    // the credit the list was sold with.
    EXPECT_EQ(receipts(), QStringList{u"7 -1 -1 0 0 1"_s});
    EXPECT_DOUBLE_EQ(db().execAndGet("SELECT ReceiptDate FROM Receipts").getDouble(), at(14, 30));
    const int receiptId = db().execAndGet("SELECT ReceiptID FROM Receipts").getInt();
    SQLite::Statement transactions(db(), "SELECT TransId, ReceiptID, WareName, WareType, WareID, Quantity, PercentVAT, Amount FROM Transactions ORDER BY TransId");
    ASSERT_TRUE(transactions.executeStep());
    EXPECT_EQ(transactions.getColumn(1).getInt(), receiptId);
    EXPECT_EQ(transactions.getColumn(2).getString(), "Cola");
    EXPECT_EQ(transactions.getColumn(4).getInt(), 4);
    EXPECT_EQ(transactions.getColumn(5).getInt(), 3);
    EXPECT_DOUBLE_EQ(transactions.getColumn(6).getDouble(), 19.0);
    // 3.60 is stored as the raw integer 36000, the same scale as money(2.00) stored as 20000.
    EXPECT_EQ(transactions.getColumn(7).getInt64(), 36000);
    ASSERT_TRUE(transactions.executeStep());
    EXPECT_EQ(transactions.getColumn(2).getString(), "Locker");
    EXPECT_FALSE(transactions.executeStep());

    // The items keep what the handlers gave them and what they were paid with.
    ASSERT_EQ(sales.Items().Count(), 2);
    // The handler gives the item its id once the transaction is stored, so a booked item has a
    // positive Id.
    EXPECT_GT(sales.Items().Items(0).Id(), 0);
    EXPECT_EQ(sales.Items().Items(1).ReceiptID(), receiptId);
    EXPECT_EQ(sales.Items().Items(1).PayType(), TPayType::ptCredit);
}

TEST_F(Sales, ASessionKeepsWhatIsPaidLaterOpenWithoutReceipt)
{
    struct Case
    {
        TPayType payType;
        int receipts;
        int transactions;
        int debitSales;
        int openItems;
    };
    // Debit leaves the item open: no receipt, one debit sale and one open item. Cash and credit
    // book it at once and leave nothing open.
    for (const Case &c : {Case{TPayType::ptDebit, 0, 0, 1, 1}, Case{TPayType::ptCash, 1, 1, 0, 0}, Case{TPayType::ptCredit, 1, 1, 0, 0}}) {
        SCOPED_TRACE(int(c.payType));
        sql("DELETE FROM Receipts");
        sql("DELETE FROM Transactions");
        sql("DELETE FROM DebitSales");
        TSessionSales sales(clock);
        connectAsSession(sales);

        sales.SellList(c.payType, {SaleRecord(TWareType::wtProduct, -1, u"Cola"_s, 1, Currency(), money(1.20))});

        EXPECT_EQ(count("Receipts"), c.receipts);
        EXPECT_EQ(count("Transactions"), c.transactions);
        EXPECT_EQ(count("DebitSales"), c.debitSales);
        EXPECT_EQ(sales.Items().Count(), c.openItems);
        // The open debit sum is 1.20 per open item, so 1.20 for debit and zero for cash and
        // credit.
        EXPECT_EQ(sales.SumByPayType({TPayType::ptDebit}), money(1.20) * c.openItems);
    }
}

TEST_F(Sales, OnlyAccountSalesKeepTheAccountTheCallerSet)
{
    struct Case
    {
        const char *kind;
        std::function<std::unique_ptr<TSales>(const Clock &)> make;
        const char *receipt;
    };
    // The expected receipt rows show that plain TSales drops the header's account 12 and type,
    // while TAccountSales keeps them (type stored as 2). Both write -1 for the session, although
    // the header says 5.
    const Case cases[] = {
        {"TSales", [](const Clock &c) { return std::make_unique<TSales>(c); }, "7 -1 -1 0 0 1"},
        {"TAccountSales", [](const Clock &c) { return std::make_unique<TAccountSales>(c); }, "7 -1 12 0 2 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        sql("DELETE FROM Receipts");
        const std::unique_ptr<TSales> sales = c.make(clock);
        ConnectStationSales(*sales, dataSet, clock, [] { return 7; });
        TReceipt header;
        header.AccountID = 12;
        header.AccountType = TAccountType::atCode;
        header.SessionID = 5;
        header.PayType = TPayType::ptCredit;

        sales->SellOneWithReceipt(header, SaleRecord(TWareType::wtCreditTransfer, -1, u"2,00"_s, 1, Currency(), money(2)));

        EXPECT_EQ(receipts(), QStringList{QString::fromLatin1(c.receipt)});
        // Selling fills in the header's ReceiptID, so the caller learns which receipt was written.
        EXPECT_GT(header.ReceiptID, 0);
    }
}

TEST_F(Sales, SingleRecordsAreSoldWithTheirOwnOrTheGivenPayType)
{
    TSessionSales sales(clock);
    connectAsSession(sales);
    TSaleRec cola = SaleRecord(TWareType::wtProduct, 4, u"Cola"_s, 2, money(19), money(2.40));
    cola.PayAmount = money(0.10);
    cola.PayType = TPayType::ptCash;

    // SellOne uses the record's own cash pay type, which books a transaction. SellOneAs sells the
    // same record as debit, which leaves a debit sale open.
    sales.SellOne(cola);
    sales.SellOneAs(TPayType::ptDebit, cola);
    // A pay type the enumeration does not know is not booked at all.
    TSaleRec unknown = cola;
    // Raw value 40 is outside the pay type enumeration, so the record is neither a transaction nor
    // a debit sale.
    unknown.PayType.setRaw(40);
    sales.SellOne(unknown);

    EXPECT_EQ(count("Transactions"), 1);
    EXPECT_EQ(count("DebitSales"), 1);
    TSaleList open;
    // Asking for debit and cash together still returns only the debit item, because the cash one
    // was booked rather than kept open. Each field is copied over unchanged.
    sales.ListByPayType({TPayType::ptDebit, TPayType::ptCash}, open);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].WareName.text(), u"Cola"_s);
    EXPECT_EQ(open[0].WareType.value(), TWareType::wtProduct);
    EXPECT_EQ(int(open[0].WareID), 4);
    EXPECT_EQ(int(open[0].Quantity), 2);
    EXPECT_EQ(open[0].PercentVAT.get(), money(19));
    EXPECT_EQ(open[0].Amount.get(), money(2.40));
    EXPECT_EQ(open[0].PayAmount.get(), money(0.10));
    TSaleList cash;
    sales.ListByPayType({TPayType::ptCash}, cash);
    EXPECT_TRUE(cash.isEmpty());
}

TEST_F(Sales, TheAccountStatementCountsWhatCreditPaidNegativeAndCashOnlyForCredit)
{
    TAccountSales sales(clock);
    ConnectStationSales(sales, dataSet, clock, [] { return 7; });
    // Every sale goes onto user account 5 with a receipt of the given pay type.
    const auto sellOnUser = [&](TPayType payType, const TSaleRec &sale) {
        TReceipt header;
        header.AccountID = 5;
        header.AccountType = TAccountType::atUser;
        header.PayType = payType;
        sales.SellOneWithReceipt(header, sale);
    };

    sellOnUser(TPayType::ptCash, SaleRecord(TWareType::wtCredit, -1, u"5,00"_s, 1, Currency(), money(5)));
    sellOnUser(TPayType::ptCredit, SaleRecord(TWareType::wtProduct, -1, u"Cola"_s, 1, Currency(), money(2)));
    sellOnUser(TPayType::ptCash, SaleRecord(TWareType::wtProduct, -1, u"Chips"_s, 1, Currency(), money(1.50)));

    TSaleList statement;
    // The statement holds the cash-paid credit top-up as +5.00 and the credit-paid Cola as -2.00.
    // The cash-paid Chips do not appear, because cash counts only when it buys credit.
    dataSet.LoadAccountSales(TAccountType::atUser, 5, statement);
    ASSERT_EQ(statement.size(), 2);
    EXPECT_EQ(statement[0].Amount.get(), money(5));
    EXPECT_EQ(statement[1].Amount.get(), money(-2));
    EXPECT_EQ(statement[1].WareName.text(), u"Cola"_s);
}

TEST_F(Sales, PrepaidTimeIsPricedOnTheStationsTariffAndStartsTheSession)
{
    TSales sales(clock);
    bool hasTariff = true;
    TPayType startedWith = TPayType::ptCredit;
    TSaleList startedLines;
    // The first callback fills the pricing and reports whether the station has a tariff. The
    // second receives the pay type and the lines that start the session.
    ConnectPrepaidTimeSales(
        sales, clock,
        [&](TSessionPricing &tariff) {
            tariff.Assign(Tariffs::defaultTariff());
            return hasTariff;
        },
        [&](TPayType payType, const TSaleList &list) {
            startedWith = payType;
            startedLines = list;
        });

    EXPECT_EQ(sales.GetWareTypes(), TWareTypes{TWareType::wtMinutes});
    EXPECT_EQ(sales.GetPayTypes(money(100)), TPayTypes({TPayType::ptCash, TPayType::ptDebit}));

    TCostInfo1 cost;
    // With the default tariff, 61 yields 120 minutes for 2.00, the first minute costing 1.00.
    sales.CalcDurationCost(61, cost);
    EXPECT_EQ(cost.Minutes, 120);
    EXPECT_EQ(cost.Total, money(2));
    EXPECT_EQ(cost.FirstMinuteCost, money(1));
    EXPECT_FALSE(cost.IsFree);

    // Once the tariff callback reports no tariff, the cost is left as it was, so Minutes stays at
    // its initial 0.
    hasTariff = false;
    TCostInfo1 untouched;
    sales.CalcDurationCost(61, untouched);
    EXPECT_EQ(untouched.Minutes, 0);

    // Selling prepaid minutes hands the list to the start callback instead of writing a receipt.
    sales.SellList(TPayType::ptDebit, {SaleRecord(TWareType::wtCredit, -1, u"2,00 (120 Min)"_s, 1, Currency(), money(2))});
    EXPECT_EQ(startedWith, TPayType::ptDebit);
    ASSERT_EQ(startedLines.size(), 1);
    EXPECT_EQ(startedLines[0].Amount.get(), money(2));
    EXPECT_EQ(count("Receipts"), 0);
}

} // namespace
