// The cash desk window over a server in this process: the bills stations hand over, the console's
// cash sales and its sale of prepaid time, worked from the keyboard as at the counter.

#include "gui/cashdesk/CashDeskWindow.h"
#include "gui/cashdesk/ConsoleCashDesk.h"
#include "gui/ConsoleWindows.h"
#include "gui/main/MainWindow.h"
#include "gui/receipts/ReceiptPrinting.h"

#include "base/TextUtils.h"
#include "billing/sessions/TSession.h"
#include "console/MoneyFormat.h"
#include "console/OrdersModel.h"
#include "link/StationMessageType.h"
#include "link/StationMessages.h"
#include "server/TClient.h"
#include "texts/DataModuleTexts.h"
#include "texts/Texts.h"

#include "common/QtPrinters.h"
#include "gui/ConsoleFixture.h"
#include "server/TestStation.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// Keeps the receipts it is asked to print.
class PrintedReceipts final : public ReceiptPrinting
{
public:
    // Collects the receipts instead of printing them, so tests can count receipts and their lines.
    void printReceipt(const TSaleList &lines) override { printed.append(lines); }
    QList<TSaleList> printed;
};

class CashDeskWindowTest : public ConsoleFixture
{
protected:
    // Logs in employee 2 with staff rights and switches to English so that text() matches the
    // window's texts. It hands the desk to the server so that bills from stations open this
    // window. Product 1, Cola, has a price of 12000 raw, 19 percent VAT included, and 10 in stock.
    CashDeskWindowTest()
    {
        employee.loginAs(2, QStringLiteral("Kim"), TAccessRights::StaffPreset);
        setLanguage("English");
        server().setCashDesk(&desk);
        sql("INSERT INTO Taxes (TaxID, PercentVAT, TaxName) VALUES (90, 19, 'Full')");
        sql("INSERT INTO Products (ProdID, TaxID, ProdName, Price, Quantity, Show) VALUES (1, 90, 'Cola', 12000, 10, 1)");
    }
    // Takes the desk back from the server before the fixture destroys it.
    ~CashDeskWindowTest() override { server().setCashDesk(nullptr); }

    QString text(TextId id) { return runtime.languages().languageText(id); }
    // Formats with the server's settings, as the window does, so the expected cells compare as
    // text.
    QString money(Currency amount) { return MoneyFormat::of(server()).text(amount); }

    // A station admitted by the server and connected.
    TClient &admit(const QString &name)
    {
        // Each station gets a new GUID and stays in `stations` for the whole test, which keeps its
        // connection open. The configuration message shows the server has admitted it, so the
        // client can then be found by that GUID.
        stations.push_back(std::make_unique<TestStation>(NewGuidText()));
        TestStation &station = *stations.back();
        EXPECT_TRUE(station.connectTo(server().ListeningPort()));
        station.hello(name);
        EXPECT_TRUE(station.nextOf(TStationMessageType::smConfiguration));
        return *server().FindClientByGuid(station.guid());
    }
    // A pay-later session of ten minutes on the station admitted last.
    TClient &payingLater(const QString &name)
    {
        TClient &client = admit(name);
        // Waits for the session sales reply so that the session exists before the clock moves.
        // After ten minutes and a tick, the session has time to bill.
        stations.back()->send(StationMessages::postpaidStart());
        EXPECT_TRUE(stations.back()->nextOf(TStationMessageType::smSessionSales));
        clock.advanceMinutes(10);
        server().Tick();
        return client;
    }

