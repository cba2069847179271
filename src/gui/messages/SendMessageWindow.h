#pragma once

#include "gui/common/WindowTexts.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

class TClient;
struct ConsoleContext;

namespace Ui {
class SendMessageWindow;
}

// The window that sends the operator's text to one or more stations. It is made once and shown
// for each new list of addressees (showFor); the list is forgotten when the window closes. Send
// (also Ctrl+Enter) reaches each addressee that is still a connected station of the server, and
// only while the employee on duty may send messages; a station that went away is passed over
// without a word.
class SendMessageWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SendMessageWindow)

public:
    explicit SendMessageWindow(ConsoleContext &context, QWidget *parent = nullptr);
    ~SendMessageWindow() override;

    // Shows the window, not modal, with an empty text for these stations.
    void showFor(const QList<TClient *> &addressees);
    // The stations the text goes to; those removed from the server meanwhile are left out.
    QList<TClient *> addressees() const;

    void send();
    void done(int result) override;

private:
    void applyTexts();
    void updateSendButton();

    ConsoleContext &m_context;
    std::unique_ptr<Ui::SendMessageWindow> m_ui;
    QList<QPointer<TClient>> m_addressees;
    WindowTexts m_texts;
};
