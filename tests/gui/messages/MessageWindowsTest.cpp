// Messages between the operator and the stations: the send-message window and the messages page.

#include "gui/messages/ReceivedMessageList.h"
#include "gui/messages/ReceivedMessagePanel.h"
#include "gui/messages/SendMessageWindow.h"

#include "base/MessageMonitorList.h"
#include "base/Notifications.h"
#include "base/TextUtils.h"
#include "server/TClient.h"

#include "common/QtPrinters.h"
#include "gui/ConsoleFixture.h"
#include "server/TestStation.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Each test starts logged in as employee 2 with the staff preset. `sendWindow` is declared before
// `messages` because `messages` takes a reference to it, and members are initialised in
// declaration order.
class MessageWindowsTest : public ConsoleFixture
{
protected:
    MessageWindowsTest() { employee.loginAs(2, QStringLiteral("Kim"), TAccessRights::StaffPreset); }

    // A station admitted by the server, connected.
    TClient *admit(TestStation &station, const QString &name)
    {
        // The station must be connected to the server's listening port before it says hello. A
        // failed expectation here is not fatal, so callers check the returned pointer with
        // ASSERT_NE.
        EXPECT_TRUE(station.connectTo(server().ListeningPort()));
        station.hello(name);
        return connected(station);
    }
    // Waits in real time for the server to bind the station's connection.
    TClient *connected(const TestStation &station)
    {
        TClient *client = nullptr;
        // qWaitFor keeps processing events while it polls, so the server in this thread can accept
        // and bind the connection. `client` holds the last lookup, which may be null or not yet
        // connected when the wait timed out.
        const bool bound = QTest::qWaitFor(
            [&] {
                client = server().FindClientByGuid(station.guid());
                return client && client->Connected();
            },
            TestStation::TimeoutMs);
        EXPECT_TRUE(bound) << station.guid().toStdString();
        return client;
    }
    // A station of the list that never connected.
    TClient *registered(const char *name)
    {
        // A fresh GUID each call gives distinct rows. RefreshSettings lets FindClientByGuid see
        // the inserted row; the result is null if the server does not list it.
        const QString guid = NewGuidText();
        sql("INSERT INTO Clients (Guid, ClientName) VALUES (?, ?)", guid, QString::fromLatin1(name));
        server().RefreshSettings();
        return server().FindClientByGuid(guid);
    }
    static TMessageRec message(const char *text)
    {
        TMessageRec message;
        message.Text = QString::fromLatin1(text);
        return message;
    }
    // The text of the next message to the station's customer.
    static QString received(TestStation &station)
    {
        // An empty optional, meaning no message arrived, becomes an empty string. A caller's
        // contains() check then fails instead of dereferencing nothing.
        const std::optional<QByteArray> payload = station.nextOf(TStationMessageType::smMessage);
        return payload ? QString::fromLatin1(*payload) : QString();
    }

    // Types key by key into the message field, as an operator would.
    void type(const QString &text) { QTest::keyClicks(memo(), text); }
    QPlainTextEdit *memo() { return sendWindow.findChild<QPlainTextEdit *>(QStringLiteral("meMessage")); }
    QPushButton *sendButton() { return sendWindow.findChild<QPushButton *>(QStringLiteral("btnSend")); }
    static QPushButton *answerButton(const ReceivedMessagePanel *panel) { return panel->findChild<QPushButton *>(QStringLiteral("btnAnswer")); }

    SendMessageWindow sendWindow{context};
    ReceivedMessageList messages{context, sendWindow};
};