    CashDeskWindow &window() { return desk.window(); }
    template<typename Widget>
    Widget *widget(const char *name)
    {
        // A missing widget fails the test with its name and yields null.
        auto *found = window().findChild<Widget *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Empty when nothing in the window has the focus.
    QString focused() { return window().focusWidget() ? window().focusWidget()->objectName() : QString(); }
    // Keys go where the focus is, as the operator's do; the window's shortcuts need it active.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Activates the window before every key, because the F-key shortcuts only fire in the
        // active window.
        activate();
        QTest::keyClick(window().focusWidget(), key, modifiers);
    }
    void type(const QString &typed)
    {
        activate();
        QTest::keyClicks(window().focusWidget(), typed);
    }
    void activate()
    {
        // Already active: no wait is needed.
        if (window().isActiveWindow())
            return;
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    QStringList lines()
    {
        QStringList shown;
        // Each row of grLines becomes its cells joined by " | ", for example "3x Cola | VAT |
        // total".
        const QAbstractItemModel *model = widget<QAbstractItemView>("grLines")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            shown.append(cells.join(u" | "));
        }
        return shown;
    }
    // The reasons shown on the page in view.
    QStringList errors()
    {
        QStringList shown;
        // Only visible labels with text count, so a reason left on a hidden page is not reported.
        for (const char *name : {"lbProductError", "lbCodeError", "lbTimeError", "lbCreditError", "lbItemError"})
            if (widget<QLabel>(name)->isVisible() && !widget<QLabel>(name)->text().isEmpty())
                shown.append(widget<QLabel>(name)->text());
        return shown;
    }
    QStringList shownPages()
    {
        QStringList pages;
        auto *tabs = widget<QTabWidget>("pcWares");
        // The pages shown follow the kind of sale: the cash sales page has products, codes and
        // other items, while prepaid time has its own page only.
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->isTabVisible(tab))
                pages.append(tabs->widget(tab)->objectName());
        return pages;
    }
    QStringList payChoices()
    {
        QStringList enabled;
        // Only the enabled pay choices are listed, in the order cash, credit, debit.
        for (const char *name : {"rbCash", "rbCredit", "rbDebit"})
            if (widget<QRadioButton>(name)->isEnabled())
                enabled.append(QString::fromLatin1(name));
        return enabled;
    }
    QStringList errorDialogs()
    {
        QStringList texts;
        // Only error dialogs, so questions and notes the window shows do not count.
        for (const RecordingDialogs::Shown &shown : dialogs.shown)
            if (shown.kind == TDialogKind::dtError)
                texts.append(shown.text);
        return texts;
    }

    PrintedReceipts receipts;
    // The desk prints into `receipts`. It is built after the fixture's context, which it uses.
    ConsoleCashDesk desk{context, &receipts, nullptr};
    std::vector<std::unique_ptr<TestStation>> stations;
};

TEST_F(CashDeskWindowTest, AStationsFinalBillOpensOnItsLinesAndEnterBooksItAndEndsTheSession)
{
    TClient &client = payingLater(QStringLiteral("PC-01"));
    ASSERT_NE(client.Session(), nullptr);

    // Handing over a final bill is what opens the window. Nothing is booked yet.
    ASSERT_TRUE(client.BillClient(TBillType::bltEnd));

    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), text(Texts::Main::FinalBillTitle) + QStringLiteral(" PC-01"));
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0].startsWith(text(Texts::CashDesk::MinutesWarePrefix) + u' '));
    // The single time line ends with the same amount as the total label, so that line is the whole
    // bill.
    EXPECT_TRUE(lines()[0].endsWith(QStringLiteral(" | ") + widget<QLabel>("lbTotal")->text()));
    EXPECT_EQ(focused(), QStringLiteral("btnBook"));
    EXPECT_EQ(count("Receipts"), 0) << "opening books nothing";

    // The focus is on btnBook, so Return books the bill. That ends the session and writes one
    // receipt for this station's client.
    press(Qt::Key_Return);

    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(client.Session(), nullptr);
    EXPECT_EQ(count("Receipts"), 1);
    EXPECT_EQ(value("SELECT ClientID FROM Receipts"), client.Item().Id());
    EXPECT_TRUE(errorDialogs().isEmpty());
}

