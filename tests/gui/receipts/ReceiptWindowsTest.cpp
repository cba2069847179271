// The receipt reprint and the account transaction overview.

#include "gui/receipts/AccountTransactionsWindow.h"
#include "gui/receipts/ReceiptPrinting.h"
#include "gui/receipts/ReceiptReprintWindow.h"

#include "cashdesk/AccountStatementModel.h"
#include "cashdesk/ReceiptTransactionsModel.h"
#include "data/TkxServerDataSet.h"

#include "data/BookedSales.h"
#include "gui/ConsoleFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// Stands in for real printing by keeping each TSaleList it is asked to print. Tests can then count
// prints and inspect the lines without a printer.
class RecordingPrinting final : public ReceiptPrinting
{
public:
    void printReceipt(const TSaleList &lines) override { printed.append(lines); }

    QList<TSaleList> printed;
};

class ReceiptWindows : public ConsoleFixture
{
protected:
    // Shows amounts with the € sign after them and two decimals. RefreshSettings makes the server
    // reread the changed row. All the expected strings such as "5.60 €" depend on this.
    ReceiptWindows()
    {
        sql("UPDATE Setting SET CurrencySymbol = '€', CurrencyPlacement = 1, CurrencyDigits = 2");
        server().RefreshSettings();
    }

    // Books a receipt at the fixture clock's time. The default of -1, or any negative id, books it
    // without an account; otherwise it goes to the user account with that id.
    int receipt(TPayType payType, int accountId = -1)
    {
        return BookedSales::receipt(runtime.dataSet(), clock.now(), payType, accountId < 0 ? TAccountType::atNone : TAccountType::atUser,
                                    accountId);
    }
    // raw is the line amount in raw units, where 10000 raw shows as 1.00. For example, 36000 +
    // 20000 = 56000, which shows as 5.60 €.
    void sell(int receiptId, TWareType wareType, const QString &name, qint64 raw, int quantity = 1)
    {
        BookedSales::line(runtime.dataSet(), receiptId, wareType, name, raw, quantity);
    }
    // Finds the child widget of type Widget by object name and returns its text. The named widget
    // must exist in the window.
    template<typename Widget>
    static QString textOf(const QWidget &window, const char *name)
    {
        return window.findChild<Widget *>(QString::fromLatin1(name))->text();
    }

    RecordingPrinting printing;
};

TEST_F(ReceiptWindows, AReceiptIsShownWithItsTotalsAndPrintedAgainAsBooked)
{
    const int id = receipt(TPayType::ptCash);
    sell(id, TWareType::wtProduct, u"Cola"_s, 36000);
    sell(id, TWareType::wtAnother, u"Headset rent"_s, 20000);
    ReceiptReprintWindow window(context, printing);
    window.showFor(id);

    EXPECT_EQ(window.windowTitle(), u"Receipt No. %1"_s.arg(id));
    EXPECT_EQ(window.findChild<QTreeView *>(u"grdTransactions"_s)->model()->rowCount(), 2);
    EXPECT_EQ(textOf<QLabel>(window, "lbVatTotal"), u"0.89 €"_s);
    // 3.60 € for the cola plus 2.00 € for the headset.
    EXPECT_EQ(textOf<QLabel>(window, "lbAmountTotal"), u"5.60 €"_s);
    EXPECT_EQ(textOf<QLabel>(window, "lbTotal"), u"Total:"_s);

    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // the shortcut needs its window active
    // The Print shortcut and the button each print once, hence two recorded prints. The first
    // keeps both lines in booking order.
    QTest::keySequence(&window, QKeySequence::Print);
    window.findChild<QPushButton *>(u"btnPrint"_s)->click();
    ASSERT_EQ(printing.printed.size(), 2);
    EXPECT_EQ(printing.printed[0].size(), 2);
    EXPECT_EQ(printing.printed[0][1].WareName.text(), u"Headset rent"_s);

    // Switching the language retranslates the window that is already open.
    setLanguage("Deutsch");
    EXPECT_EQ(window.windowTitle(), u"Beleg Nr. %1"_s.arg(id));
    EXPECT_EQ(textOf<QPushButton>(window, "btnPrint"), u"Drucken"_s);
}

TEST_F(ReceiptWindows, AReceiptWithoutLinesCannotBePrinted)
{
    ReceiptReprintWindow window(context, printing);
    window.showFor(receipt(TPayType::ptCash));
    EXPECT_FALSE(window.findChild<QPushButton *>(u"btnPrint"_s)->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Neither the shortcut nor a direct print() call records anything for a receipt without lines.
    QTest::keySequence(&window, QKeySequence::Print);
    window.print();
    EXPECT_TRUE(printing.printed.isEmpty());
    EXPECT_EQ(textOf<QLabel>(window, "lbAmountTotal"), u"0.00 €"_s);
}

TEST_F(ReceiptWindows, AnAccountsTransactionsAreCaptionedWithItsName)
{
    // Account 12 gets a 5.00 top-up paid in cash and a 2.00 purchase on credit. Account 13 gets
    // only a 1.50 purchase.
    sell(receipt(TPayType::ptCash, 12), TWareType::wtCredit, u"5.00"_s, 50000);
    sell(receipt(TPayType::ptCredit, 12), TWareType::wtProduct, u"Cola"_s, 20000, 2);
    sell(receipt(TPayType::ptCredit, 13), TWareType::wtProduct, u"Chips"_s, 15000);
    AccountTransactionsWindow window(context);
    window.showFor(TAccountType::atUser, 12, u"anna"_s);

    EXPECT_EQ(window.windowTitle(), u"Transactions of anna"_s);
    // Only account 12's two receipts are listed. The totals fit 5.00 − 2.00 = 3.00 and 5.00 + 2.00
    // = 7.00, so quantity 2 does not multiply the 20000 raw.
    EXPECT_EQ(window.model().rowCount(), 2);
    EXPECT_EQ(textOf<QLabel>(window, "lbAmountTotal"), u"3.00 €"_s);
    EXPECT_EQ(textOf<QLabel>(window, "lbPaidTotal"), u"7.00 €"_s);
    EXPECT_EQ(window.model().headerData(AccountStatementModel::EmployeeColumn, Qt::Horizontal).toString(), u"Employee"_s);

    // Showing the same window for another account replaces its title and totals. Account 13's only
    // purchase gives −1.50.
    window.showFor(TAccountType::atUser, 13, u"ben"_s);
    EXPECT_EQ(window.windowTitle(), u"Transactions of ben"_s);
    EXPECT_EQ(textOf<QLabel>(window, "lbAmountTotal"), u"-1.50 €"_s);
}

} // namespace
