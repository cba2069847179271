/*
 * Builds the console's main window around a Designer form, adding the station, ticket station,
 * order and message pages, the menus, the status bar and the tray icon. It keeps every command
 * control's enabled state in step with the employee's rights, the selected stations and the
 * server. The controls are found once by object name and kept in m_controls. updateCommands
 * evaluates them all again whenever the server, a selection, the page or a menu changes, and
 * runCommand checks the same rules again before it acts. Commands that open other areas go through
 * openers registered by name with setOpener.
 */
#include "gui/main/MainWindow.h"

#include "accounts/EmployeeLogin.h"
#include "base/MessageMonitorList.h"
#include "base/Notifications.h"
#include "console/CommandAvailability.h"
#include "console/LowStockNotice.h"
#include "console/ServerRuntime.h"
#include "console/OrdersModel.h"
#include "console/StationCommands.h"
#include "console/StationListModel.h"
#include "console/StationSelection.h"
#include "console/TicketStationListModel.h"
#include "data/TkxServerDataSet.h"
#include "gui/common/BlinkButton.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/GlyphIcon.h"
#include "gui/dialogs/OperatorDialogs.h"
#include "gui/main/StationListView.h"
#include "gui/messages/ReceivedMessageList.h"
#include "gui/messages/SendMessageWindow.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include "ui_MainWindow.h"

#include <algorithm>
#include <array>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// Captions of the menus and entries, by text number of the main window's section.
struct Caption
{
    // The object name of the action, menu or button that takes the text.
    const char *element;
    TextId text;
};
// applyTexts looks each name up as an action first, then as a menu, then as a button, so a name
// shared by an action and a widget captions only the action.
constexpr Caption Captions[] = {
    {"siCurrentShift", Texts::Main::CurrentShiftMenu},
    {"miSwitchEmployee", Texts::Main::SwitchEmployeeMenu},
    {"miClose", Texts::Main::CloseMenu},
    {"miLanguage", Texts::Main::LanguageMenu},
    {"siEdit", Texts::Main::EditMenu},
    {"miProfiles", Texts::Main::ProfilesMenu},
    {"miClients", Texts::Main::StationsMenu},
    {"miUserAccounts", Texts::Main::UserAccountsMenu},
    {"miPrepaidCodes", Texts::Main::PrepaidCodesMenu},
    {"miEmployees", Texts::Main::EmployeesMenu},
    {"miProducts", Texts::Main::ProductsMenu},
    {"miSetting", Texts::Main::SettingsMenu},
    {"siActions", Texts::Main::ActionsMenu},
    {"miCreateNewUserAccount", Texts::Main::CreateNewUserAccountMenu},
    {"miSendMessageToSelectedClients", Texts::Main::SendMessageToSelectedMenu},
    {"miSendMessageToAllClients", Texts::Main::SendMessageToAllMenu},
    {"miShutdownSelectedTerminals", Texts::Main::ShutdownSelectedMenu},
    {"miRestartSelectedTerminals", Texts::Main::RestartSelectedMenu},
    {"miShutdownAllTerminals", Texts::Main::ShutdownAllMenu},
    {"miRestartAllTerminals", Texts::Main::RestartAllMenu},
    {"miShutdownUnusedTerminals", Texts::Main::ShutdownUnusedMenu},
    {"miRestartUnusedTerminals", Texts::Main::RestartUnusedMenu},
    {"siFinancials", Texts::Main::FinancialsMenu},
    {"miReceipts", Texts::Main::ReceiptsMenu},
    {"miTransactionsStatistic", Texts::Main::TransactionsStatisticMenu},
    {"miLoginStatistic", Texts::Main::LoginStatisticMenu},
    {"miTurnoverStatistic", Texts::Main::TurnoverStatisticMenu},
    {"miDeleteStatistic", Texts::Main::DeleteStatisticMenu},
    {"siDatabase", Texts::Main::DatabaseMenu},
    {"miArchiveDatabase", Texts::Main::ArchiveDatabaseMenu},
    {"miRestoreDataBase", Texts::Main::RestoreDatabaseMenu},
    {"miOptimizeDatabase", Texts::Main::OptimizeDatabaseMenu},
    {"siHelp", Texts::Main::HelpMenu},
    {"miInfo", Texts::Main::InfoMenu},
    {"miHelpContent", Texts::Main::HelpContentMenu},
    {"miStartPostpaidSession", Texts::Main::StartPostpaidSessionPopup},
    {"miStartPrepaidSession", Texts::Main::StartPrepaidSessionPopup},
    {"miStartGuestSession", Texts::Main::StartGuestSessionPopup},
    {"miLoginUser", Texts::Main::StartUserSessionPopup},
    {"miLoginCode", Texts::Main::StartCodeSessionPopup},
    {"miAddMoney", Texts::Main::AddCreditPopup},
    {"miSellProducts", Texts::Main::SellProductsPopup},
    {"miBillSession", Texts::Main::BillPopup},
    {"miLogOutSession", Texts::Main::LogOutPopup},
    {"miContinueSession", Texts::Main::ContinuePopup},
    {"miCancelSession", Texts::Main::CancelPopup},
    {"miShutdownCurrentTerminal", Texts::Main::ShutdownCurrentPopup},
    {"miRestartCurrentTerminal", Texts::Main::RestartCurrentPopup},
    {"miSendMessage", Texts::Main::SendMessagePopup},
    {"miLogOffWindows", Texts::Main::LogOffWindowsPopup},
    {"miCloseKorvane", Texts::Main::CloseClientPopup},
    {"btnCashSales", Texts::Main::CashSalesHint},
    {"miTrayOpen", Texts::Main::TrayRestoreMenu},
    {"miTrayClose", Texts::Main::TrayCloseMenu},
    {"miShutdownSelectedTicketStations", Texts::Main::ShutdownSelectedTicketStationsMenu},
    {"miRestartSelectedTicketStations", Texts::Main::RestartSelectedTicketStationsMenu},
    {"miLogOffSelectedTicketStations", Texts::Main::LogOffSelectedTicketStationsMenu},
    {"miCloseSelectedTicketStations", Texts::Main::CloseSelectedTicketStationsMenu},
    {"miShutdownAllTicketStations", Texts::Main::ShutdownAllTicketStationsMenu},
    {"miRestartAllTicketStations", Texts::Main::RestartAllTicketStationsMenu},
    {"miLogOffAllTicketStations", Texts::Main::LogOffAllTicketStationsMenu},
    {"miCloseAllTicketStations", Texts::Main::CloseAllTicketStationsMenu},
    {"siKorvaneClients", Texts::Main::StationsSubmenu},
    {"siTicketStations", Texts::Main::TicketStationsSubmenu},
    // Captions of our own for the tool and page buttons, whose pictures say the rest.
    {"btnStartPostpaidSession", Texts::Main::PostpaidButton},
    {"btnStartPrepaidSession", Texts::Main::PrepaidButton},
    {"btnAddMoney", Texts::Main::AddMoneyButton},
    {"btnSwap", Texts::Main::SwapButton},
    {"btnBillSession", Texts::Main::BillSessionButton},
    {"btnClients", Texts::Main::StationsPageButton},
    {"btnOrders", Texts::Main::OrdersPageButton},
    {"btnMessages", Texts::Main::MessagesPageButton},
    {"btnTicketStation", Texts::Main::TicketStationsPageButton},
};
// Hints of the buttons.
constexpr Caption Hints[] = {
    {"btnStartPostpaidSession", Texts::Main::StartPostpaidSessionHint},
    {"btnStartPrepaidSession", Texts::Main::StartPrepaidSessionHint},
    {"btnAddMoney", Texts::Main::AddMoneyHint},
    {"btnCashSales", Texts::Main::CashSalesHint},
    {"btnBillSession", Texts::Main::BillSessionHint},
    {"btnSwap", Texts::Main::SwapHint},
    {"btnApplyOrder", Texts::Main::ApplyOrderHint},
    {"btnDeleteOrder", Texts::Main::DeleteOrderHint},
};