TEST_F(CashDeskWindowTest, ACashSaleOfThreeColasIsTypedAndBookedFromTheKeyboard)
{
    // Cash sales open with the focus on the quantity field, so a quantity is typed first.
    desk.openCashSales();
    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), text(Texts::Main::CashSalesTitle));
    EXPECT_EQ(shownPages(), QStringList({QStringLiteral("tabProducts"), QStringLiteral("tabCodes"), QStringLiteral("tabOtherItems")}));
    ASSERT_EQ(focused(), QStringLiteral("edQuantity"));

    type(QStringLiteral("3"));
    press(Qt::Key_Return);

    // 3 × 12000 = 36000 raw. The included 19 percent VAT is 36000 × 19 / 119 = 5747.9, which
    // rounds to 5748.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("3x Cola | %1 | %2").arg(money(Currency::fromRaw(5748)), money(Currency::fromRaw(36000)))});
    EXPECT_EQ(widget<QLabel>("lbVatTotal")->text(), money(Currency::fromRaw(5748)));
    EXPECT_EQ(focused(), QStringLiteral("edQuantity")) << "the next product is typed at once";
    EXPECT_TRUE(widget<QLineEdit>("edQuantity")->text().isEmpty());

    // F10 books the sale as cash (PayType 0). Stock falls from 10 to 7, and one receipt with one
    // line is printed.
    press(Qt::Key_F10);

    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(value("SELECT PayType FROM Receipts"), 0);
    EXPECT_EQ(value("SELECT Quantity FROM Transactions WHERE WareID = 1"), 3);
    EXPECT_EQ(value("SELECT Amount FROM Transactions WHERE WareID = 1"), 36000);
    EXPECT_EQ(value("SELECT Quantity FROM Products WHERE ProdID = 1"), 7);
    ASSERT_EQ(receipts.printed.size(), 1);
    EXPECT_EQ(receipts.printed[0].size(), 1);
}

TEST_F(CashDeskWindowTest, ARefusedEntrySaysWhyBesideItsFieldAndBooksNothing)
{
    struct Case
    {
        Qt::Key page;
        const char *field;
        QString typed;
        QString error;
    };
    // F2 opens the products page and F6 the page for other items. Each case puts one bad value
    // into one field.
    const Case cases[] = {
        {Qt::Key_F2, "edQuantity", QStringLiteral("abc"), text(Texts::CashDesk::InvalidNumberError)},
        {Qt::Key_F2, "edQuantity", QStringLiteral("999999999"), text(Texts::CashDesk::AmountTooLargeError)},
        {Qt::Key_F6, "edItemPrice", QStringLiteral("99999999999999999999"), text(Texts::CashDesk::InvalidAmountError)},
        {Qt::Key_F6, "edItemPrice", QStringLiteral("1000000001"), text(Texts::CashDesk::AmountTooLargeError)},
        {Qt::Key_F6, "edItemPrice", QStringLiteral("-1"), text(Texts::CashDesk::NegativeAmountError)},
        {Qt::Key_F6, "edItemPrice", QStringLiteral("two"), text(Texts::CashDesk::InvalidAmountError)},
        {Qt::Key_F6, "edItemPrice", QStringLiteral("2.505"), text(Texts::CashDesk::TooManyDecimalsError).arg(2)},
        {Qt::Key_F6, "edItemName", QString(), text(Texts::CashDesk::EmptyNameError)},
    };
    // The "2.505" case and the TooManyDecimalsError argument of 2 both assume two currency digits.
    ASSERT_EQ(server().Settings().CurrencyDigits, 2);
    desk.openCashSales();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        press(c.page);
        // The name and the price are first set to good values, so only the field under test is
        // wrong.
        widget<QLineEdit>("edItemName")->setText(QStringLiteral("Repair"));
        widget<QLineEdit>("edItemPrice")->setText(QStringLiteral("5"));
        auto *field = widget<QLineEdit>(c.field);
        field->setFocus();
        field->clear();
        type(c.typed);
        press(Qt::Key_Return);

        // Exactly one reason is shown, and no line is added.
        EXPECT_EQ(errors(), QStringList{c.error});
        EXPECT_TRUE(lines().isEmpty());
        EXPECT_EQ(focused(), QString::fromLatin1(c.field)) << "the entry waits to be corrected";
    }
    // After all the refused entries, F9 leaves Transactions empty.
    press(Qt::Key_F9);
    EXPECT_EQ(count("Transactions"), 0);

    // A good entry clears the reason.
    desk.openCashSales();
    press(Qt::Key_F6);
    type(QStringLiteral("Repair"));
    // Tab moves from the name field to the price field.
    press(Qt::Key_Tab);
    type(QStringLiteral("-5"));
    press(Qt::Key_Return);
    ASSERT_FALSE(errors().isEmpty());
    widget<QLineEdit>("edItemPrice")->setFocus();
    widget<QLineEdit>("edItemPrice")->setText(QStringLiteral("5"));
    press(Qt::Key_Return);
    // A good value clears the earlier reason. The item is added and the focus goes back to the
    // name for the next item.
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(focused(), QStringLiteral("edItemName"));
}

