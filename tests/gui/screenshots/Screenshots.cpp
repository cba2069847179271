// Draws the console's windows as a café sees them, a dozen stations in every state, on the
// offscreen platform, and writes each as a PNG into the folder given (docs/screenshots): the
// pictures of the README and the guide. scripts/screenshots runs it.

#include "base/DateTime.h"
#include "billing/sales/TSales.h"
#include "cashdesk/ReceiptTransactionsModel.h"
#include "console/ServerRuntime.h"
#include "data/Database.h"
#include "data/TDBConnection.h"
#include "data/TkxServerDataSet.h"
#include "data/WriteBatch.h"
#include "base/TextUtils.h"
#include "gui/ConsoleWindows.h"
#include "gui/cashdesk/CashDeskWindow.h"
#include "gui/cashdesk/ConsoleCashDesk.h"
#include "gui/dialogs/DialogWindow.h"
#include "gui/dialogs/EmployeeLoginDialog.h"
#include "gui/dialogs/SplashWindow.h"
#include "gui/main/MainWindow.h"
#include "gui/receipts/AccountTransactionsWindow.h"
#include "gui/receipts/ReceiptPrinter.h"
#include "gui/receipts/ReceiptReprintWindow.h"
#include "gui/products/ProductsWindow.h"
#include "link/StationMessageType.h"
#include "link/StationMessages.h"
#include "platform/NullSoundPlayer.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include "common/Sql.h"
#include "console/TestServerOptions.h"
#include "data/BookedSales.h"
#include "server/TestStation.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>
#include <QTextStream>
#include <QTreeView>

#include <map>
#include <memory>

namespace {

// Prints the message to stderr and ends the process with status 1, so a failed step leaves no
// half-finished run.
[[noreturn]] void fail(const QString &message)
{
    QTextStream(stderr) << "screenshots: " << message << Qt::endl;
    std::exit(1);
}

// Every setup step is checked through this helper; the first failing one stops the program with
// its text.
void require(bool condition, const char *what)
{
    if (!condition)
        fail(QString::fromLatin1(what));
}

// A café in the middle of an afternoon: its server, its stations and the windows over them.
class Cafe final : public SqlAccess
{
public:
    // The clock starts at a fixed moment, 13:05, so every screenshot shows the same times.
    explicit Cafe(const QString &folder)
        : m_clock(DateTime::fromDate(QDate(2026, 3, 2)) + DateTime::encodeTime(13, 5, 0))
    {
        // The server keeps its data in a subfolder of the given folder and plays its sounds
        // through the null player.
        m_started = ServerRuntime::start(TestServerOptions(QDir(folder).filePath(QStringLiteral("quillon"))), m_clock, m_sounds);
        require(m_started.runtime != nullptr, "the server did not start");
        // Ticket stations are allowed before any station connects, and openForTheAfternoon admits
        // Ticket-1 with kind 1. RefreshSettings then makes the server reread the changed row.
        sql("UPDATE Setting SET AllowTicketStations = 1, TicketStationPassword = ''");
        server().RefreshSettings();
    }

    SQLite::Database &db() override { return runtime().database().database()->connection(); }
    ServerRuntime &runtime() { return *m_started.runtime; }
    TServer &server() { return runtime().server(); }
    ManualClock &clock() { return m_clock; }

    // Connects a station under a fresh GUID and greets the server by name. It waits for the
    // configuration message before storing the station by name. Storing it again under the same
    // name destroys the earlier one.
    TestStation &admit(const QString &name, quint8 kind = 0)
    {
        auto station = std::make_unique<TestStation>(NewGuidText());
        require(station->connectTo(server().ListeningPort()), "a station could not connect");
        station->hello(name, kind);
        require(bool(station->nextOf(TStationMessageType::smConfiguration)), "a station was not admitted");
        // The reference is taken before the move, while the pointer still owns the station. The
        // object keeps its address inside the map, so the returned reference stays valid.
        TestStation &admitted = *station;
        m_stations[name] = std::move(station);
        return admitted;
    }

