#pragma once

#include "gui/common/WindowTexts.h"

#include <QList>
#include <QWidget>

#include <memory>

class ReceivedMessagePanel;
class SendMessageWindow;
class TClient;
struct ConsoleContext;
struct TMessageRec;

namespace Ui {
class ReceivedMessageList;
}

// The messages page: the stations' messages to the operator, one panel each, one below the other
// in arrival order. Closing a panel closes up the gap it leaves; the clear button removes them all.
class ReceivedMessageList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceivedMessageList)

public:
    ReceivedMessageList(ConsoleContext &context, SendMessageWindow &sendWindow, QWidget *parent = nullptr);
    ~ReceivedMessageList() override;

    // A message the server raised (TServer::newServerMessage), appended as the last panel.
    ReceivedMessagePanel *addMessage(TClient *client, const TMessageRec &message);
    void clear();
    // In arrival order.
    const QList<ReceivedMessagePanel *> &panels() const { return m_panels; }

private:
    void applyTexts();
    void remove(ReceivedMessagePanel *panel);

    ConsoleContext &m_context;
    SendMessageWindow &m_sendWindow;
    std::unique_ptr<Ui::ReceivedMessageList> m_ui;
    QList<ReceivedMessagePanel *> m_panels;
    WindowTexts m_texts;
};