// The controls of the commands whose availability follows rules, by name.
struct CommandControl
{
    MainCommand command;
    // The object name, spelled exactly as the enum member.
    const char *name;
};
// Stringizing the argument makes the object name and the enum member one token, so the two cannot
// drift apart.
#define QUILLON_CONTROL(name) {MainCommand::name, #name}
// Each entry needs a control of that name, as connectCommands asserts; the order here is the order
// of m_controls.
constexpr CommandControl CommandControls[] = {
    QUILLON_CONTROL(btnStartPostpaidSession), QUILLON_CONTROL(btnStartPrepaidSession), QUILLON_CONTROL(btnAddMoney),
    QUILLON_CONTROL(btnSwap), QUILLON_CONTROL(btnCashSales), QUILLON_CONTROL(btnBillSession),
    QUILLON_CONTROL(miStartPostpaidSession), QUILLON_CONTROL(miStartPrepaidSession), QUILLON_CONTROL(miStartGuestSession),
    QUILLON_CONTROL(miLoginUser), QUILLON_CONTROL(miLoginCode), QUILLON_CONTROL(siFlatRate), QUILLON_CONTROL(miUserFlatRate),
    QUILLON_CONTROL(miCodeFlatRate), QUILLON_CONTROL(miAddMoney), QUILLON_CONTROL(miSellProducts), QUILLON_CONTROL(miBillSession),
    QUILLON_CONTROL(miLogOutSession), QUILLON_CONTROL(miContinueSession), QUILLON_CONTROL(miCancelSession),
    QUILLON_CONTROL(miShutdownCurrentTerminal), QUILLON_CONTROL(miRestartCurrentTerminal), QUILLON_CONTROL(miLogOffWindows),
    QUILLON_CONTROL(miCloseKorvane), QUILLON_CONTROL(miSendMessage),
    QUILLON_CONTROL(miClose), QUILLON_CONTROL(miTrayClose), QUILLON_CONTROL(miLanguage),
    QUILLON_CONTROL(miProfiles), QUILLON_CONTROL(miClients), QUILLON_CONTROL(miUserAccounts), QUILLON_CONTROL(miPrepaidCodes),
    QUILLON_CONTROL(miEmployees), QUILLON_CONTROL(miProducts), QUILLON_CONTROL(miSetting),
    QUILLON_CONTROL(miCreateNewUserAccount), QUILLON_CONTROL(miSendMessageToSelectedClients), QUILLON_CONTROL(miSendMessageToAllClients),
    QUILLON_CONTROL(miShutdownSelectedTerminals), QUILLON_CONTROL(miRestartSelectedTerminals), QUILLON_CONTROL(miShutdownAllTerminals),
    QUILLON_CONTROL(miRestartAllTerminals), QUILLON_CONTROL(miShutdownUnusedTerminals), QUILLON_CONTROL(miRestartUnusedTerminals),
    QUILLON_CONTROL(miShutdownSelectedTicketStations), QUILLON_CONTROL(miRestartSelectedTicketStations),
    QUILLON_CONTROL(miLogOffSelectedTicketStations), QUILLON_CONTROL(miCloseSelectedTicketStations),
    QUILLON_CONTROL(miShutdownAllTicketStations), QUILLON_CONTROL(miRestartAllTicketStations),
    QUILLON_CONTROL(miLogOffAllTicketStations), QUILLON_CONTROL(miCloseAllTicketStations),
    QUILLON_CONTROL(miReceipts), QUILLON_CONTROL(miTransactionsStatistic), QUILLON_CONTROL(miLoginStatistic),
    QUILLON_CONTROL(miTurnoverStatistic), QUILLON_CONTROL(miDeleteStatistic),
    QUILLON_CONTROL(miArchiveDatabase), QUILLON_CONTROL(miRestoreDataBase), QUILLON_CONTROL(miOptimizeDatabase),
    QUILLON_CONTROL(btnApplyOrder), QUILLON_CONTROL(btnDeleteOrder),
};
#undef QUILLON_CONTROL

