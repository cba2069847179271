// The console's main window over a server running in this process, with stations over loopback,
// an employee logging in through a stand-in for the login dialog and the operator's answers given
// by the test.

#include "gui/main/MainWindow.h"

#include "gui/ConsoleFixture.h"

#include "base/TextUtils.h"
#include "data/TkxServerDataSet.h"
#include "gui/common/BlinkButton.h"
#include "link/StationMessageType.h"
#include "link/StationMessages.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include "common/QtPrinters.h"
#include "server/TestStation.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// The stored rights text with one position cleared.
QString RightsWithout(int position)
{
    // Positions are counted from 1, so position 1 clears the first character of the administrator
    // preset.
    QString rights = TAccessRights::AdministratorPreset;
    rights[position - 1] = u'0';
    return rights;
}

class MainWindowTest : public ConsoleFixture
{
protected:
    MainWindowTest()
        : ConsoleFixture(false)
    {
        // Every question the window asks is answered Yes unless a test sets another answer.
        dialogs.answer = TDialogResult::drYes;
    }

    QString text(TextId id) { return runtime.languages().languageText(id); }
    QStringList asked() const
    {
        QStringList texts;
        for (const RecordingDialogs::Shown &shown : dialogs.shown)
            texts.append(shown.text);
        return texts;
    }

    // Opens the window, whose first activation logs in the employee with these rights (nobody for
    // std::nullopt).
    void open(std::optional<QString> rights = TAccessRights::AdministratorPreset, bool autostart = false)
    {
        // Kept in a member, so a test can change who the next login request logs in.
        loginRights = std::move(rights);
        MainWindow::Shift shift;
        // Each request for an employee is counted. Only a set rights text logs in employee 2.
        shift.askForEmployee = [this] {
            ++loginsAsked;
            if (loginRights)
                employee.loginAs(2, QStringLiteral("Anna"), *loginRights);
        };
        shift.activateServer = [this] { return runtime.activateServer(); };
        shift.autostart = autostart;
        window = std::make_unique<MainWindow>(context, shift);
        exits = std::make_unique<QSignalSpy>(window.get(), &MainWindow::exitRequested);
        window->show();
        // Opening ends once the window is ready or has asked to exit, since a start with nobody
        // logged in never gets ready.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->ready() || exits->count() > 0; }, TestStation::TimeoutMs));
    }

    TestStation &connectStation(const QString &name)
    {
        // Each station gets a new GUID. The unique_ptr keeps the returned reference valid when the
        // vector grows.
        stations.push_back(std::make_unique<TestStation>(NewGuidText()));
        TestStation &station = *stations.back();
        EXPECT_TRUE(station.connectTo(server().ListeningPort()));
        station.hello(name);
        // Waits until the server holds the named client as connected and the list shows a row for
        // every station connected so far.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const TClient *client = clientNamed(name);
                return client && client->Connected() && list()->model()->rowCount() == int(stations.size());
            },
            TestStation::TimeoutMs));
        return station;
    }

    TClient *clientNamed(const QString &name)
    {
        // A linear search by station name. It returns nullptr until the station's hello has been
        // processed.
        for (TClient *client : server().Clients())
            if (client->Item().Name() == name)
                return client;
        return nullptr;
    }

    QTreeView *list() const { return window->findChild<QTreeView *>(QStringLiteral("tlClients")); }
    QAction *action(const char *name) const { return window->findChild<QAction *>(QString::fromLatin1(name)); }
    BlinkButton *button(const char *name) const { return window->findChild<BlinkButton *>(QString::fromLatin1(name)); }

    void selectRows(std::initializer_list<int> rows)
    {
        // Replaces the selection. Each index selects the whole row through column 0.
        list()->clearSelection();
        for (int row : rows)
            list()->selectionModel()->select(list()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::optional<QString> loginRights;
    int loginsAsked = 0;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QSignalSpy> exits;
    std::vector<std::unique_ptr<TestStation>> stations;
};

TEST_F(MainWindowTest, TheFirstLoginStartsTheShiftAndOnlyThenTheServer)
{
    // The server stays off until the window's first activation has a login.
    EXPECT_FALSE(server().Active());
    open();

    EXPECT_EQ(loginsAsked, 1);
    EXPECT_TRUE(server().Active());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon   (Anna)"));
    EXPECT_EQ(runtime.dataSet().AdminId(), 2);
    // The hint about having no stations shows until the first station connects.
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("lbNoClientInfo"))->isVisible());

    connectStation(QStringLiteral("PC-01"));
    EXPECT_FALSE(window->findChild<QLabel *>(QStringLiteral("lbNoClientInfo"))->isVisible());
}