TEST_F(CashDeskWindowTest, ABookingThatFailsIsToldAndStoresNothing)
{
    // Every insert into Transactions fails with 'disk full', as a full disk would.
    sql("CREATE TRIGGER RefuseLine BEFORE INSERT ON Transactions BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    desk.openCashSales();
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    ASSERT_EQ(lines().size(), 1);

    // Even when booking fails, the window closes and one error dialog appears. That dialog starts
    // with the BookingFailed text and carries the database's message.
    press(Qt::Key_F10);

    EXPECT_FALSE(window().isVisible());
    ASSERT_EQ(errorDialogs().size(), 1);
    EXPECT_TRUE(errorDialogs()[0].startsWith(text(Texts::CashDesk::BookingFailed).arg(QString()))) << errorDialogs()[0].toStdString();
    EXPECT_TRUE(errorDialogs()[0].contains(QStringLiteral("disk full")));
    EXPECT_EQ(count("Receipts"), 0);
    // The stock stays at 10 and no receipt is stored or printed: nothing from the failed booking
    // is kept.
    EXPECT_EQ(value("SELECT Quantity FROM Products WHERE ProdID = 1"), 10);
    EXPECT_TRUE(receipts.printed.isEmpty());
}

TEST_F(CashDeskWindowTest, PayPlayStartsAPrepaidSessionOnTheStationOrTellsWhyNot)
{
    struct Case
    {
        bool sessionMeanwhile;
        std::optional<TLoginResult> refused;
    };
    // The first case books normally. In the second, a postpaid session starts on the station just
    // before booking, and the server refuses with lrStationHasSession.
    const Case cases[] = {{false, std::nullopt}, {true, TLoginResult::lrStationHasSession}};
    int station = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sessionMeanwhile);
        // Each case uses a new station, PC-1 and then PC-2, and clears the dialogs so that only
        // its own are checked.
        TClient &client = admit(QStringLiteral("PC-%1").arg(++station));
        dialogs.shown.clear();

        desk.openPrepaidTime(&client);
        ASSERT_TRUE(window().isVisible());
        EXPECT_EQ(window().windowTitle(), text(Texts::Main::PrepaidSessionTitle));
        EXPECT_EQ(shownPages(), QStringList{QStringLiteral("tabPrepaidTime")});
        ASSERT_EQ(focused(), QStringLiteral("edMinutes"));

        // Return on the minutes shows the charged minutes and moves the focus to btnAddTime. The
        // next Return adds the line and moves the focus to btnBook.
        type(QStringLiteral("60"));
        press(Qt::Key_Return);
        EXPECT_EQ(widget<QLabel>("lbChargedMinutes")->text(), QStringLiteral("60"));
        ASSERT_EQ(focused(), QStringLiteral("btnAddTime"));
        press(Qt::Key_Return);
        ASSERT_EQ(lines().size(), 1);
        ASSERT_EQ(focused(), QStringLiteral("btnBook"));
        if (c.sessionMeanwhile)
            client.StartPostPaid();
        press(Qt::Key_Return);

        EXPECT_FALSE(window().isVisible());
        ASSERT_NE(client.Session(), nullptr);
        // When the booking is refused, the postpaid session stays, and the error dialog shows the
        // text for that login result.
        if (c.refused) {
            EXPECT_EQ(client.Session()->Item().SessionType(), TSessionType::stPostpaid);
            EXPECT_EQ(errorDialogs(), QStringList{LoginResultText(runtime.languages(), int(*c.refused)).value_or(QString())});
        } else {
            EXPECT_EQ(client.Session()->Item().SessionType(), TSessionType::stPrepaid);
            EXPECT_TRUE(errorDialogs().isEmpty());
        }
    }
}