// Commands that open a window of another area, by the name its opener is registered under; the
// popup's entry shares the tool button's window.
QString openerOf(MainCommand command)
{
    // Most cases give back their own control's name, while both prepaid commands give the tool
    // button's; any other command gets an empty string, meaning it needs no opener.
    switch (command) {
    case MainCommand::btnStartPrepaidSession:
    case MainCommand::miStartPrepaidSession:
        return QStringLiteral("btnStartPrepaidSession");
    case MainCommand::btnSwap:
    case MainCommand::btnCashSales:
    case MainCommand::miLoginUser:
    case MainCommand::miLoginCode:
    case MainCommand::miUserFlatRate:
    case MainCommand::miCodeFlatRate:
    case MainCommand::miProfiles:
    case MainCommand::miClients:
    case MainCommand::miUserAccounts:
    case MainCommand::miPrepaidCodes:
    case MainCommand::miEmployees:
    case MainCommand::miProducts:
    case MainCommand::miSetting:
    case MainCommand::miCreateNewUserAccount:
    case MainCommand::miReceipts:
    case MainCommand::miTransactionsStatistic:
    case MainCommand::miLoginStatistic:
    case MainCommand::miTurnoverStatistic:
    case MainCommand::miDeleteStatistic:
    case MainCommand::miArchiveDatabase:
    case MainCommand::miRestoreDataBase:
    case MainCommand::miOptimizeDatabase:
        for (const CommandControl &control : CommandControls)
            if (control.command == command)
                return QString::fromLatin1(control.name);
        break;
    default:
        break;
    }
    return QString();
}

// Commands that hand a bill to the cash desk.
bool billsAtCashDesk(MainCommand command)
{
    // These commands are disabled while the server has no cash desk, whatever the other rules say.
    switch (command) {
    case MainCommand::btnAddMoney:
    case MainCommand::miAddMoney:
    case MainCommand::btnBillSession:
    case MainCommand::miBillSession:
    case MainCommand::miSellProducts:
    case MainCommand::btnApplyOrder:
        return true;
    default:
        return false;
    }
}

// The name the window's title starts with.
const QString ProductName = QStringLiteral("Quillon");

} // namespace

// The build steps run in this order because WindowTexts applies the texts at once, and applyTexts
// touches the labels, models and menus built before it. The controls are looked up only after the
// menus that own some of them exist. Then the stations page is shown and the commands are
// evaluated.
MainWindow::MainWindow(ConsoleContext &context, Shift shift, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_shift(std::move(shift))
    , m_ui(std::make_unique<Ui::MainWindow>())
{
    m_ui->setupUi(this);
    setIcons();
    buildStatusBar();
    buildLists();
    buildMenus();
    buildTray();
    connectServer();
    connectCommands();
    m_texts = std::make_unique<WindowTexts>(context.languages, context.notifications, [this] { applyTexts(); });
    showPage(m_ui->tabClients);
    updateEmptyListHint();
    updateCommands();
}

MainWindow::~MainWindow() = default;

QString MainWindow::text(TextId id) const
{
    return m_context.languages.languageText(id);
}

// A second opener under the same name replaces the first, and the commands that wait for it are
// evaluated again at once.
void MainWindow::setOpener(const QString &command, Opener opener)
{
    m_openers.insert(command, std::move(opener));
    updateCommands();
}

// The flag tells closeEvent that the close was asked for from a menu or from the tray rather than
// from the window frame.
void MainWindow::closeExplicitly()
{
    m_explicitClose = true;
    close();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Everything below happens once per window, on its first showing.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    // The broadcast makes every WindowTexts listening on these notifications apply its texts again
    // now that the window is up.
    m_context.notifications.broadcast(Notifications::LanguageChanged);
    updateCommands();
    emit firstShown();
    // The login comes once the window is on the screen, from the event loop, as its activation.
    QTimer::singleShot(0, this, [this] { startShift(true); });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The flag is reset whatever happens, so a refused close does not leave the next frame close
    // counted as explicit.
    const bool explicitClose = std::exchange(m_explicitClose, false);
    // A frame close only hides the window to the tray, or minimises it.
    if (!explicitClose) {
        event->ignore();
        goToTray();
        return;
    }
    // Without the close right the question is not asked at all; a No keeps the program running.
    if (!m_context.employee.rights()[TAccessRight::arCloseProgram] || !m_context.dialogs.confirm(text(Texts::Main::CloseProgramQuestion))) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_tray)
        m_tray->hide();
    emit exitRequested();
}

