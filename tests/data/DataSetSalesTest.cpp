/*
 * Tests how sales are booked: receipts, their transaction lines, the stock that product lines
 * take, the low-stock warning, and the views built from these rows. The helpers create a receipt
 * for client 3 and session 41 at the fixed clock time and then book lines against its ReceiptID,
 * so every sale depends on AddReceipt having filled that id. The reads, such as the account
 * statement, receipt lines, print jobs and orders, then pick rows by account, receipt or session.
 */
#include "base/TextUtils.h"
#include "data/WriteBatch.h"
#include "DataSetFixture.h"

#include "common/QtPrinters.h"

#include <QSignalSpy>

namespace {

class DataSetSales : public DataSetFixture
{
protected:
    // The account defaults to user 12; AddReceipt writes the new ReceiptID back into the header
    // that is returned.
    TReceipt receipt(TPayType payType, TAccountType accountType = TAccountType::atUser, int accountId = 12)
    {
        TReceipt header;
        header.ClientID = 3;
        header.SessionID = 41;
        header.AccountID = accountId;
        header.AccountType = accountType;
        header.SessionType = TSessionType::stUser;
        header.ReceiptDate = clock.now();
        header.PayType = payType;
        dataSet.AddReceipt(header);
        return header;
    }
    // Every line carries 19 percent VAT. wareId defaults to -1, which matches no product row.
    void sell(const TReceipt &header, TWareType wareType, const QString &name, Currency amount, int quantity = 1, int wareId = -1)
    {
        TSaleItem item;
        item.setReceiptID(header.ReceiptID);
        item.setWareType(wareType);
        item.setWareName(name);
        item.setWareID(wareId);
        item.setQuantity(quantity);
        item.setAmount(amount);
        item.setPercentVAT(Currency::fromUnits(19));
        dataSet.AddTransaction(item);
        // Checks that AddTransaction wrote a new id back into the item.
        EXPECT_GT(item.Id(), 0);
    }
    int stockOf(int prodId)
    {
        SQLite::Statement query(db(), "SELECT Quantity FROM Products WHERE ProdID = ?");
        query.bind(1, prodId);
        // -1 tells a missing product apart from an empty stock.
        return query.executeStep() ? query.getColumn(0).getInt() : -1;
    }
    static TOrderRec orderLine(int prodId, int quantity, Currency price)
    {
        TOrderRec line;
        line.ProdID = prodId;
        line.Quantity = quantity;
        line.Price = price;
        line.ProdName = QStringLiteral("Cola");
        line.PercentVAT = Currency::fromUnits(19);
        return line;
    }
};

TEST_F(DataSetSales, ReceiptsGetIncreasingNumbersAndTheAdministrator)
{
    dataSet.setAdminId(7);
    const TReceipt first = receipt(TPayType::ptCash);
    const TReceipt second = receipt(TPayType::ptCash);
    EXPECT_GT(first.ReceiptID, 0);
    EXPECT_GT(second.ReceiptID, first.ReceiptID);
    SQLite::Statement stored(db(), "SELECT IdStr, AdminID, ClientID FROM Receipts ORDER BY ReceiptID");
    while (stored.executeStep()) {
        EXPECT_TRUE(IsGuidText(QString::fromStdString(stored.getColumn(0).getString())));
        EXPECT_EQ(stored.getColumn(1).getInt(), 7);
        EXPECT_EQ(stored.getColumn(2).getInt(), 3);
    }
}

TEST_F(DataSetSales, OnlyProductLinesTakeFromStock)
{
    sql("INSERT INTO Products (ProdName, Quantity, WarningQuantity) VALUES ('Cola', 10, 0)");
    const TReceipt header = receipt(TPayType::ptCash);
    // Two of ten are sold, which leaves 8.
    sell(header, TWareType::wtProduct, QStringLiteral("Cola"), Currency::fromRaw(36000), 2, 1);
    EXPECT_EQ(stockOf(1), 8);
    // Non-product lines that name the same ware id must leave the stock alone.
    for (TWareType other : {TWareType::wtCode, TWareType::wtCredit, TWareType::wtMinutes, TWareType::wtAnother})
        sell(header, other, QStringLiteral("x"), Currency::fromUnits(1), 1, 1);
    EXPECT_EQ(stockOf(1), 8);
    // The percent is stored as a real number, 19.0.
    EXPECT_EQ(db().execAndGet("SELECT PercentVAT FROM Transactions WHERE TransID = 1").getDouble(), 19.0);
}

TEST_F(DataSetSales, TakeFromStockWarnsOnceWhenTheStockReachesItsWarningLevel)
{
    struct Case
    {
        int stock;
        int warningLevel;
        std::vector<int> sales;
        int remaining;
        int warnings;
    };
    // A warning fires when a sale takes the stock from above its level to the level or below.
    // Selling 2 of 5 reaches 3 and warns, and the next sale, down to 2, does not warn again. Stock
    // already under its level, such as 2 under 3, never warns. Stock stops at 0, so selling 10 of
    // 5 leaves 0, and a later sale at 0 neither goes negative nor warns twice.
    const Case cases[] = {
        {5, 3, {2, 1}, 2, 1},
        {5, 3, {10}, 0, 1},
        {2, 3, {1}, 1, 0},
        {1, 0, {1}, 0, 1},
        {3, 2, {5, 1}, 0, 1},
        {9, 3, {1}, 8, 0},
    };
    for (const Case &c : cases) {
        sql("INSERT INTO Products (ProdName, Quantity, WarningQuantity) VALUES ('Chips', ?, ?)", c.stock, c.warningLevel);
        const int prodId = int(db().getLastInsertRowid());
        // A fresh spy for each case, so each count covers that case only.
        QSignalSpy warnings(&dataSet, &TkxDataSet::lowProductInventory);
        for (int sale : c.sales)
            dataSet.TakeFromStock(prodId, sale);
        EXPECT_EQ(stockOf(prodId), c.remaining) << "stock " << c.stock << ", level " << c.warningLevel;
        ASSERT_EQ(warnings.count(), c.warnings) << "stock " << c.stock << ", level " << c.warningLevel;
        if (c.warnings > 0) {
            // The signal carries the product record, which is checked for its id and name.
            const auto product = warnings.first().first().value<TProductRec>();
            EXPECT_EQ(int(product.ProdID), prodId);
            EXPECT_EQ(product.ProdName.text(), QStringLiteral("Chips"));
        }
    }
    QSignalSpy none(&dataSet, &TkxDataSet::lowProductInventory);
    // An unknown product gives no warning and no error.
    dataSet.TakeFromStock(999, 1);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(DataSetSales, AStockWarningInsideABatchWaitsForItsCommitAndIsDroppedWithIt)
{
    sql("INSERT INTO Products (ProdName, Quantity, WarningQuantity) VALUES ('Chips', 5, 3)");
    QSignalSpy warnings(&dataSet, &TkxDataSet::lowProductInventory);
    // The first pass fails the batch and the second commits it. With stock 5 and level 3, a sale
    // of 2 reaches the level in both passes.
    for (const bool commits : {false, true}) {
        WriteBatch sale(&dataSet);
        dataSet.TakeFromStock(1, 2);
        // Inside the batch the warning is held back, although the sale has already run.
        EXPECT_EQ(warnings.count(), 0);
        if (!commits)
            sale.fail(QStringLiteral("the receipt could not be stored"));
        EXPECT_EQ(sale.commit(), commits);
        // A failed batch rolls the stock back to 5 and drops the held warning; a committed one
        // keeps 3 and sends the warning.
        EXPECT_EQ(stockOf(1), commits ? 3 : 5);
        EXPECT_EQ(warnings.count(), commits ? 1 : 0);
    }
}

TEST_F(DataSetSales, AccountStatementShowsCreditMovementsOnly)
{
    // User 12's statement lists only credit movements: the credit bought for cash and the product
    // paid from credit.
    const TReceipt topUpInCash = receipt(TPayType::ptCash);
    sell(topUpInCash, TWareType::wtCredit, QStringLiteral("5,00"), Currency::fromUnits(5));
    sell(topUpInCash, TWareType::wtProduct, QStringLiteral("bought for cash"), Currency::fromUnits(1));
    sell(receipt(TPayType::ptCredit), TWareType::wtProduct, QStringLiteral("bought from credit"), Currency::fromUnits(2));
    sell(receipt(TPayType::ptDebit), TWareType::wtProduct, QStringLiteral("not paid yet"), Currency::fromUnits(3));
    sell(receipt(TPayType::ptCredit, TAccountType::atCode), TWareType::wtProduct, QStringLiteral("another account"), Currency::fromUnits(4));

    TSaleList statement;
    // The product bought for cash, the debit line and the code account's line are all left out.
    dataSet.LoadAccountSales(TAccountType::atUser, 12, statement);
    ASSERT_EQ(statement.size(), 2);
    EXPECT_EQ(statement[0].WareName.text(), QStringLiteral("5,00"));
    EXPECT_EQ(statement[0].Amount.get(), Currency::fromUnits(5));
    EXPECT_EQ(statement[0].Date.get(), clock.now());
    EXPECT_EQ(statement[1].WareName.text(), QStringLiteral("bought from credit"));
    // A purchase paid from credit appears with its sign flipped, as -2.
    EXPECT_EQ(statement[1].Amount.get(), Currency::fromUnits(-2));
    EXPECT_EQ(statement[1].PayType.value(), TPayType::ptCredit);
    EXPECT_EQ(statement[1].PercentVAT.get(), Currency::fromUnits(19));

    // Selecting by client 3 and session 41 instead returns three lines.
    dataSet.LoadSessionReceiptSales(3, 41, statement);
    EXPECT_EQ(statement.size(), 3);
}

TEST_F(DataSetSales, AccountStatementNamesTheEmployeeAndTheVatOfTheStoredAmount)
{
    sql("INSERT INTO Employees (EmployeeID, UserName) VALUES (7, 'maria')");
    dataSet.setAdminId(7);
    // Sold while employee 7 is the administrator, so the row names maria.
    sell(receipt(TPayType::ptCredit), TWareType::wtProduct, QStringLiteral("Cola"), Currency::fromRaw(36000));
    dataSet.setAdminId(99); // an employee deleted since
    sell(receipt(TPayType::ptCash), TWareType::wtCredit, QStringLiteral("5,00"), Currency::fromUnits(5));

    QList<AccountStatementRow> rows;
    dataSet.LoadAccountStatement(TAccountType::atUser, 12, rows);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Employee, QStringLiteral("maria"));
    EXPECT_EQ(rows[0].Sale.Amount.get(), Currency::fromRaw(-36000));
    // The VAT is taken out of the stored gross amount: 36000 × 19 / 119 ≈ 5747.9, rounded to 5748.
    EXPECT_EQ(rows[0].VAT, Currency::fromRaw(5748));
    // There is no employee row for 99, so the name is empty.
    EXPECT_EQ(rows[1].Employee, QString());
    EXPECT_EQ(rows[1].Sale.Amount.get(), Currency::fromUnits(5));
}

TEST_F(DataSetSales, ReceiptTransactionsInBookingOrderWithTheReceiptsDateAndPayType)
{
    const TReceipt other = receipt(TPayType::ptCash);
    // The second receipt is dated 5 minutes after the first, and its lines must show this later
    // date.
    clock.advanceMinutes(5);
    const TReceipt header = receipt(TPayType::ptCredit);
    sell(header, TWareType::wtProduct, QStringLiteral("Cola"), Currency::fromRaw(72000), 2, 4);
    sell(other, TWareType::wtProduct, QStringLiteral("elsewhere"), Currency::fromUnits(1));
    sell(header, TWareType::wtPrint, QStringLiteral("2 pages"), Currency::fromRaw(2000));

    TSaleList lines;
    dataSet.LoadReceiptTransactions(header.ReceiptID, lines);
    // The line booked on the other receipt is excluded; the rest stay in booking order.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].WareName.text(), QStringLiteral("Cola"));
    EXPECT_EQ(int(lines[0].Quantity), 2);
    EXPECT_EQ(int(lines[0].WareID), 4);
    EXPECT_EQ(lines[0].Amount.get(), Currency::fromRaw(72000));
    EXPECT_EQ(lines[0].PayType.value(), TPayType::ptCredit);
    EXPECT_EQ(lines[0].Date.get(), clock.now());
    EXPECT_EQ(lines[1].WareType.value(), TWareType::wtPrint);

    // An unknown receipt clears the list.
    dataSet.LoadReceiptTransactions(999, lines);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(DataSetSales, PrintJobsOfASessionBilledFirstThenOpen)
{
    TSaleItem open;
    open.setWareType(TWareType::wtPrint);
    open.setWareName(QStringLiteral("open job"));
    open.setQuantity(2);
    open.setAmount(Currency::fromRaw(2000));
    // Booked as an open debit sale of session 41, without a receipt.
    dataSet.AddDebitSale(41, open);
    EXPECT_GT(open.Id(), 0);
    const TReceipt header = receipt(TPayType::ptCash);
    sell(header, TWareType::wtPrint, QStringLiteral("billed job"), Currency::fromRaw(1000), 1);
    sell(header, TWareType::wtPrint, QStringLiteral("cancelled job"), Currency(), 0);
    sell(header, TWareType::wtProduct, QStringLiteral("not a print"), Currency::fromUnits(1), 1);

    TSaleList jobs(1); // appended to what the list holds
    dataSet.LoadSessionPrintJobs(41, jobs);
    // The earlier entry stays at index 0, followed by the billed job from the receipt and then the
    // open one. The cancelled job, with quantity 0 and no amount, and the product line are not
    // listed.
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(jobs[1].WareName.text(), QStringLiteral("billed job"));
    EXPECT_EQ(jobs[2].WareName.text(), QStringLiteral("open job"));
    EXPECT_EQ(int(jobs[2].Quantity), 2);

    TSaleItems debit;
    // Only the open job is a debit sale, and it reads back with pay type debit.
    dataSet.LoadDebitSales(41, debit);
    ASSERT_EQ(debit.Count(), 1);
    EXPECT_EQ(debit.Items(0).PayType(), TPayType::ptDebit);
    EXPECT_EQ(debit.Items(0).Amount(), Currency::fromRaw(2000));
}

TEST_F(DataSetSales, OrdersAreNumberedFromZeroAndPricedByQuantity)
{
    // Order lines are priced as quantity times unit price: 3 × 12000 raw = 36000.
    dataSet.AddOrder(41, {orderLine(1, 3, Currency::fromRaw(12000)), orderLine(2, 1, Currency::fromUnits(2)), orderLine(3, 1, Currency())});
    dataSet.AddOrder(42, {orderLine(1, 1, Currency::fromUnits(1))});

    TSaleList first;
    // The first order added is number 0 and the second is number 1.
    dataSet.LoadOrder(0, first);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0].Amount.get(), Currency::fromRaw(36000));
    EXPECT_EQ(int(first[0].WareID), 1);
    EXPECT_EQ(first[0].WareType.value(), TWareType::wtProduct);
    TSaleList second;
    dataSet.LoadOrder(1, second);
    EXPECT_EQ(second.size(), 1);

    // Deleting order 0 removes session 41's only order; DeleteSessionOrders then removes the rest
    // by session.
    dataSet.DeleteOrder(0);
    dataSet.LoadSessionOrders(41, first);
    EXPECT_TRUE(first.isEmpty());
    dataSet.DeleteSessionOrders(42);
    EXPECT_EQ(count("Orders"), 0);
}

} // namespace