TEST_F(CashDeskWindowTest, ABillHandedOverWhileASaleIsOpenWaitsForItsEnd)
{
    TClient &first = payingLater(QStringLiteral("PC-01"));
    TClient &second = payingLater(QStringLiteral("PC-02"));
    desk.openCashSales();

    // Both bills come in while the cash sale is open. The window keeps its cash sales title and
    // queues the bills in the order they arrived.
    ASSERT_TRUE(first.BillClient(TBillType::bltEnd));
    ASSERT_TRUE(second.BillClient(TBillType::bltProduct));

    EXPECT_EQ(window().windowTitle(), text(Texts::Main::CashSalesTitle));
    EXPECT_EQ(desk.waiting(), QStringList({QStringLiteral("PC-01"), QStringLiteral("PC-02")}));
    EXPECT_TRUE(widget<QLabel>("lbWaiting")->text().contains(QStringLiteral("PC-01, PC-02")));

    // Escape cancels the cash sale. The next waiting bill then opens, not at once, so the test
    // waits for the window.
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().isVisible(); }, TestStation::TimeoutMs));
    EXPECT_EQ(window().windowTitle(), text(Texts::Main::FinalBillTitle) + QStringLiteral(" PC-01"));
    EXPECT_EQ(desk.waiting(), QStringList{QStringLiteral("PC-02")});

    // Products for PC-02 start on their page.
    press(Qt::Key_Return);
    // Return books PC-01's final bill and ends its session. PC-02's product bill then opens at the
    // quantity field, and the queue is empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().isVisible(); }, TestStation::TimeoutMs));
    EXPECT_EQ(first.Session(), nullptr);
    EXPECT_EQ(window().windowTitle(), text(Texts::Main::BillTitle) + QStringLiteral(" PC-02"));
    EXPECT_EQ(focused(), QStringLiteral("edQuantity"));
    EXPECT_TRUE(desk.waiting().isEmpty());
}

TEST_F(CashDeskWindowTest, ACodeAddedAndRemovedAgainIsNotSold)
{
    // Two unsold codes, AAA and BBB, are on offer.
    sql("INSERT INTO CodeAccounts (CodeID, Code, Credit, Sold) VALUES (1, 'AAA', 20000, 0), (2, 'BBB', 50000, 0)");
    const auto codesOffered = [this] { return widget<QAbstractItemView>("grCodes")->model()->rowCount(); };
    desk.openCashSales();
    press(Qt::Key_F3);
    ASSERT_EQ(focused(), QStringLiteral("grCodes"));
    ASSERT_EQ(codesOffered(), 2);

    // Return adds the selected code, AAA, and the code grid then offers only BBB.
    press(Qt::Key_Return);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0].startsWith(text(Texts::CashDesk::CodeWarePrefix) + QStringLiteral(" AAA | ")));
    EXPECT_EQ(codesOffered(), 1) << "a code in the sale is offered no more";
    // F8 moves to the lines, where Delete removes the code line and offers both codes again.
    press(Qt::Key_F8);
    press(Qt::Key_Delete);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(codesOffered(), 2);

    // A Cola is added and F9 books the sale. The one transaction is the Cola, and no code is
    // marked as sold.
    press(Qt::Key_F2);
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    press(Qt::Key_F9);

    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(count("Transactions"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CodeAccounts WHERE Sold <> 0"), 0);
}

TEST_F(CashDeskWindowTest, TheSaleBeingPaidSaysHowItMayBePaid)
{
    struct Case
    {
        std::optional<TBillType> bill; // none: the console's cash sales
        QStringList choices;
    };
    // Cash sales allow cash only. A station's product bill allows cash or debit. A final bill
    // allows cash only. Cash is checked in every case.
    const Case cases[] = {
        {std::nullopt, {QStringLiteral("rbCash")}},
        {TBillType::bltProduct, {QStringLiteral("rbCash"), QStringLiteral("rbDebit")}},
        {TBillType::bltEnd, {QStringLiteral("rbCash")}},
    };
    int station = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(station);
        if (c.bill)
            ASSERT_TRUE(payingLater(QStringLiteral("PC-%1").arg(++station)).BillClient(*c.bill));
        else
            desk.openCashSales();
        ASSERT_TRUE(window().isVisible());
        EXPECT_EQ(payChoices(), c.choices);
        EXPECT_TRUE(widget<QRadioButton>("rbCash")->isChecked());
        // Closes the window without booking before the next case opens it again.
        window().reject();
    }
}

