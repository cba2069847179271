/*
 * Keeps the received-message panels in a vertical layout and, in the same order, in m_panels.
 * addMessage creates each panel as a child of the panels area and connects its closeRequested back
 * to remove. The list and the layout must change together, because a new panel is inserted into
 * the layout at the list's current length.
 */
#include "gui/messages/ReceivedMessageList.h"

#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "gui/messages/ReceivedMessagePanel.h"
#include "texts/Texts.h"

#include "ui_ReceivedMessageList.h"

#include <utility>

ReceivedMessageList::ReceivedMessageList(ConsoleContext &context, SendMessageWindow &sendWindow, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_sendWindow(sendWindow)
    , m_ui(SetUpUi<Ui::ReceivedMessageList>(this))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
{
    connect(m_ui->btnClearMessages, &QPushButton::clicked, this, &ReceivedMessageList::clear);
}

ReceivedMessageList::~ReceivedMessageList() = default;

ReceivedMessagePanel *ReceivedMessageList::addMessage(TClient *client, const TMessageRec &message)
{
    auto *panel = new ReceivedMessagePanel(m_context, m_sendWindow, client, message, m_ui->pnPanels);
    connect(panel, &ReceivedMessagePanel::closeRequested, this, &ReceivedMessageList::remove);
    // Before the spacer that keeps the panels at the top.
    m_ui->panelsLayout->insertWidget(int(m_panels.size()), panel);
    m_panels.append(panel);
    // Scrolls the messages area so that the newest panel is in view.
    m_ui->sbMessages->ensureWidgetVisible(panel);
    return panel;
}

void ReceivedMessageList::clear()
{
    // std::exchange empties m_panels before the panels are deleted, so the list never holds a
    // pointer to a deleted panel.
    qDeleteAll(std::exchange(m_panels, {}));
}

void ReceivedMessageList::remove(ReceivedMessagePanel *panel)
{
    m_panels.removeOne(panel);
    // Later: the panel's own button is still delivering its click.
    panel->hide();
    panel->deleteLater();
}

void ReceivedMessageList::applyTexts()
{
    m_ui->btnClearMessages->setText(m_texts.text(Texts::Main::ClearMessagesButton));
}
