#pragma once

#include "gui/dialogs/OperatorDialogs.h"

class Languages;
class MessageMonitorList;

// The console's way of asking and telling its operator: the dialog window, modal over the active
// window, in the current language.
class ModalOperatorDialogs final : public OperatorDialogs
{
public:
    ModalOperatorDialogs(const Languages &languages, MessageMonitorList &notifications);

    TDialogResult ShowDialog(const QString &text, TDialogKind kind, Buttons buttons) override;

private:
    const Languages &m_languages;
    MessageMonitorList &m_notifications;
};