    // The station must already be connected; the pointer found by its GUID is dereferenced
    // unchecked.
    TClient &clientOf(const TestStation &station) { return *server().FindClientByGuid(station.guid()); }
    // at() throws for a name that was never admitted.
    TestStation &station(const QString &name) { return *m_stations.at(name); }

    // Sends the request and waits for the session's sales message, which shows the server accepted
    // it.
    void startPayLater(TestStation &station)
    {
        station.send(StationMessages::postpaidStart());
        require(bool(station.nextOf(TStationMessageType::smSessionSales)), "a pay-later session did not start");
    }

    // Sessions of every kind, started over the afternoon, and stations that left.
    void openForTheAfternoon()
    {
        sql("INSERT INTO UserAccounts (UserName, Password, Active, Credit, SessionPricingID) VALUES ('anna', ?, 1, ?, 1)",
            PasswordDigest(QStringLiteral("secret")).toStdString(), Currency::fromRaw(125000).raw());
        sql("INSERT INTO CodeAccounts (Code, Active, Credit, SessionPricingID) VALUES ('K7Q2-9XPA', 1, ?, 1)", Currency::fromRaw(80000).raw());

        // PC-08 starts first. The clock then jumps 25 × 60 − 40 = 1460 minutes, 24 h 20 min, so
        // its session has run for over a day when the others begin at 13:25 the next day.
        TestStation &marathon = admit(QStringLiteral("PC-08"));
        startPayLater(marathon);
        m_clock.advanceMinutes(25 * 60 - 40);
        for (const char *name : {"PC-01", "PC-02", "PC-03", "PC-04", "PC-05", "PC-06", "PC-07"})
            admit(QString::fromLatin1(name));
        startPayLater(*m_stations.at(QStringLiteral("PC-01")));
        m_clock.advanceMinutes(14);
        startPayLater(*m_stations.at(QStringLiteral("PC-06")));
        m_stations.at(QStringLiteral("PC-03"))->loginUser(QStringLiteral("anna"), QStringLiteral("secret"));
        require(bool(m_stations.at(QStringLiteral("PC-03"))->nextOf(TStationMessageType::smSessionSales)), "anna did not log in");
        m_clock.advanceMinutes(9);
        // A cash prepaid start for PC-04 carries 50000 raw of credit, and it must report
        // lrSuccess.
        const TSaleRec credit = SaleRecord(TWareType::wtCredit, -1, QStringLiteral("Credit"), 1, Currency(), Currency::fromRaw(50000));
        require(clientOf(*m_stations.at(QStringLiteral("PC-04"))).StartPrePaid(TPayType::ptCash, {credit}) == TLoginResult::lrSuccess,
                "the prepaid session did not start");
        m_stations.at(QStringLiteral("PC-05"))->loginCode(QStringLiteral("K7Q2-9XPA"));
        require(bool(m_stations.at(QStringLiteral("PC-05"))->nextOf(TStationMessageType::smSessionSales)), "the code did not log in");
        for (const char *name : {"PC-09", "PC-10", "PC-11", "PC-12"})
            admit(QString::fromLatin1(name));
        admit(QStringLiteral("Ticket-1"), 1);
        m_clock.advanceMinutes(7);
        startPayLater(*m_stations.at(QStringLiteral("PC-09")));
        m_clock.advanceMinutes(6);
        // After PC-09 starts at 13:55 and six more minutes pass, Tick lets the server process the
        // running sessions at 14:01.
        server().Tick();

        // PC-06 is done and waits at the counter; PC-11 left; PC-12 is switched off in the stations'
        // administration.
        m_stations.at(QStringLiteral("PC-06"))->send(StationMessages::logoutRequest());
        require(bool(m_stations.at(QStringLiteral("PC-06"))->nextOf(TStationMessageType::smLoggedOut)), "PC-06 did not log out");
        m_stations.at(QStringLiteral("PC-11"))->connection().disconnectFromServer();
        // Polls until the server notices the dropped connection, giving up after
        // TestStation::TimeoutMs.
        require(QTest::qWaitFor([&] { return !clientOf(*m_stations.at(QStringLiteral("PC-11"))).Connected(); }, TestStation::TimeoutMs),
                "PC-11 stayed");
        // Deactivation is written straight to the table, so RefreshClients is needed for the
        // server to reload its clients.
        sql("UPDATE Clients SET Active = 0 WHERE ClientName = 'PC-12'");
        server().RefreshClients();
        m_clock.advanceMinutes(3);
        server().Tick();
        // The final tick runs at 14:04; the short wait then lets queued socket and GUI events be
        // handled before the windows are built.
        QTest::qWait(200);
    }