// Starts or switches a shift. On the first activation with autostart, the administrator preset is
// logged in without a dialog, and the window then goes to the tray; otherwise the shift asks for
// an employee. A successful start shows the stations page, records the employee as admin in the
// data set and titles the window with the user name. It then activates the server if it is not
// active yet, marks the window ready, and refreshes the commands and the display formats.
void MainWindow::startShift(bool firstActivation)
{
    EmployeeLogin &employee = m_context.employee;
    const bool autostartLogin = firstActivation && m_shift.autostart;
    if (autostartLogin)
        employee.loginAs(ServerRuntime::AutostartEmployeeId, QString::fromLatin1(DataDirectory::AdministratorName), TAccessRights::AdministratorPreset);
    else
        m_shift.askForEmployee();
    if (!employee.loggedIn()) {
        // A change of shift that was cancelled keeps the employee on duty; without anyone at all
        // the console has nothing to do.
        if (firstActivation)
            emit exitRequested();
        return;
    }

    showPage(m_ui->tabClients);
    m_context.dataSet.setAdminId(employee.employeeId());
    // Three spaces separate the product name from the user name, which is shown in parentheses.
    setWindowTitle(QStringLiteral("%1   (%2)").arg(ProductName, employee.userName()));
    // A later change of shift activates the server only if it is still not active.
    if (!m_context.server.Active())
        activateServer();
    m_ready = true;
    updateCommands();
    m_context.notifications.broadcast(Notifications::DisplayFormatsChanged);
    if (autostartLogin)
        goToTray();
}

// The follow-up steps run even after an error, so that the hint, the status bar and the orders
// show the server as it is. The tray icon appears from here on, which lets goToTray hide the
// window.
void MainWindow::activateServer()
{
    if (const QString error = m_shift.activateServer(); !error.isEmpty()) {
        // The console stays usable without its server; the operator has to know why stations
        // cannot reach it.
        qWarning("%s", qUtf8Printable(error));
        m_context.dialogs.showError(error);
    }
    updateEmptyListHint();
    showServerState();
    requeryOrders();
    if (m_tray)
        m_tray->setVisible(true);
}

// The about text gives the product name and the description, then after a blank line the version
// label with the application's version.
void MainWindow::showAbout()
{
    const QString about = QStringLiteral("%1\n%2\n\n%3 %4")
                              .arg(ProductName, text(Texts::About::Description),
                                   text(Texts::About::VersionLabel), QCoreApplication::applicationVersion());
    m_context.dialogs.showInformation(about);
}

// Hiding needs a visible tray icon to come back through; without one the window is only minimised.
void MainWindow::goToTray()
{
    if (m_tray && m_tray->isVisible())
        hide();
    else
        showMinimized();
}

void MainWindow::restoreFromTray()
{
    // Showing normally, raising and activating together bring a hidden or minimised window back in
    // front.
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::buildTray()
{
    // The menu is built and connected before the availability check, so its actions are wired even
    // where no tray icon is made.
    m_trayMenu = new QMenu(this);
    m_trayMenu->addAction(m_ui->miTrayOpen);
    m_trayMenu->addAction(m_ui->miTrayClose);
    connect(m_ui->miTrayOpen, &QAction::triggered, this, &MainWindow::restoreFromTray);
    connect(m_ui->miTrayClose, &QAction::triggered, this, &MainWindow::closeExplicitly);
    // Where the desktop has no notification area the window minimises instead and stays reachable.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setContextMenu(m_trayMenu);
    m_tray->setToolTip(QCoreApplication::applicationName());
    // A single or double click on the icon brings the window back; other activation reasons are
    // ignored.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            restoreFromTray();
    });
}

void MainWindow::showPage(QWidget *page)
{
    m_ui->pcMain->setCurrentWidget(page);
    pageShown();
}

// Brings the page button in line with the page shown: it checks the button and stops its blinking,
// announces the messages page and puts the focus on the station list. It then evaluates the
// commands again, because some of them depend on the stations page being shown.
void MainWindow::pageShown()
{
    QWidget *page = m_ui->pcMain->currentWidget();
    const QHash<QWidget *, BlinkButton *> buttons{
        {m_ui->tabClients, m_ui->btnClients},
        {m_ui->tabOrders, m_ui->btnOrders},
        {m_ui->tabMessages, m_ui->btnMessages},
        {m_ui->tabTicketStation, m_ui->btnTicketStation},
    };
    BlinkButton *button = buttons.value(page);
    button->setChecked(true);
    button->setBlinking(false);
    if (page == m_ui->tabMessages)
        m_context.notifications.broadcast(Notifications::MessagesPageShown);
    if (page == m_ui->tabClients)
        m_stationList->setFocus();
    updateCommands();
}

// Each new order requeries the list and makes the orders button blink unless that page is already
// in front.
void MainWindow::newOrder()
{
    requeryOrders();
    if (m_ui->pcMain->currentWidget() != m_ui->tabOrders)
        m_ui->btnOrders->setBlinking(true);
}

// The message is listed whatever page is shown; only the blinking depends on the page.
void MainWindow::newServerMessage(TClient *client, const TMessageRec &message)
{
    m_messages->addMessage(client, message);
    if (m_ui->pcMain->currentWidget() != m_ui->tabMessages)
        m_ui->btnMessages->setBlinking(true);
}