// Three addressees are named as a range in the title, while two are listed with a comma. Text left
// in the field from before is cleared by showFor, and whitespace alone keeps Send disabled.
TEST_F(MessageWindowsTest, TheSendWindowNamesItsAddresseesAndSendsOnlyAText)
{
    TClient *first = registered("PC-01");
    TClient *second = registered("PC-02");
    TClient *third = registered("PC-03");
    memo()->setPlainText(QStringLiteral("left over"));
    sendWindow.showFor({first, second, third});

    EXPECT_EQ(sendWindow.objectName(), QStringLiteral("frmSendMessage"));
    EXPECT_EQ(sendWindow.windowTitle(), QStringLiteral("Message to PC-01..PC-03"));
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
    EXPECT_FALSE(sendButton()->isEnabled());
    type(QStringLiteral("   "));
    EXPECT_FALSE(sendButton()->isEnabled());
    type(QStringLiteral(" Coffee?"));
    EXPECT_TRUE(sendButton()->isEnabled());

    sendWindow.close();
    // Closing the window empties its addressee list.
    EXPECT_TRUE(sendWindow.addressees().isEmpty());
    // The language set here applies to the texts of the next showFor: its title and the Send
    // button.
    setLanguage("Deutsch");
    sendWindow.showFor({second, third});
    EXPECT_EQ(sendWindow.windowTitle(), QStringLiteral("Nachricht an PC-02,PC-03"));
    EXPECT_EQ(sendButton()->text(), QStringLiteral("Senden"));
}

TEST_F(MessageWindowsTest, SendReachesConnectedStationsOnlyWhileTheEmployeeMaySendMessages)
{
    TestStation station(NewGuidText());
    TClient *client = admit(station, QStringLiteral("PC-01"));
    ASSERT_NE(client, nullptr);
    TClient *neverConnected = registered("PC-02");
    client->StartPostPaid();

    // The employee now has rights other than the staff preset. Clicking Send still closes the
    // window, and the received() check further down shows that this text was not the first to
    // reach the station.
    employee.loginAs(3, QStringLiteral("Trainee"), u"1");
    sendWindow.showFor({client, neverConnected});
    type(QStringLiteral("not allowed"));
    QTest::mouseClick(sendButton(), Qt::LeftButton);
    EXPECT_FALSE(sendWindow.isVisible());

    employee.loginAs(2, QStringLiteral("Kim"), TAccessRights::StaffPreset);
    // The never-connected station is listed first on purpose: the text must still reach the
    // connected one.
    sendWindow.showFor({neverConnected, client});
    type(QStringLiteral("Your coffee is ready"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sendWindow)); // the shortcut needs its window active
    // Ctrl+Return sends the message, just as the button does.
    QTest::keyClick(memo(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(sendWindow.isVisible());
    EXPECT_TRUE(sendWindow.addressees().isEmpty());
    // The first text to arrive: the one sent while allowed.
    EXPECT_TRUE(received(station).contains(QStringLiteral("Your coffee is ready")));
}

TEST_F(MessageWindowsTest, AStationRemovedMeanwhileIsPassedOver)
{
    TClient *client = registered("PC-01");
    const int clientId = client->Item().Id();
    sendWindow.showFor({client});
    type(QStringLiteral("Hello"));
    // The station is deleted while the window is open. After RefreshSettings the window holds no
    // addressees, yet clicking Send still closes it.
    sql("DELETE FROM Clients WHERE ClientID = ?", clientId);
    server().RefreshSettings();

    EXPECT_TRUE(sendWindow.addressees().isEmpty());
    QTest::mouseClick(sendButton(), Qt::LeftButton);
    EXPECT_FALSE(sendWindow.isVisible());
}

TEST_F(MessageWindowsTest, APanelShowsItsStationAndTimeAndAnswersThatStationAlone)
{
    TestStation station(NewGuidText());
    TClient *client = admit(station, QStringLiteral("PC-07"));
    ASSERT_NE(client, nullptr);
    // addMessage returns the panel it created for the message.
    const ReceivedMessagePanel *panel = messages.addMessage(client, message("Printer is out of paper"));

    EXPECT_EQ(panel->objectName(), QStringLiteral("fmReceivedMessage"));
    // The expected time is the fixture clock's now, in the default locale's short format. The
    // header reads as the station name, a space and that time, inside angle brackets.
    const QString when = QLocale().toString(DateTime::toQDateTime(clock.now()), QLocale::ShortFormat);
    EXPECT_EQ(panel->findChild<QLabel *>(QStringLiteral("lbHeader"))->text(), QStringLiteral("<PC-07 ") + when + u'>');
    EXPECT_EQ(panel->findChild<QLabel *>(QStringLiteral("lbText"))->text(), QStringLiteral("Printer is out of paper"));
    EXPECT_EQ(answerButton(panel)->text(), QStringLiteral("Reply"));

    // Reply opens the send window addressed to the panel's station alone.
    QTest::mouseClick(answerButton(panel), Qt::LeftButton);
    EXPECT_TRUE(sendWindow.isVisible());
    EXPECT_EQ(sendWindow.addressees(), QList<TClient *>{client});
    EXPECT_EQ(sendWindow.windowTitle(), QStringLiteral("Message to PC-07"));
}

TEST_F(MessageWindowsTest, TheAnswerButtonFollowsTheConnectionWhenTheMessagesPageIsShown)
{
    const QString guid = NewGuidText();
    // The station lives in a unique_ptr so it can be replaced by a new one with the same GUID.
    // That new station is then bound to the same TClient.
    auto station = std::make_unique<TestStation>(guid);
    TClient *client = admit(*station, QStringLiteral("PC-01"));
    ASSERT_NE(client, nullptr);
    const ReceivedMessagePanel *panel = messages.addMessage(client, message("Hi"));
    EXPECT_TRUE(answerButton(panel)->isEnabled());

    station->connection().disconnectFromServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client->Connected(); }, TestStation::TimeoutMs));
    // The button state is reworked only on the MessagesPageShown broadcast, not when the
    // connection drops.
    EXPECT_TRUE(answerButton(panel)->isEnabled()); // until the page is shown again
    context.notifications.broadcast(Notifications::MessagesPageShown);
    EXPECT_FALSE(answerButton(panel)->isEnabled());

    station = std::make_unique<TestStation>(guid);
    // admit's result is not kept. The existing `client` pointer, and the panel that refers to it,
    // must see the reconnection.
    admit(*station, QStringLiteral("PC-01"));
    context.notifications.broadcast(Notifications::MessagesPageShown);
    EXPECT_TRUE(answerButton(panel)->isEnabled());

    // Under the other login the button goes disabled on the next broadcast. A panel added now is
    // disabled from the start.
    employee.loginAs(3, QStringLiteral("Trainee"), u"1");
    context.notifications.broadcast(Notifications::MessagesPageShown);
    EXPECT_FALSE(answerButton(panel)->isEnabled());
    EXPECT_FALSE(answerButton(messages.addMessage(client, message("Hello?")))->isEnabled());
}