    // A sale at the counter, and anna's top-up and what she bought from her credit since: the
    // receipt's number.
    int bookReceipts()
    {
        // The receipt header is two lines joined by char(10), a newline, and the page width is set
        // to 80.
        sql("UPDATE Setting SET CurrencySymbol = '€', CurrencyPlacement = 1, CurrencyDigits = 2,"
            " ReceiptHeader = 'Café Zentral' || char(10) || 'Marktplatz 4, Lindau', ReceiptFooter = 'Thank you for your visit!',"
            " ReceiptPageWidth = 80");
        server().RefreshSettings();
        // The counter sale is a cash receipt with no account; its id is returned at the end for
        // the reprint window.
        const int counter = receipt(TPayType::ptCash, TAccountType::atNone, -1);
        sell(counter, TWareType::wtProduct, QStringLiteral("Cola 0.5 l"), 50000, 2);
        sell(counter, TWareType::wtProduct, QStringLiteral("Crisps"), 18000);
        sell(counter, TWareType::wtPrint, QStringLiteral("4 pages"), 4000);
        sell(counter, TWareType::wtAnother, QStringLiteral("Headset rent, two hours"), 30000);
        // Account id 1 is the one later shown as anna's transactions. The clock advances of 50 and
        // 40 minutes give her three receipts different times.
        sell(receipt(TPayType::ptCash, TAccountType::atUser, 1), TWareType::wtCredit, QStringLiteral("10.00 €"), 100000);
        m_clock.advanceMinutes(50);
        sell(receipt(TPayType::ptCredit, TAccountType::atUser, 1), TWareType::wtProduct, QStringLiteral("Coffee"), 20000);
        m_clock.advanceMinutes(40);
        sell(receipt(TPayType::ptCredit, TAccountType::atUser, 1), TWareType::wtMinutes, QStringLiteral("1:30 h"), 45000);
        return counter;
    }

    // The counter's goods: drinks and snacks, the crisps nearly sold out.
    void stockTheShelves()
    {
        // Tax 1 becomes 19 % and tax 2 is added at 7 %; the products below refer to these ids.
        sql("UPDATE Taxes SET PercentVAT = 19 WHERE TaxID = 1");
        sql("INSERT INTO Taxes (TaxID, PercentVAT, TaxName) VALUES (2, 7, 'Reduced')");
        sql("INSERT INTO ProductGrps (ProdGrpID, ProdGrpName) VALUES (1, 'Drinks'), (2, 'Snacks'), (3, 'Services')");
        // The rows cover several stock states. Energy drink at 8 is below its warning level of 10.
        // Orange juice is out of stock and hidden with Show 0. Crisps start at 7 against a warning
        // level of 5.
        sql("INSERT INTO Products (ProdGrpID, TaxID, ProdName, Cost, Price, Quantity, WarningQuantity, Show) VALUES"
            " (1, 1, 'Cola 0.5 l', 8000, 25000, 46, 12, 1), (1, 1, 'Mineral water 0.5 l', 4000, 18000, 31, 12, 1),"
            " (1, 1, 'Energy drink 0.25 l', 11000, 29000, 8, 10, 1), (1, 2, 'Coffee', 3000, 20000, 200, 20, 1),"
            " (1, 2, 'Orange juice 0.33 l', 7000, 22000, 0, 6, 0),"
            " (2, 2, 'Crisps', 6000, 18000, 7, 5, 1), (2, 2, 'Chocolate bar', 4000, 12000, 25, 5, 1),"
            " (3, 1, 'Printing, per page', 0, 1500, 0, 0, 1)");
    }

