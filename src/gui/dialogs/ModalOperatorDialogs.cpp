/*
 * Each ShowDialog call builds a fresh DialogWindow on the stack, parented to whatever window is
 * active, sets it up and runs it modally with exec. The integer result is cast back to
 * TDialogResult, and the window is destroyed on return.
 */
#include "gui/dialogs/ModalOperatorDialogs.h"

#include "gui/dialogs/DialogWindow.h"

#include <QApplication>

ModalOperatorDialogs::ModalOperatorDialogs(const Languages &languages, MessageMonitorList &notifications)
    : m_languages(languages)
    , m_notifications(notifications)
{
}

TDialogResult ModalOperatorDialogs::ShowDialog(const QString &text, TDialogKind kind, Buttons buttons)
{
    // With no active window the parent is null, and the dialog opens as a top-level window.
    DialogWindow window(m_languages, m_notifications, QApplication::activeWindow());
    window.setup(text, kind, buttons);
    return TDialogResult(window.exec());
}