TEST_F(MessageWindowsTest, ClosingAPanelClosesTheGapAndClearingRemovesThemAll)
{
    TClient *client = registered("PC-01");
    // The list is sized and shown so its panels get real positions. processEvents below lets the
    // layout place them.
    messages.resize(500, 600);
    messages.show();
    for (const char *text : {"first", "second", "third"})
        messages.addMessage(client, message(text));
    QApplication::processEvents();
    const QList<ReceivedMessagePanel *> panels = messages.panels();
    ASSERT_EQ(panels.size(), 3);
    const int secondTop = panels[1]->y();
    EXPECT_LT(panels[0]->y(), secondTop);
    EXPECT_LT(secondTop, panels[2]->y());

    QTest::mouseClick(panels[1]->findChild<QToolButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QApplication::processEvents();
    // Closing a panel defers its deletion. Sending DeferredDelete destroys it, so findChildren
    // counts only two. The pointer panels[1] is not used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messages.panels(), (QList<ReceivedMessagePanel *>{panels[0], panels[2]}));
    EXPECT_EQ(messages.findChildren<ReceivedMessagePanel *>().size(), 2);
    // The third panel moves up into the place of the removed second one.
    EXPECT_EQ(panels[2]->y(), secondTop);

    QPushButton *clear = messages.findChild<QPushButton *>(QStringLiteral("btnClearMessages"));
    EXPECT_EQ(clear->text(), QStringLiteral("Clear List"));
    // Unlike the single close above, clearing needs no pass over deferred deletes: the panels are
    // gone from the children at once.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(messages.panels().isEmpty());
    EXPECT_TRUE(messages.findChildren<ReceivedMessagePanel *>().isEmpty());
}

} // namespace