// Sets the captions and hints by object name from the two tables, then the texts outside them. It
// also refreshes the status bar, the widths of the page buttons, the order column headers, the
// flat-rate submenu and the language menu's icon.
void MainWindow::applyTexts()
{
    for (const Caption &entry : Captions) {
        const QString caption = text(entry.text);
        const QString name = QString::fromLatin1(entry.element);
        if (auto *action = findChild<QAction *>(name))
            action->setText(caption);
        else if (auto *menu = findChild<QMenu *>(name))
            menu->setTitle(caption);
        else if (auto *button = findChild<QAbstractButton *>(name))
            button->setText(caption);
    }
    for (const Caption &hint : Hints) {
        const QString name = QString::fromLatin1(hint.element);
        const QString tip = text(hint.text);
        if (auto *action = findChild<QAction *>(name))
            action->setToolTip(tip);
        else if (auto *widget = findChild<QWidget *>(name))
            widget->setToolTip(tip);
    }
    m_ui->btnApplyOrder->setText(text(Texts::Main::ApplyOrderHint));
    m_ui->btnDeleteOrder->setText(text(Texts::Main::DeleteOrderHint));
    m_ui->lbNoClientInfo->setText(text(Texts::Main::NoClientInfo));
    showServerState();
    showLowStock();
    // The page buttons stand in one column of one width, that of the longest caption.
    const std::array<QToolButton *, 4> pageButtons{m_ui->btnClients, m_ui->btnOrders, m_ui->btnMessages, m_ui->btnTicketStation};
    int pageButtonWidth = 0;
    for (QToolButton *button : pageButtons) {
        // Each minimum is cleared before its size hint is read, and then all four buttons get the
        // largest hint: hints of 90, 110, 100 and 95 px give every button a minimum of 110.
        button->setMinimumWidth(0);
        pageButtonWidth = std::max(pageButtonWidth, button->sizeHint().width());
    }
    for (QToolButton *button : pageButtons)
        button->setMinimumWidth(pageButtonWidth);
    m_orders->setHeaderTexts({text(Texts::Main::OrderColumn), text(Texts::Main::StationColumn), text(Texts::Main::TotalColumn)});
    m_flatRateMenu->setTitle(text(Texts::FlatRates::FlatRateSubmenu));
    m_ui->miUserFlatRate->setText(text(Texts::FlatRates::UserFlatRateMenu));
    m_ui->miCodeFlatRate->setText(text(Texts::FlatRates::CodeFlatRateMenu));
    applyLanguageIcon();
}

// The entry whose text equals the current language's name is checked and lends the menu its icon.
// The other entries are unchecked, and if none matches, the menu keeps its old icon.
void MainWindow::applyLanguageIcon()
{
    const QString current = m_context.languages.currentLanguage();
    for (QAction *entry : m_ui->miLanguage->actions()) {
        entry->setChecked(entry->text() == current);
        if (entry->isChecked())
            m_ui->miLanguage->setIcon(entry->icon());
    }
}

void MainWindow::showServerState()
{
    const TServer &server = m_context.server;
    const QList<TClient *> &clients = server.Clients();
    // The connected stations are counted against the full list: with 3 connected out of 5 known,
    // the stations text is filled with 3, then 5.
    const auto connected = std::count_if(clients.cbegin(), clients.cend(), [](const TClient *client) { return client->Connected(); });
    // An inactive server shows the not-serving text instead of a port.
    m_portLabel->setText(server.Active() ? text(Texts::Main::PortStatus).arg(server.ListeningPort()) : text(Texts::Main::NotServingStatus));
    m_stationsLabel->setText(text(Texts::Main::StationsStatus).arg(connected).arg(clients.size()));
}

void MainWindow::updateEmptyListHint()
{
    const bool empty = m_stations->rowCount() == 0;
    m_ui->lbNoClientInfo->setVisible(empty);
    // An empty list shrinks to its header, so that the hint below it is seen at once.
    m_stationList->setMaximumHeight(empty ? m_stationList->header()->sizeHint().height() + 2 * m_stationList->frameWidth() : QWIDGETSIZE_MAX);
}

void MainWindow::setIcons()
{
    // Three tile colours group the buttons into session commands, money commands and page buttons;
    // the page colour also serves the window icon.
    const QColor session(46, 125, 50);
    const QColor money(230, 126, 34);
    const QColor page(87, 139, 187);
    setWindowIcon(glyphIcon(QStringLiteral("Q"), page));
    m_ui->btnStartPostpaidSession->setIcon(glyphIcon(QStringLiteral("\u25B6"), session));
    m_ui->btnStartPrepaidSession->setIcon(glyphIcon(QStringLiteral("\u25F7"), session));
    m_ui->btnAddMoney->setIcon(glyphIcon(QStringLiteral("+"), money));
    m_ui->btnSwap->setIcon(glyphIcon(QStringLiteral("\u21C4"), session));
    m_ui->btnCashSales->setIcon(glyphIcon(QStringLiteral("\u00A4"), money));
    m_ui->btnBillSession->setIcon(glyphIcon(QStringLiteral("\u2713"), money));
    m_ui->btnClients->setIcon(glyphIcon(QStringLiteral("\u25A6"), page));
    m_ui->btnOrders->setIcon(glyphIcon(QStringLiteral("\u2630"), page));
    m_ui->btnMessages->setIcon(glyphIcon(QStringLiteral("\u2709"), page));
    m_ui->btnTicketStation->setIcon(glyphIcon(QStringLiteral("\u25A4"), page));
}