    // Two bags of crisps sold over the counter: down to the warning level.
    void sellCrisps()
    {
        TkxDataSet &dataSet = runtime().dataSet();
        // The batch object lives until the function returns, spanning the stock change. Taking 2
        // from Crisps gives 7 − 2 = 5, its warning level.
        const WriteBatch sale(&dataSet);
        dataSet.TakeFromStock(int(value("SELECT ProdID FROM Products WHERE ProdName = 'Crisps'")), 2);
    }

    // Builds one order line per product with quantity 1 and the given raw price, then sends them
    // from the named station as one order.
    void orderFrom(const QString &name, const QList<std::pair<QString, qint64>> &products)
    {
        TOrderList lines;
        for (const auto &[product, price] : products) {
            TOrderRec line{};
            line.Quantity = 1;
            line.Price = Currency::fromRaw(price);
            line.ProdName = product;
            line.PercentVAT = Currency::fromRaw(190000);
            lines.append(line);
        }
        m_stations.at(name)->send(StationMessages::order(lines));
    }

    void messageFrom(const QString &name, const QString &text)
    {
        TMessageRec message{};
        // The message carries the server's GUID in its Guid field.
        message.Guid = ServerGuid.toString();
        message.Text = text;
        m_stations.at(name)->send(StationMessages::message(message));
    }

private:
    // These helpers book through BookedSales with the café's own clock, so receipts carry the
    // simulated afternoon's times.
    int receipt(TPayType payType, TAccountType accountType, int accountId)
    {
        return BookedSales::receipt(runtime().dataSet(), m_clock.now(), payType, accountType, accountId);
    }
    void sell(int receiptId, TWareType wareType, const QString &name, qint64 amount, int quantity = 1)
    {
        BookedSales::line(runtime().dataSet(), receiptId, wareType, name, amount, quantity);
    }

