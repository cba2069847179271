#pragma once

#include "accounts/EmployeeLogin.h"
#include "gui/common/ConsoleContext.h"
#include "gui/dialogs/ModalOperatorDialogs.h"

#include <memory>

class AccountTransactionsWindow;
class Clock;
class ConsoleCashDesk;
class EmployeeLoginDialog;
class MainWindow;
class ReceiptPrinter;
class ReceiptPrinting;
class ProductsWindow;
class ReceiptReprintWindow;
class ServerRuntime;

// The console's windows over a running server, made once and kept for the whole run: the employee
// on duty, the operator's dialogs, the employee login, the main window, which starts the shift
// (and with it the server) at its first activation, the cash desk the server hands its bills to,
// and the windows the menus open.
class ConsoleWindows final
{
    Q_DISABLE_COPY_MOVE(ConsoleWindows)

public:
    // autostart: the console was started with the desktop session, so the first shift is the
    // administrator's without a login.
    ConsoleWindows(ServerRuntime &runtime, const Clock &clock, bool autostart);
    ~ConsoleWindows();

    ConsoleContext &context() { return m_context; }
    MainWindow &mainWindow() { return *m_mainWindow; }
    ConsoleCashDesk &cashDesk() { return *m_cashDesk; }
    // What the cash desk prints its receipts with.
    ReceiptPrinting &receiptPrinting();
    ReceiptReprintWindow &receiptReprint() { return *m_receiptReprint; }
    AccountTransactionsWindow &accountTransactions() { return *m_accountTransactions; }

private:
    EmployeeLogin m_employee;
    ModalOperatorDialogs m_dialogs;
    ConsoleContext m_context;
    std::unique_ptr<EmployeeLoginDialog> m_employeeLogin;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<ConsoleCashDesk> m_cashDesk;
    std::unique_ptr<ReceiptPrinter> m_receiptPrinter;
    std::unique_ptr<ReceiptReprintWindow> m_receiptReprint;
    std::unique_ptr<AccountTransactionsWindow> m_accountTransactions;
    // Owned by the main window.
    ProductsWindow *m_products = nullptr;
};