TEST_F(MainWindowTest, NobodyLoggingInAtTheStartEndsTheProgramWithoutServing)
{
    // No login at the start gives exactly one exit request, and the server is never started.
    open(std::nullopt);

    EXPECT_EQ(exits->count(), 1);
    EXPECT_FALSE(server().Active());
}

TEST_F(MainWindowTest, AtAnAutostartTheAdministratorIsOnDutyWithoutBeingAsked)
{
    // With autostart, login is never asked for, and employee 1 is on duty even though no rights
    // were passed.
    open(std::nullopt, true);

    EXPECT_EQ(loginsAsked, 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon   (Administrator)"));
    EXPECT_EQ(employee.employeeId(), 1);
    // Without a notification area the window waits minimised.
    EXPECT_TRUE(window->isMinimized() || window->isHidden());
}

TEST_F(MainWindowTest, ACancelledChangeOfShiftKeepsTheEmployeeOnDuty)
{
    open();
    // From now on, a login request logs nobody in, the same as cancelling the dialog.
    loginRights.reset();
    action("miSwitchEmployee")->trigger();

    EXPECT_EQ(loginsAsked, 2);
    EXPECT_EQ(employee.userName(), QStringLiteral("Anna"));
    EXPECT_EQ(exits->count(), 0);
}

TEST_F(MainWindowTest, TwoSelectedStationsGiveNoCurrentStationWhileTheSelectedCommandsActOnBoth)
{
    open();
    TestStation &first = connectStation(QStringLiteral("PC-01"));
    TestStation &second = connectStation(QStringLiteral("PC-02"));

    selectRows({0});
    EXPECT_TRUE(action("btnStartPostpaidSession")->isEnabled());
    // With two rows there is no current station, so commands for a single station are disabled.
    // Commands for the selection stay available.
    selectRows({0, 1});
    EXPECT_FALSE(action("btnStartPostpaidSession")->isEnabled());
    EXPECT_FALSE(action("miShutdownCurrentTerminal")->isEnabled());
    ASSERT_TRUE(action("miShutdownSelectedTerminals")->isEnabled());

    action("miShutdownSelectedTerminals")->trigger();
    // One question is asked and answered Yes by default. Then each selected station receives a
    // command.
    EXPECT_EQ(asked(), QStringList{text(Texts::Main::ShutdownSelectedQuestion)});
    EXPECT_TRUE(first.nextOf(TStationMessageType::smCommand));
    EXPECT_TRUE(second.nextOf(TStationMessageType::smCommand));
}

TEST_F(MainWindowTest, AnEmployeeWithoutTheStationCommandsRightCannotSendAnyFromAnyMenu)
{
    open(RightsWithout(int(TAccessRight::arStationCommands)));
    connectStation(QStringLiteral("PC-01"));
    selectRows({0});
    // Emitting aboutToShow lets the menu refresh which actions are enabled, as when it opens.
    emit window->findChild<QMenu *>(QStringLiteral("siActions"))->aboutToShow();

    for (const char *command :
         {"miShutdownCurrentTerminal", "miRestartCurrentTerminal", "miLogOffWindows", "miCloseKorvane", "miShutdownSelectedTerminals",
          "miRestartSelectedTerminals", "miShutdownAllTerminals", "miRestartAllTerminals", "miShutdownUnusedTerminals",
          "miRestartUnusedTerminals", "miShutdownSelectedTicketStations", "miShutdownAllTicketStations", "miLogOffAllTicketStations",
          "miCloseAllTicketStations"})
        EXPECT_FALSE(action(command)->isEnabled()) << command;
    // Without the right, every station command is off while starting a postpaid session stays on.
    EXPECT_TRUE(action("miStartPostpaidSession")->isEnabled());
}

TEST_F(MainWindowTest, TheExplicitCloseAsksOnlyWithTheRightToEndTheProgramAndEndsOnlyOnYes)
{
    struct Case
    {
        QString rights;
        TDialogResult answer;
        int questions;
        int exits;
    };
    // Only an employee with the right to end the program is asked. Without it nothing is asked and
    // nothing ends, even though the answer would be Yes.
    const Case cases[] = {
        {TAccessRights::AdministratorPreset, TDialogResult::drYes, 1, 1},
        {TAccessRights::AdministratorPreset, TDialogResult::drNo, 1, 0},
        {RightsWithout(int(TAccessRight::arCloseProgram)), TDialogResult::drYes, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights.toStdString());
        // Every case logs in its own rights before triggering Close, because the window is opened
        // only for the first case.
        employee.loginAs(2, QStringLiteral("Anna"), c.rights);
        if (!window)
            open(c.rights);
        // The spy and the recorded questions are cleared so each case counts only its own.
        exits->clear();
        dialogs.shown.clear();
        dialogs.answer = c.answer;

        action("miClose")->trigger();
        EXPECT_EQ(dialogs.shown.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(dialogs.shown.front().text, text(Texts::Main::CloseProgramQuestion));
        }
        EXPECT_EQ(exits->count(), c.exits);
        // The window is shown again so the next case starts from a visible window.
        window->show();
    }
}

TEST_F(MainWindowTest, TheCaptionsCloseKeepsTheConsoleServingWithoutAQuestion)
{
    open();
    window->close();

    // Closing from the caption asks nothing and requests no exit. The server keeps serving while
    // the window is minimised or hidden.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(exits->count(), 0);
    EXPECT_TRUE(server().Active());
    EXPECT_TRUE(window->isMinimized() || window->isHidden());
}

TEST_F(MainWindowTest, ANewOrderMakesTheOrdersButtonBlinkUntilItsPageIsShown)
{
    open();
    TestStation &station = connectStation(QStringLiteral("PC-01"));
    station.send(StationMessages::postpaidStart());
    // An order is sent only after the server has a session for the station.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientNamed(QStringLiteral("PC-01"))->Session() != nullptr; }, TestStation::TimeoutMs));

    TOrderRec line{};
    line.Quantity = 1;
    // A raw amount, so the price does not depend on how decimals are parsed.
    line.Price = Currency::fromRaw(25000);
    line.ProdName = QStringLiteral("Cola");
    station.send(StationMessages::order(std::span<const TOrderRec>(&line, 1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button("btnOrders")->blinking(); }, TestStation::TimeoutMs));

    button("btnMessages")->click();
    // Showing another page leaves the orders button blinking. Only its own page stops it.
    EXPECT_TRUE(button("btnOrders")->blinking());
    button("btnOrders")->click();
    EXPECT_FALSE(button("btnOrders")->blinking());
    EXPECT_EQ(window->findChild<QTableView *>(QStringLiteral("grOrders"))->model()->rowCount(), 1);
}

TEST_F(MainWindowTest, AMessageForTheOperatorMakesTheMessagesButtonBlinkAndShowsItsPanel)
{
    open();
    TestStation &station = connectStation(QStringLiteral("PC-01"));
    station.send(StationMessages::postpaidStart());
    // Waits for the server's sales reply, so the session exists before the message arrives.
    ASSERT_TRUE(station.nextOf(TStationMessageType::smSessionSales));

    TMessageRec message{};
    // The message carries the server's GUID in its Guid field.
    message.Guid = ServerGuid.toString();
    message.Text = QStringLiteral("Another cola, please");
    station.send(StationMessages::message(message));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button("btnMessages")->blinking(); }, TestStation::TimeoutMs));

    button("btnMessages")->click();
    EXPECT_FALSE(button("btnMessages")->blinking());
    const QList<QLabel *> labels = window->findChild<QWidget *>(QStringLiteral("tabMessages"))->findChildren<QLabel *>();
    // The message's text must appear on a label somewhere in the messages panel.
    EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) { return label->text() == QStringLiteral("Another cola, please"); }));
}

TEST_F(MainWindowTest, TheLanguageMenuSwitchesTheCaptionsAtOnce)
{
    // Starts in English, so the caption read next differs from the German one.
    setLanguage("English");
    open();
    const QString englishClose = action("miClose")->text();
    QMenu *languages = window->findChild<QMenu *>(QStringLiteral("miLanguage"));
    const QList<QAction *> entries = languages->actions();
    const auto german = std::find_if(entries.cbegin(), entries.cend(), [](const QAction *entry) { return entry->text() == QStringLiteral("Deutsch"); });
    ASSERT_NE(german, entries.cend());

    (*german)->trigger();
    EXPECT_EQ(runtime.languages().currentLanguage(), QStringLiteral("Deutsch"));
    EXPECT_EQ(action("miClose")->text(), text(Texts::Main::CloseMenu));
    EXPECT_NE(action("miClose")->text(), englishClose);
    EXPECT_EQ(languages->title(), text(Texts::Main::LanguageMenu));
    EXPECT_TRUE((*german)->isChecked());
}

} // namespace
