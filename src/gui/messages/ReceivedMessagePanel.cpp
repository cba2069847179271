/*
 * Shows one message a station sent. The header holds the station's name and the time the panel was
 * made, and the message text sits below it. The station is held through a QPointer, so a station
 * that has been deleted reads as null. The answer button is checked again at construction and each
 * time m_monitor receives MessagesPageShown. answer opens the shared send window addressed to that
 * one station.
 */
#include "gui/messages/ReceivedMessagePanel.h"

#include "accounts/EmployeeLogin.h"
#include "base/Clock.h"
#include "base/Notifications.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "gui/messages/SendMessageWindow.h"
#include "link/MessageRecords.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "texts/Texts.h"

#include "ui_ReceivedMessagePanel.h"

#include <QDateTime>
#include <QLocale>
#include <QStyle>

ReceivedMessagePanel::ReceivedMessagePanel(ConsoleContext &context, SendMessageWindow &sendWindow, TClient *client,
                                           const TMessageRec &message, QWidget *parent)
    : QFrame(parent)
    , m_context(context)
    , m_sendWindow(sendWindow)
    , m_client(client)
    , m_ui(SetUpUi<Ui::ReceivedMessagePanel>(this))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
    , m_monitor(context.notifications)
{
    // The time stamp is the clock's present time when the panel is built, not a time carried by
    // the message, in the default locale's short format.
    const QString received = QLocale().toString(DateTime::toQDateTime(context.clock.now()), QLocale::ShortFormat);
    // With no station the name part is empty, so the header starts with "<" followed directly by a
    // space and the time.
    m_ui->lbHeader->setText(u'<' + (client ? client->Item().Name() : QString()) + u' ' + received + u'>');
    m_ui->lbText->setText(message.Text.text());
    m_ui->btnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    connect(m_ui->btnClose, &QToolButton::clicked, this, [this] { emit closeRequested(this); });
    connect(m_ui->btnAnswer, &QPushButton::clicked, this, &ReceivedMessagePanel::answer);
    m_monitor.OnMessage = [this](TkxMessageMonitor &, TMessage &notification) {
        if (notification.Msg == Notifications::MessagesPageShown)
            updateAnswerButton();
    };
    updateAnswerButton();
}

ReceivedMessagePanel::~ReceivedMessagePanel() = default;

TClient *ReceivedMessagePanel::client() const
{
    return m_client.get();
}

void ReceivedMessagePanel::updateAnswerButton()
{
    // Both checks are needed. The QPointer goes null only when the station object is destroyed,
    // and a station still alive but no longer in the server's Clients() is refused as well. Beyond
    // that, the station must be connected and the employee must hold the messages right.
    const bool listed = m_client && m_context.server.Clients().contains(m_client.get());
    m_ui->btnAnswer->setEnabled(listed && m_client->Connected() && m_context.employee.rights()[TAccessRight::arMessages]);
}

void ReceivedMessagePanel::applyTexts()
{
    m_ui->btnAnswer->setText(m_texts.text(Texts::ReceivedMessage::AnswerButton));
    m_ui->btnClose->setToolTip(m_texts.text(Texts::ReceivedMessage::CloseHint));
}

void ReceivedMessagePanel::answer()
{
    // Without a station nothing opens. updateAnswerButton already keeps the button disabled in
    // that case.
    if (m_client)
        m_sendWindow.showFor({m_client.get()});
}
