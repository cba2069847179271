#pragma once

#include "accounts/EmployeeLogin.h"
#include "gui/common/ConsoleContext.h"
#include "gui/dialogs/ModalOperatorDialogs.h"

#include <memory>

class Clock;
class EmployeeLoginDialog;
class MainWindow;
class ProductsWindow;
class ServerRuntime;

// The console's windows over a running server, made once and kept for the whole run: the employee
// on duty, the operator's dialogs, the employee login and the main window, which starts the shift
// (and with it the server) at its first activation, and the windows its menus open.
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

private:
    EmployeeLogin m_employee;
    ModalOperatorDialogs m_dialogs;
    ConsoleContext m_context;
    std::unique_ptr<EmployeeLoginDialog> m_employeeLogin;
    std::unique_ptr<MainWindow> m_mainWindow;
    // Owned by the main window.
    ProductsWindow *m_products = nullptr;
};