void MainWindow::buildStatusBar()
{
    // The labels are parented to the status bar. The low-stock label is added as a normal widget
    // with stretch 1 and starts hidden until showLowStock finds a text.
    m_portLabel = new QLabel(m_ui->sbMain);
    m_portLabel->setObjectName(QStringLiteral("lbPort"));
    m_stationsLabel = new QLabel(m_ui->sbMain);
    m_stationsLabel->setObjectName(QStringLiteral("lbStations"));
    m_ui->sbMain->addPermanentWidget(m_stationsLabel);
    m_ui->sbMain->addPermanentWidget(m_portLabel);

    // The notice is a child of the window, and its changed signal refreshes the label.
    m_lowStock = new LowStockNotice(m_context.server, m_context.dataSet, m_context.languages, this);
    m_lowStockLabel = new QLabel(m_ui->sbMain);
    m_lowStockLabel->setObjectName(QStringLiteral("lbLowStock"));
    m_lowStockLabel->setStyleSheet(QStringLiteral("QLabel { color: #a01008; font-weight: bold; padding-left: 6px; }"));
    m_lowStockLabel->hide();
    m_ui->sbMain->addWidget(m_lowStockLabel, 1);
    connect(m_lowStock, &LowStockNotice::changed, this, &MainWindow::showLowStock);
}

void MainWindow::showLowStock()
{
    // An empty notice hides the label; the tooltip carries the full text.
    const QString notice = m_lowStock->text();
    m_lowStockLabel->setText(notice);
    m_lowStockLabel->setToolTip(notice);
    m_lowStockLabel->setVisible(!notice.isEmpty());
}

void MainWindow::buildLists()
{
    // Both station models format their values with the system locale.
    const QLocale locale = QLocale::system();
    m_stations = new StationListModel(m_context.server, m_context.languages, m_context.notifications, locale, this);
    m_stationList = new StationListView(m_ui->tabClients);
    m_stationList->setObjectName(QStringLiteral("tlClients"));
    m_stationList->setModel(m_stations);
    // The station list goes first in the clients page with stretch 1, so it takes the spare
    // height.
    m_ui->clientsLayout->insertWidget(0, m_stationList, 1);

    m_ticketStations = new TicketStationListModel(m_context.server, m_context.languages, m_context.notifications, locale, this);
    m_ticketStationList = new StationListView(m_ui->tabTicketStation);
    m_ticketStationList->setObjectName(QStringLiteral("tlTicketStation"));
    m_ticketStationList->setModel(m_ticketStations);
    m_ui->ticketStationLayout->addWidget(m_ticketStationList);

    m_orders = new OrdersModel(m_context.server, this);
    m_ui->grOrders->setModel(m_orders);
    // The station's name takes the room; the order number and the total keep their widths.
    m_ui->grOrders->horizontalHeader()->setSectionResizeMode(OrdersModel::StationNameColumn, QHeaderView::Stretch);
    m_ui->grOrders->verticalHeader()->hide();

    // The send-message window is handed to the messages list and is also used by runCommand.
    m_sendMessage = new SendMessageWindow(m_context, this);
    m_messages = new ReceivedMessageList(m_context, *m_sendMessage, m_ui->tabMessages);
    m_ui->messagesLayout->addWidget(m_messages);

    // Both lists get custom context menus and evaluate the commands again whenever their selection
    // changes.
    for (StationListView *list : {m_stationList, m_ticketStationList}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::updateCommands);
    }
    connect(m_stationList, &QWidget::customContextMenuRequested, this, &MainWindow::showStationMenu);
    connect(m_ticketStationList, &QWidget::customContextMenuRequested, this, &MainWindow::showTicketStationMenu);
    connect(m_ui->grOrders->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &MainWindow::updateCommands);
    const auto listChanged = [this] {
        updateEmptyListHint();
        updateCommands();
    };
    // Only row changes of the stations model feed the hint, since that is the only list it
    // measures.
    connect(m_stations, &QAbstractItemModel::rowsInserted, this, listChanged);
    connect(m_stations, &QAbstractItemModel::rowsRemoved, this, listChanged);
}