    ManualClock m_clock;
    NullSoundPlayer m_sounds;
    ServerRuntime::Start m_started;
    // Members are destroyed in reverse order of declaration. The stations therefore disconnect
    // before the runtime in m_started goes, and that runtime goes before the clock and sound
    // player it was started with.
    std::map<QString, std::unique_ptr<TestStation>> m_stations;
};

// Processes pending events first so layout and paint changes appear in the grab. It then writes
// name.png into the folder and prints the path on stdout.
void save(QWidget &window, const QDir &folder, const QString &name)
{
    QApplication::processEvents();
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    require(window.grab().save(file), "a picture could not be written");
    QTextStream(stdout) << file << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    // Exactly one argument, the output folder, is accepted.
    if (argc != 2)
        fail(QStringLiteral("usage: quillon_screenshots FOLDER"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parent folders and succeeds if the folder already exists.
    require(QDir().mkpath(folder.path()), "the folder could not be made");

    // The café's server data lives in a temporary folder. The folder is removed when root is
    // destroyed, after cafe, which is declared later and destroyed first.
    QTemporaryDir root;
    Cafe cafe(root.path());
    Languages &languages = cafe.runtime().languages();
    languages.setLanguage(QStringLiteral("English"));
    cafe.openForTheAfternoon();
    cafe.stockTheShelves();

    ConsoleWindows windows(cafe.runtime(), cafe.clock(), true);
    MainWindow &main = windows.mainWindow();
    main.resize(1180, 640);
    main.show();
    require(QTest::qWaitFor([&] { return main.ready(); }, TestStation::TimeoutMs), "nobody logged in");
    main.showNormal();
    cafe.messageFrom(QStringLiteral("PC-03"), QStringLiteral("Could I get another cola, please?"));
    cafe.messageFrom(QStringLiteral("PC-09"), QStringLiteral("The headset on this PC crackles."));
    cafe.orderFrom(QStringLiteral("PC-03"), {{QStringLiteral("Cola 0.5 l"), 25000}, {QStringLiteral("Crisps"), 18000}});
    cafe.orderFrom(QStringLiteral("PC-09"), {{QStringLiteral("Coffee"), 20000}});
    cafe.sellCrisps();
    QTest::qWait(300);
    auto *list = main.findChild<QTreeView *>(QStringLiteral("tlClients"));
    // Row 2 of the station list is made current before any page is captured.
    list->setCurrentIndex(list->model()->index(2, 0));
    const auto showPage = [&](const char *button) {
        main.findChild<QAbstractButton *>(QString::fromLatin1(button))->click();
    };

    // Each pass draws the same windows. Files get no suffix for English and "-de" for Deutsch.
    for (const QString &language : {QStringLiteral("English"), QStringLiteral("Deutsch")}) {
        languages.setLanguage(language);
        const QString suffix = language == QStringLiteral("English") ? QString() : QStringLiteral("-de");
        showPage("btnClients");
        save(main, folder, QStringLiteral("main-window") + suffix);
        showPage("btnOrders");
        save(main, folder, QStringLiteral("orders") + suffix);
        showPage("btnMessages");
        save(main, folder, QStringLiteral("messages") + suffix);
        showPage("btnClients");

        EmployeeLoginDialog login(windows.context());
        login.show();
        save(login, folder, QStringLiteral("employee-login") + suffix);

        // PC-06 logged out and is billed at the counter, with a cola bought on the way out.
        CashDeskWindow &cashDesk = windows.cashDesk().window();
        // Billing PC-06 at the end of its session must bring up the cash desk window, which is
        // checked next.
        require(bool(cafe.clientOf(cafe.station(QStringLiteral("PC-06"))).BillClient(TBillType::bltEnd)), "PC-06 could not be billed");
        require(cashDesk.isVisible(), "the cash desk did not open");
        cashDesk.resize(900, 540);
        cashDesk.activateWindow();
        // Key clicks go to the focused widget, so the cash desk must be the active window first.
        require(QTest::qWaitForWindowActive(&cashDesk), "the cash desk did not come to the front");
        QTest::keyClick(cashDesk.focusWidget(), Qt::Key_F2);
        QTest::keyClicks(cashDesk.focusWidget(), QStringLiteral("2"));
        QTest::keyClick(cashDesk.focusWidget(), Qt::Key_Return);
        save(cashDesk, folder, QStringLiteral("cash-desk") + suffix);
        // Rejecting closes the cash desk before it is opened again for prepaid time.
        cashDesk.reject();

        // An hour of prepaid time sold for PC-10, priced before it is added.
        windows.cashDesk().openPrepaidTime(&cafe.clientOf(cafe.station(QStringLiteral("PC-10"))));
        cashDesk.activateWindow();
        require(QTest::qWaitForWindowActive(&cashDesk), "the cash desk did not come to the front");
        QTest::keyClicks(cashDesk.focusWidget(), QStringLiteral("60"));
        QTest::keyClick(cashDesk.focusWidget(), Qt::Key_Return);
        save(cashDesk, folder, QStringLiteral("cash-desk-prepaid-time") + suffix);
        cashDesk.reject();
        // Triggering the menu action brings up the products window, found by its object name.
        main.findChild<QAction *>(QStringLiteral("miProducts"))->trigger();
        auto *products = main.findChild<ProductsWindow *>(QStringLiteral("frmProducts"));
        require(products != nullptr, "the products window is not there");
        products->resize(860, 420);
        auto *productList = products->findChild<QTableView *>(QStringLiteral("grProducts"));
        // Row 1 is current when editProduct and editGroup open their dialogs. Each dialog is
        // captured and then rejected.
        productList->setCurrentIndex(productList->model()->index(1, 0));
        save(*products, folder, QStringLiteral("products") + suffix);
        products->editProduct();
        auto *productEdit = products->findChild<QDialog *>(QStringLiteral("frmEditProduct"));
        save(*productEdit, folder, QStringLiteral("product-edit") + suffix);
        productEdit->reject();
        products->editGroup();
        auto *groupEdit = products->findChild<QDialog *>(QStringLiteral("frmEditProductGroup"));
        save(*groupEdit, folder, QStringLiteral("product-group-edit") + suffix);
        groupEdit->reject();
        products->close();
    }
    // The dialog texts below are read in English when the array is built.
    languages.setLanguage(QStringLiteral("English"));

    // One dialog of each kind, each with its own buttons and a stored text, saved under the given
    // name.
    const struct
    {
        const char *name;
        TDialogKind kind;
        OperatorDialogs::Buttons buttons;
        QString text;
    } dialogs[] = {
        {"dialog-question", TDialogKind::dtQuestion, {TDialogButton::dbYes, TDialogButton::dbNo},
         languages.languageText(Texts::Main::CloseProgramQuestion)},
        {"dialog-error", TDialogKind::dtError, {TDialogButton::dbOk}, languages.languageText(Texts::EmployeeLogin::WrongPassword)},
        {"dialog-warning", TDialogKind::dtWarning, {TDialogButton::dbOk, TDialogButton::dbCancel},
         languages.languageText(Texts::Main::CancelSessionQuestion)},
        {"dialog-information", TDialogKind::dtInformation, {TDialogButton::dbOk}, languages.languageText(Texts::EmployeeLogin::Help)},
    };
    for (const auto &dialog : dialogs) {
        // Each dialog window is created, shown and destroyed within one iteration.
        DialogWindow window(languages, cafe.runtime().notifications());
        window.setup(dialog.text, dialog.kind, dialog.buttons);
        window.show();
        save(window, folder, QString::fromLatin1(dialog.name));
    }

    // The receipts are booked only now, after the interactive screens. The returned counter
    // receipt is shown in both language passes.
    const int receiptId = cafe.bookReceipts();
    for (const QString &language : {QStringLiteral("English"), QStringLiteral("Deutsch")}) {
        languages.setLanguage(language);
        const QString suffix = language == QStringLiteral("English") ? QString() : QStringLiteral("-de");
        // The reprint and transactions windows are reused: each is shown for its data, captured,
        // then closed.
        ReceiptReprintWindow &reprint = windows.receiptReprint();
        reprint.showFor(receiptId);
        save(reprint, folder, QStringLiteral("receipt-reprint") + suffix);
        reprint.close();
        AccountTransactionsWindow &transactions = windows.accountTransactions();
        transactions.showFor(TAccountType::atUser, 1, QStringLiteral("anna"));
        save(transactions, folder, QStringLiteral("account-transactions") + suffix);
        transactions.close();
    }
    languages.setLanguage(QStringLiteral("English"));
    const QString receiptFile = folder.filePath(QStringLiteral("receipt.png"));
    // Draws the lines still held by the reprint window's model, the counter receipt, at 203 dpi;
    // for the 80 mm width that is 640 pixels.
    require(ReceiptPrinter(windows.context()).image(windows.receiptReprint().model().Lines(), 203).save(receiptFile), "the receipt could not be drawn");
    QTextStream(stdout) << receiptFile << Qt::endl;

    // The splash window is captured last. The run ends with status 0 only after every picture has
    // been written.
    SplashWindow splash;
    splash.show();
    save(splash, folder, QStringLiteral("splash"));
    return 0;
}
