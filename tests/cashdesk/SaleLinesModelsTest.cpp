/*
 * Tests the two table models built over booked sales. ReceiptTransactionsModel lists one receipt's
 * lines with their VAT and amount; AccountStatementModel lists one account's lines with date,
 * description, employee, amount, VAT and paid sum. The fixture books receipts and lines through
 * BookedSales into its data set at the fixture clock's current time, and reads a row back as the
 * display text of each column. A QAbstractItemModelTester in fatal mode watches each model through
 * every load, and money is shown as raw numbers so the VAT can be compared to the unit.
 */
#include "billing/sales/SalesFixture.h"
#include "cashdesk/AccountStatementModel.h"
#include "cashdesk/ReceiptTransactionsModel.h"

#include "common/QtPrinters.h"
#include "data/BookedSales.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

namespace {

class SaleLinesModels : public SalesFixture
{
protected:
    // Books a receipt for a user account, 12 unless given, at the clock's current time, and
    // returns its id for sell().
    int receipt(TPayType payType, int accountId = 12)
    {
        return BookedSales::receipt(dataSet, clock.now(), payType, TAccountType::atUser, accountId);
    }
    void sell(int receiptId, TWareType wareType, const QString &name, qint64 raw, int quantity = 1)
    {
        BookedSales::line(dataSet, receiptId, wareType, name, raw, quantity);
    }
    // Display texts of every column of one row, left to right.
    static QStringList row(const QAbstractItemModel &model, int row)
    {
        QStringList texts;
        for (int column = 0; column < model.columnCount(); ++column)
            texts.append(model.index(row, column).data().toString());
        return texts;
    }
    // Raw amounts, so that the VAT shows to the last unit.
    static QString raw(Currency amount) { return QString::number(amount.raw()); }
};

TEST_F(SaleLinesModels, AReceiptsLinesWithTheirVatAndTotals)
{
    // Two receipts, so the test can check that load() shows only the lines of the receipt it is
    // given.
    const int first = receipt(TPayType::ptCash);
    sell(first, TWareType::wtProduct, u"Cola"_s, 36000);
    sell(first, TWareType::wtPrint, u"3 pages"_s, 4500);
    const int second = receipt(TPayType::ptCash);
    sell(second, TWareType::wtAnother, u"Headset rent"_s, 20000);

    ReceiptTransactionsModel model(dataSet, *languages);
    // The tester is attached before setMoneyText, setHeaderTexts and the loads, so every reset and
    // data change is checked from the start.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMoneyText(raw);
    model.setHeaderTexts({u"Description"_s, u"VAT"_s, u"Amount"_s});
    model.load(first);
    ASSERT_EQ(model.rowCount(), 2);
    // A product line shows its quantity even when it is 1 ("1x Cola"). The VAT column holds the
    // part contained in the amount: 36000 gives 5748.
    EXPECT_EQ(row(model, 0), (QStringList{u"1x Cola"_s, u"5748"_s, u"36000"_s}));
    EXPECT_EQ(row(model, 1), (QStringList{u"Print 3 pages"_s, u"718"_s, u"4500"_s}));
    EXPECT_EQ(model.Total(), Currency::fromRaw(40500));
    // VatTotal is the sum of the lines' VAT, 5748 + 718, and Total the sum of their amounts, 36000
    // + 4500.
    EXPECT_EQ(model.VatTotal(), Currency::fromRaw(5748 + 718));
    EXPECT_EQ(model.Lines().size(), 2);
    EXPECT_EQ(model.headerData(ReceiptTransactionsModel::VatColumn, Qt::Horizontal).toString(), u"VAT"_s);
    EXPECT_EQ(model.index(0, ReceiptTransactionsModel::AmountColumn).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);

    model.load(second);
    EXPECT_EQ(row(model, 0), (QStringList{u"Headset rent"_s, u"3193"_s, u"20000"_s}));
    // An id with no receipt leaves the model empty, with a zero total.
    model.load(999);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.Total(), Currency());
}

TEST_F(SaleLinesModels, AnAccountsStatementWithItsEmployeesAndTotals)
{
    // Employee 4 is made the data set's admin, so the lines booked from here on show "maria" in
    // the employee column.
    sql("INSERT INTO Employees (EmployeeID, UserName) VALUES (4, 'maria')");
    dataSet.setAdminId(4);
    const int topUp = receipt(TPayType::ptCash);
    sell(topUp, TWareType::wtCredit, u"5.00"_s, 50000);
    // This cash product line is on the same receipt as the top-up but does not appear in account
    // 12's statement, where only two rows are listed.
    sell(topUp, TWareType::wtProduct, u"bought for cash"_s, 10000);
    // The receipt for the second line is booked after the clock moves on, so its row shows a time
    // 90 minutes later.
    clock.advanceMinutes(90);
    sell(receipt(TPayType::ptCredit), TWareType::wtProduct, u"Cola"_s, 20000, 2);
    sell(receipt(TPayType::ptCredit, 13), TWareType::wtProduct, u"another account"_s, 10000);

    AccountStatementModel model(dataSet, *languages, QLocale(QLocale::German, QLocale::Germany));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMoneyText(raw);
    model.load(TAccountType::atUser, 12);
    ASSERT_EQ(model.rowCount(), 2);
    // A credit top-up counts as a plus in the amount column, with no VAT. A line paid from credit
    // counts as a minus, with its VAT, and both show their paid sum as a plus.
    EXPECT_EQ(row(model, 0), (QStringList{u"02.03.26 10:00"_s, u"Credit 5.00"_s, u"maria"_s, u"50000"_s, u"0"_s, u"50000"_s}));
    EXPECT_EQ(row(model, 1), (QStringList{u"02.03.26 11:30"_s, u"2x Cola"_s, u"maria"_s, u"-20000"_s, u"3193"_s, u"20000"_s}));
    // AmountTotal adds the signed amounts, 50000 − 20000 = 30000, while PaidTotal adds the paid
    // column, 50000 + 20000 = 70000.
    EXPECT_EQ(model.AmountTotal(), Currency::fromRaw(30000));
    EXPECT_EQ(model.VatTotal(), Currency::fromRaw(3193));
    EXPECT_EQ(model.PaidTotal(), Currency::fromRaw(70000));

    // The same id under another account type lists nothing, so the type and the id both select the
    // lines.
    model.load(TAccountType::atCode, 12);
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