void MainWindow::buildMenus()
{
    // The object name matches the siFlatRate entry of CommandControls, so connectCommands finds
    // this submenu and drives its enabled state through its menu action.
    m_flatRateMenu = new QMenu(this);
    m_flatRateMenu->setObjectName(QStringLiteral("siFlatRate"));
    m_flatRateMenu->addAction(m_ui->miUserFlatRate);
    m_flatRateMenu->addAction(m_ui->miCodeFlatRate);

    m_stationMenu = new QMenu(this);
    m_stationMenu->setObjectName(QStringLiteral("pmClients"));
    m_stationMenu->addActions({m_ui->miStartPostpaidSession, m_ui->miStartPrepaidSession, m_ui->miStartGuestSession,
                               m_ui->miLoginUser, m_ui->miLoginCode});
    m_stationMenu->addMenu(m_flatRateMenu);
    m_stationMenu->addSeparator();
    m_stationMenu->addActions({m_ui->miAddMoney, m_ui->miSellProducts, m_ui->miBillSession});
    m_stationMenu->addSeparator();
    m_stationMenu->addActions({m_ui->miLogOutSession, m_ui->miContinueSession, m_ui->miCancelSession});
    m_stationMenu->addSeparator();
    m_stationMenu->addActions({m_ui->miShutdownCurrentTerminal, m_ui->miRestartCurrentTerminal, m_ui->miLogOffWindows,
                               m_ui->miCloseKorvane});
    m_stationMenu->addSeparator();
    m_stationMenu->addAction(m_ui->miSendMessage);

    m_ticketStationMenu = new QMenu(this);
    m_ticketStationMenu->setObjectName(QStringLiteral("pmTicketStation"));
    m_ticketStationMenu->addActions({m_ui->miShutdownSelectedTicketStations, m_ui->miRestartSelectedTicketStations,
                                     m_ui->miLogOffSelectedTicketStations, m_ui->miCloseSelectedTicketStations});
    m_ticketStationMenu->addSeparator();
    m_ticketStationMenu->addActions({m_ui->miShutdownAllTicketStations, m_ui->miRestartAllTicketStations,
                                     m_ui->miLogOffAllTicketStations, m_ui->miCloseAllTicketStations});

    // Menus are evaluated as they open: the stations may have changed since the last update.
    for (QMenu *menu : findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateCommands);

    // Adds one checkable entry per installed language, and choosing one sets the language by its
    // name. applyLanguageIcon later checks the entry whose name matches.
    const QList<LanguageEntry> languages = m_context.languages.languageList();
    for (const LanguageEntry &language : languages) {
        QAction *entry = m_ui->miLanguage->addAction(QIcon(language.iconPath), language.name);
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [this, name = language.name] { m_context.languages.setLanguage(name); });
    }
}

void MainWindow::connectServer()
{
    TServer &server = m_context.server;
    // The lists follow the server by themselves; what the window adds is its commands and orders.
    const auto stationsChanged = [this] {
        updateCommands();
        requeryOrders();
    };
    // Connections and disconnections change both command availability and the orders.
    connect(&server, &TServer::clientConnect, this, stationsChanged);
    connect(&server, &TServer::clientDisconnect, this, stationsChanged);
    // The station leaving is still counted while it is told; the count follows once it is gone.
    for (auto signal : {&TServer::newClient, &TServer::clientConnect, &TServer::clientDisconnect, &TServer::clientRemove})
        connect(&server, signal, this, &MainWindow::showServerState, Qt::QueuedConnection);
    connect(&server, &TServer::newSession, this, stationsChanged);
    connect(&server, &TServer::sessionEnd, this, stationsChanged);
    connect(&server, &TServer::logOutBillableSession, this, stationsChanged);
    // Queued like the state update, so the commands are evaluated after the removed station is
    // gone.
    connect(&server, &TServer::clientRemove, this, &MainWindow::updateCommands, Qt::QueuedConnection);
    connect(&server, &TServer::refresh, this, &MainWindow::updateCommands);
    connect(&server, &TServer::newOrder, this, &MainWindow::newOrder);
    connect(&server, &TServer::orderChange, this, &MainWindow::requeryOrders);
    connect(&server, &TServer::newServerMessage, this, &MainWindow::newServerMessage);
}

void MainWindow::connectCommands()
{
    // Alt+1 to Alt+4 switch the pages in the order of their buttons.
    const std::pair<QAbstractButton *, QWidget *> pages[] = {
        {m_ui->btnClients, m_ui->tabClients},
        {m_ui->btnOrders, m_ui->tabOrders},
        {m_ui->btnMessages, m_ui->tabMessages},
        {m_ui->btnTicketStation, m_ui->tabTicketStation},
    };
    int key = Qt::Key_1;
    for (const auto &[button, page] : pages) {
        // key++ gives Alt+1 to the first pair and Alt+4 to the last.
        button->setShortcut(QKeySequence(Qt::ALT | Qt::Key(key++)));
        connect(button, &QAbstractButton::clicked, this, [this, target = page] { showPage(target); });
    }

    connect(m_ui->miSwitchEmployee, &QAction::triggered, this, [this] { startShift(false); });
    connect(m_ui->miClose, &QAction::triggered, this, &MainWindow::closeExplicitly);
    connect(m_ui->miInfo, &QAction::triggered, this, &MainWindow::showAbout);
    connect(m_ui->miHelpContent, &QAction::triggered, this, [this] {
        // Help opens through a registered opener with no station; without one nothing happens.
        if (const Opener help = m_openers.value(QStringLiteral("miHelpContent")))
            help(nullptr);
    });
    // The controls are looked up once: their states are updated at every tick.
    for (const CommandControl &control : CommandControls) {
        const QString name = QString::fromLatin1(control.name);
        // A name is tried as an action, then as a menu, whose menu action stands for it, then as a
        // button.
        Control found{control.command, findChild<QAction *>(name), nullptr};
        if (!found.action) {
            if (auto *menu = findChild<QMenu *>(name))
                found.action = menu->menuAction();
            else
                found.button = findChild<QAbstractButton *>(name);
        }
        Q_ASSERT(found.action || found.button);
        m_controls.append(found);
        // The close entries end the program on their own way; submenus only open.
        if (control.command == MainCommand::miClose || control.command == MainCommand::miTrayClose || found.action != findChild<QAction *>(name))
            continue;
        // A submenu never gets here, because its menu action differs from a direct QAction lookup
        // of the name. Buttons pass that check, since both sides are null for them, and are
        // connected through clicked.
        if (found.action)
            connect(found.action, &QAction::triggered, this, [this, command = control.command] { runCommand(command); });
        else
            connect(found.button, &QAbstractButton::clicked, this, [this, command = control.command] { runCommand(command); });
    }
    // Activating an order row applies it through the same checks as the button.
    connect(m_ui->grOrders, &QAbstractItemView::activated, this, [this] { runCommand(MainCommand::btnApplyOrder); });
}

