#include "gui/ConsoleWindows.h"

#include "console/ServerRuntime.h"
#include "gui/dialogs/EmployeeLoginDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/products/ProductsWindow.h"

ConsoleWindows::ConsoleWindows(ServerRuntime &runtime, const Clock &clock, bool autostart)
    : m_dialogs(runtime.languages(), runtime.notifications())
    , m_context{runtime.server(), runtime.dataSet(), runtime.languages(), runtime.notifications(), m_employee, m_dialogs, clock}
    , m_employeeLogin(std::make_unique<EmployeeLoginDialog>(m_context))
{
    MainWindow::Shift shift;
    shift.askForEmployee = [this] { m_employeeLogin->exec(); };
    shift.activateServer = [&runtime] { return runtime.activateServer(); };
    shift.autostart = autostart;
    m_mainWindow = std::make_unique<MainWindow>(m_context, std::move(shift));
    m_products = new ProductsWindow(m_context, m_mainWindow.get());
    m_mainWindow->setOpener(QStringLiteral("miProducts"), [this](TClient *) { m_products->showWindow(); });
}

// The main window goes first: its lists and panels hold on to the context.
ConsoleWindows::~ConsoleWindows()
{
    m_mainWindow.reset();
}
