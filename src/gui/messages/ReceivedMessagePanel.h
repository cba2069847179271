#pragma once

#include "base/TkxMessageMonitor.h"
#include "gui/common/WindowTexts.h"

#include <QFrame>
#include <QPointer>

#include <memory>

class SendMessageWindow;
class TClient;
struct ConsoleContext;
struct TMessageRec;

namespace Ui {
class ReceivedMessagePanel;
}

// A message a station sent the operator, as the messages page shows it: "<station date time>" and
// the text, with an answer to that station alone (while it is connected and the employee on duty
// may send messages; checked again whenever the messages page is shown) and a close button.
class ReceivedMessagePanel final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceivedMessagePanel)

public:
    ReceivedMessagePanel(ConsoleContext &context, SendMessageWindow &sendWindow, TClient *client, const TMessageRec &message,
                         QWidget *parent = nullptr);
    ~ReceivedMessagePanel() override;

    // The station it came from; nullptr once the server has removed it.
    TClient *client() const;
    void updateAnswerButton();

signals:
    // The operator closed the panel.
    void closeRequested(ReceivedMessagePanel *panel);

private:
    void applyTexts();
    void answer();

    ConsoleContext &m_context;
    SendMessageWindow &m_sendWindow;
    QPointer<TClient> m_client;
    std::unique_ptr<Ui::ReceivedMessagePanel> m_ui;
    WindowTexts m_texts;
    TkxMessageMonitor m_monitor;
};
