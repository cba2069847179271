/*
 * Collects a text and sends it to a list of stations. showFor keeps the addressees as QPointers,
 * clears the text and shows the window. addressees() filters them against the server's client list
 * on every call, so the title in applyTexts and the stations reached by send include only stations
 * still present. done clears the list on every close, whether send accepted or the user cancelled.
 */
#include "gui/messages/SendMessageWindow.h"

#include "accounts/EmployeeLogin.h"
#include "console/SendMessageCaption.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "texts/Texts.h"

#include "ui_SendMessageWindow.h"

#include <QShortcut>

SendMessageWindow::SendMessageWindow(ConsoleContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_ui(SetUpUi<Ui::SendMessageWindow>(this))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
{
    connect(m_ui->meMessage, &QPlainTextEdit::textChanged, this, &SendMessageWindow::updateSendButton);
    connect(m_ui->btnSend, &QPushButton::clicked, this, &SendMessageWindow::send);
    // Ctrl with either Return key runs send. send checks the send button first, so the shortcut
    // does nothing on a blank text.
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &SendMessageWindow::send);
    updateSendButton();
}

SendMessageWindow::~SendMessageWindow() = default;

void SendMessageWindow::showFor(const QList<TClient *> &addressees)
{
    m_addressees.clear();
    for (TClient *client : addressees)
        m_addressees.append(client);
    m_ui->meMessage->clear();
    updateSendButton();
    // Called here and not only on a language change, because the title names the new addressees.
    applyTexts();
    show();
    raise();
    activateWindow();
    m_ui->meMessage->setFocus();
}

QList<TClient *> SendMessageWindow::addressees() const
{
    QList<TClient *> clients;
    for (const QPointer<TClient> &client : m_addressees) {
        if (client && m_context.server.Clients().contains(client.get()))
            clients.append(client.get());
    }
    return clients;
}

void SendMessageWindow::send()
{
    // The button is enabled only for text that is not blank after trimming. This guard gives the
    // shortcuts the same rule as the button.
    if (!m_ui->btnSend->isEnabled())
        return;
    // Without the messages right nothing is sent, yet the window still closes through accept
    // below.
    if (m_context.employee.rights()[TAccessRight::arMessages]) {
        const QString text = m_ui->meMessage->toPlainText();
        for (TClient *client : addressees()) {
            // Disconnected addressees are skipped without any notice.
            if (client->Connected())
                client->SendTextMessage(text);
        }
    }
    accept();
}

void SendMessageWindow::done(int result)
{
    m_addressees.clear();
    QDialog::done(result);
}

void SendMessageWindow::applyTexts()
{
    QStringList names;
    for (const TClient *client : addressees())
        names.append(client->Item().Name());
    // With no addressee left the plain caption is used; otherwise SendMessageCaption builds the
    // title from the names.
    setWindowTitle(names.isEmpty() ? m_texts.text(Texts::SendMessage::Caption) : SendMessageCaption(m_texts.text(Texts::SendMessage::CaptionTo), names));
    m_ui->lbMessage->setText(m_texts.text(Texts::SendMessage::TextLabel));
    m_ui->btnSend->setText(m_texts.text(Texts::SendMessage::SendButton));
}

void SendMessageWindow::updateSendButton()
{
    m_ui->btnSend->setEnabled(!m_ui->meMessage->toPlainText().trimmed().isEmpty());
}