// Collects the selected stations of both lists and skips rows with no client behind them. The
// server's full client list comes along as well.
StationSelection MainWindow::selection() const
{
    const auto selectedIn = [](const StationListView *list, const StationRowsModel *model) {
        QList<TClient *> clients;
        for (const QModelIndex &row : list->selectionModel()->selectedRows())
            if (TClient *client = model->clientAt(row.row()))
                clients.append(client);
        return clients;
    };
    return StationSelection(selectedIn(m_stationList, m_stations), selectedIn(m_ticketStationList, m_ticketStations), m_context.server.Clients());
}

bool MainWindow::commandEnabled(MainCommand command, const StationSelection &stations) const
{
    // Example: miProfiles stays off until an opener named miProfiles is registered; commands with
    // no opener skip this check.
    if (const QString opener = openerOf(command); !opener.isEmpty() && !m_openers.contains(opener))
        return false;
    if (billsAtCashDesk(command) && !m_context.server.CashDesk())
        return false;
    // The remaining rules come from CommandAvailability, given the rights, the selection and the
    // page, flat-rate and order state gathered here.
    CommandAvailability::Context context;
    context.stationsPageShown = m_ui->pcMain->currentWidget() == m_ui->tabClients;
    context.flatRatesExist = m_flatRatesExist;
    context.ordersListed = m_orders->rowCount() > 0;
    return CommandAvailability::enabled(command, m_context.employee.rights(), stations, context);
}

void MainWindow::updateCommands()
{
    // One selection serves every control, so all states set in one pass agree.
    const StationSelection stations = selection();
    for (const Control &control : m_controls) {
        const bool enabled = commandEnabled(control.command, stations);
        if (control.action)
            control.action->setEnabled(enabled);
        else
            control.button->setEnabled(enabled);
    }
    // Switching employee waits for a first started shift; the about entry is always on, and help
    // follows its opener.
    m_ui->miSwitchEmployee->setEnabled(m_ready);
    m_ui->miInfo->setEnabled(true);
    m_ui->miHelpContent->setEnabled(m_openers.contains(QStringLiteral("miHelpContent")));
}

void MainWindow::runCommand(MainCommand command)
{
    // Shortcuts reach commands without a menu having been opened: the rules are asked again.
    StationSelection stations = selection();
    if (!commandEnabled(command, stations))
        return;
    // commandEnabled has just confirmed that the opener is registered, so value() yields a
    // callable; it receives the selection's current station.
    if (const QString opener = openerOf(command); !opener.isEmpty()) {
        m_openers.value(opener)(stations.current());
        return;
    }
    switch (command) {
    case MainCommand::miSendMessage:
    case MainCommand::miSendMessageToSelectedClients:
    case MainCommand::miSendMessageToAllClients:
        m_sendMessage->showFor(StationCommands::stationsOf(command, stations));
        return;
    case MainCommand::btnApplyOrder:
        if (const OperationResult result = m_orders->applyOrder(m_ui->grOrders->currentIndex().row()); !result)
            qWarning("%s", qUtf8Printable(result.Error));
        return;
    default:
        break;
    }
    // Commands with a question ask it first; after a Yes the selection is taken and checked again.
    if (const std::optional<TextId> question = StationCommands::questionOf(command)) {
        if (!m_context.dialogs.confirm(text(*question)))
            return;
        // The stations may have come and gone while the question was open.
        stations = selection();
        if (!commandEnabled(command, stations))
            return;
    }
    if (command == MainCommand::btnDeleteOrder) {
        // Deleting returns the row to select next, which selectOrder takes.
        selectOrder(m_orders->deleteOrder(m_ui->grOrders->currentIndex().row()));
        return;
    }
    // Failures are only logged; afterwards the commands are evaluated again.
    if (const OperationResult result = StationCommands::run(command, stations); !result)
        qWarning("%s", qUtf8Printable(result.Error));
    updateCommands();
}

void MainWindow::requeryOrders()
{
    // Without an active server the order list is left as it is.
    if (!m_context.server.Active())
        return;
    // The current row is passed so that the requery can return the row to keep selected.
    selectOrder(m_orders->requery(m_ui->grOrders->currentIndex().row()));
}

void MainWindow::selectOrder(int row)
{
    // A negative row leaves the current selection alone; the commands are evaluated again either
    // way.
    if (row >= 0)
        m_ui->grOrders->setCurrentIndex(m_orders->index(row, 0));
    updateCommands();
}

void MainWindow::showStationMenu(const QPoint &position)
{
    // Whether flat rates exist is read from the data set only when the stations menu opens.
    m_flatRatesExist = m_context.dataSet.GetFlatRateCount() > 0;
    updateCommands();
    // The position arrives in viewport coordinates and is mapped to the screen.
    m_stationMenu->popup(m_stationList->viewport()->mapToGlobal(position));
}

void MainWindow::showTicketStationMenu(const QPoint &position)
{
    updateCommands();
    m_ticketStationMenu->popup(m_ticketStationList->viewport()->mapToGlobal(position));
}
