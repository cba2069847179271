/*
 * Builds the console's windows around one context made from the server runtime: the employee login
 * dialog, the main window with its shift callbacks, receipt printing and reprinting, account
 * transactions, the cash desk and the products window. Named buttons and a menu item of the main
 * window are bound to openers that reach the cash desk and the products window. The cash desk
 * stays registered with the server until the destructor unregisters it, before the windows are
 * destroyed.
 */
#include "gui/ConsoleWindows.h"

#include "console/ServerRuntime.h"
#include "gui/cashdesk/ConsoleCashDesk.h"
#include "gui/dialogs/EmployeeLoginDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/products/ProductsWindow.h"
#include "gui/receipts/AccountTransactionsWindow.h"
#include "gui/receipts/ReceiptPrinter.h"
#include "gui/receipts/ReceiptReprintWindow.h"
#include "server/TServer.h"

ConsoleWindows::ConsoleWindows(ServerRuntime &runtime, const Clock &clock, bool autostart)
    : m_dialogs(runtime.languages(), runtime.notifications())
    , m_context{runtime.server(), runtime.dataSet(), runtime.languages(), runtime.notifications(), m_employee, m_dialogs, clock}
    , m_employeeLogin(std::make_unique<EmployeeLoginDialog>(m_context))
{
    MainWindow::Shift shift;
    shift.askForEmployee = [this] { m_employeeLogin->exec(); };
    // runtime is captured by reference, so it must outlive the main window.
    shift.activateServer = [&runtime] { return runtime.activateServer(); };
    shift.autostart = autostart;
    m_mainWindow = std::make_unique<MainWindow>(m_context, std::move(shift));
    m_receiptPrinter = std::make_unique<ReceiptPrinter>(m_context);
    m_receiptReprint = std::make_unique<ReceiptReprintWindow>(m_context, *m_receiptPrinter);
    m_accountTransactions = std::make_unique<AccountTransactionsWindow>(m_context);

    // The cash desk's window takes the main window as its parent. The openers reach it through
    // this, so they rely on m_cashDesk living as long as the main window does.
    m_cashDesk = std::make_unique<ConsoleCashDesk>(m_context, m_receiptPrinter.get(), m_mainWindow.get());
    m_context.server.setCashDesk(m_cashDesk.get());
    m_mainWindow->setOpener(QStringLiteral("btnCashSales"), [this](TClient *) { m_cashDesk->openCashSales(); });
    m_mainWindow->setOpener(QStringLiteral("btnStartPrepaidSession"), [this](TClient *current) { m_cashDesk->openPrepaidTime(current); });
    // Unlike the other windows, this one is not held by a unique_ptr; it is created with new and
    // handed the main window, which the destructor resets.
    m_products = new ProductsWindow(m_context, m_mainWindow.get());
    m_mainWindow->setOpener(QStringLiteral("miProducts"), [this](TClient *) { m_products->showWindow(); });
}

// The cash desk goes first, with its window, which is the main window's child; then the main
// window, whose lists and panels hold on to the context.
ConsoleWindows::~ConsoleWindows()
{
    // The cash desk is unregistered before it is destroyed, so the server never reaches a
    // destroyed cash desk.
    m_context.server.setCashDesk(nullptr);
    m_cashDesk.reset();
    m_mainWindow.reset();
}

ReceiptPrinting &ConsoleWindows::receiptPrinting()
{
    // The printer is built in the constructor, so the reference is valid for as long as this
    // object lives.
    return *m_receiptPrinter;
}