TEST_F(CashDeskWindowTest, AnAppliedOrderStaysWhenItsBillIsCancelledAndGoesWhenItIsBooked)
{
    payingLater(QStringLiteral("PC-01"));
    TOrderRec line{};
    line.ProdID = 1;
    line.ProdName = QStringLiteral("Cola");
    line.Quantity = 2;
    line.Price = Currency::fromRaw(12000);
    QSignalSpy ordered(&server(), &TServer::newOrder);
    // The station sends an order for 2 Colas. newOrder shows the server has received it.
    stations.back()->send(StationMessages::order(std::span<const TOrderRec>(&line, 1)));
    ASSERT_TRUE(ordered.wait(TestStation::TimeoutMs));
    // The main window's orders, whose "apply" opens the cash desk on the order.
    OrdersModel orders(server());
    ASSERT_EQ(orders.requery(), 0);

    // Applying the order opens the cash desk on its line. Escape cancels the bill, and the order
    // stays.
    ASSERT_TRUE(orders.applyOrder(0));
    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(lines().size(), 1);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(count("Orders"), 1);

    // Applied again and booked with Return, the order is gone and 2 Colas are recorded in
    // Transactions.
    ASSERT_TRUE(orders.applyOrder(0));
    ASSERT_EQ(focused(), QStringLiteral("btnBook"));
    press(Qt::Key_Return);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(count("Orders"), 0);
    EXPECT_EQ(value("SELECT Quantity FROM Transactions WHERE WareID = 1"), 2);
    EXPECT_TRUE(errorDialogs().isEmpty());
}

TEST_F(CashDeskWindowTest, TheMainWindowsCommandsOpenTheConsolesCashDeskForTheWholeRun)
{
    TClient &client = payingLater(QStringLiteral("PC-01"));
    {
        // Started with the desktop: the administrator is on duty without a login dialog.
        ConsoleWindows windows(runtime, clock, true);
        MainWindow &main = windows.mainWindow();
        main.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.ready(); }, TestStation::TimeoutMs));
        // The windows register their own cash desk with the server, in place of the fixture's.
        EXPECT_EQ(server().CashDesk(), &windows.cashDesk());
        auto *list = main.findChild<QTreeView *>(QStringLiteral("tlClients"));
        // The first client row, PC-01, is selected so that the station's commands are enabled.
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        CashDeskWindow &cashDesk = windows.cashDesk().window();

        struct Case
        {
            const char *command;
            QString title;
        };
        const Case cases[] = {
            {"btnCashSales", text(Texts::Main::CashSalesTitle)},
            {"btnBillSession", text(Texts::Main::FinalBillTitle) + QStringLiteral(" PC-01")},
            {"miSellProducts", text(Texts::Main::BillTitle) + QStringLiteral(" PC-01")},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.command);
            QAction *command = main.findChild<QAction *>(QString::fromLatin1(c.command));
            ASSERT_TRUE(command && command->isEnabled());
            command->trigger();
            EXPECT_TRUE(cashDesk.isVisible());
            EXPECT_EQ(cashDesk.windowTitle(), c.title);
            // Each bill is cancelled, so the next command finds the window closed and the session
            // still running.
            cashDesk.reject();
        }
        EXPECT_NE(client.Session(), nullptr) << "a cancelled bill books nothing";
    }
    // When the windows are destroyed, the server is left without a cash desk.
    EXPECT_EQ(server().CashDesk(), nullptr);
}

} // namespace
