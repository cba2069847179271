#pragma once

#include "console/MainCommand.h"
#include "gui/common/WindowTexts.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class BlinkButton;
class QAbstractButton;
class OrdersModel;
class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class LowStockNotice;
class ReceivedMessageList;
class SendMessageWindow;
class StationListModel;
class StationListView;
class StationRowsModel;
class StationSelection;
class TClient;
class TicketStationListModel;
struct ConsoleContext;
struct TMessageRec;

namespace Ui {
class MainWindow;
}

// The console's main window: every station live in one list and the ticket stations in another,
// the orders and the messages stations sent, and the operator's commands on a station, on a
// selection or on all of them, each enabled by the rights of the employee on duty. Its first
// activation runs the employee login that starts the shift and, with it, the station server.
//
// Closing it with its caption button keeps the console running in the notification area; only the
// explicit close (the menu's or the tray's), allowed by arCloseProgram and confirmed, ends it.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // How a shift starts, given by the program that runs the window.
    struct Shift
    {
        // Shows the employee login modally; whoever logs in is the context's employee on duty.
        std::function<void()> askForEmployee;
        // Activates the station server after the first login: empty, or why it failed.
        std::function<QString()> activateServer;
        // The console starts with the desktop session: the first login is then the administrator's,
        // without a dialog, and the window goes to the notification area.
        bool autostart = false;
    };

    // Opens a window of another area for the station chosen (nullptr when none is current).
    using Opener = std::function<void(TClient *current)>;

    MainWindow(ConsoleContext &context, Shift shift, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Makes the menu entry or button named `command` (its objectName) open a window. An entry
    // whose window is not there is disabled, whatever the rights.
    void setOpener(const QString &command, Opener opener);

    // The ready flag: an employee has logged in since the start.
    bool ready() const { return m_ready; }
    // The explicit close of the menu's "Beenden" and the tray's "Schliessen".
    void closeExplicitly();

signals:
    // The window was shown the first time: the splash has done its work.
    void firstShown();
    // The program is to end: nobody logged in at the start, or the explicit close was confirmed.
    void exitRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setIcons();
    void buildStatusBar();
    void buildLists();
    void buildMenus();
    void buildTray();
    void connectServer();
    void connectCommands();
    QString text(TextId id) const;
    void applyTexts();
    void applyLanguageIcon();

    // The employee login: at the first activation and for a change of shift.
    void startShift(bool firstActivation);
    void activateServer();

    void showPage(QWidget *page);
    void pageShown();
    void updateCommands();
    void updateEmptyListHint();
    // The port served and how many stations are connected, in the status bar.
    void showServerState();
    // The products low on stock, in the status bar while there are any.
    void showLowStock();
    void requeryOrders();
    // Makes the order of the row current (none for -1) and updates the commands.
    void selectOrder(int row);
    void newServerMessage(TClient *client, const TMessageRec &message);
    void newOrder();

    // The stations selected in both lists now.
    StationSelection selection() const;
    bool commandEnabled(MainCommand command, const StationSelection &stations) const;
    // Asks the command's question, if it has one, and runs it on Yes: on the stations it names, or
    // by opening its window.
    void runCommand(MainCommand command);
    void showStationMenu(const QPoint &position);
    void showTicketStationMenu(const QPoint &position);
    void showAbout();
    void goToTray();
    void restoreFromTray();

    ConsoleContext &m_context;
    Shift m_shift;
    std::unique_ptr<Ui::MainWindow> m_ui;
    StationListModel *m_stations = nullptr;
    StationListView *m_stationList = nullptr;
    TicketStationListModel *m_ticketStations = nullptr;
    StationListView *m_ticketStationList = nullptr;
    OrdersModel *m_orders = nullptr;
    ReceivedMessageList *m_messages = nullptr;
    SendMessageWindow *m_sendMessage = nullptr;
    QMenu *m_stationMenu = nullptr;
    QMenu *m_flatRateMenu = nullptr;
    QMenu *m_ticketStationMenu = nullptr;
    QMenu *m_trayMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QLabel *m_portLabel = nullptr;
    QLabel *m_stationsLabel = nullptr;
    LowStockNotice *m_lowStock = nullptr;
    QLabel *m_lowStockLabel = nullptr;
    // The controls of the commands whose availability follows rules: an action, or a button.
    struct Control
    {
        MainCommand command;
        QAction *action;
        QAbstractButton *button;
    };
    QList<Control> m_controls;
    QHash<QString, Opener> m_openers;
    bool m_firstShow = true;
    bool m_ready = false;
    bool m_explicitClose = false;
    // Read as the station menu opens, for its flat-rate entries.
    bool m_flatRatesExist = false;
    // Made last: it applies the texts at once, to the widgets made before.
    std::unique_ptr<WindowTexts> m_texts;
};
