#pragma once

#include "base/EnumSet.h"

#include <QString>

// The kinds of the operator dialog: each but dtPlain has a caption (texts 4 to 7 of the dialog's
// section) and an icon. Questions are asked as dtQuestion, errors told as dtError.
enum class TDialogKind : quint8 {
    dtPlain = 0,
    dtQuestion = 1,
    dtError = 2,
    dtWarning = 3,
    dtInformation = 4,
};

// The buttons a dialog offers, shown in the order Cancel, Yes, No, OK.
enum class TDialogButton : quint8 {
    dbYes = 0,
    dbNo = 1,
    dbOk = 2,
    dbCancel = 3,
};
template<>
inline constexpr int EnumCount<TDialogButton> = 4;

// What the operator answered.
enum class TDialogResult : quint8 {
    drNone = 0, // closed without a button
    drOk = 1,
    drCancel = 2,
    drYes = 6,
    drNo = 7,
};

// How the console asks and tells its operator (ShowDialog): one modal dialog at a time, answered
// with one of its buttons. The windows ask through this interface, so that tests answer in the
// operator's place.
class OperatorDialogs
{
public:
    using Buttons = EnumSet<TDialogButton>;

    virtual ~OperatorDialogs() = default;

    virtual TDialogResult ShowDialog(const QString &text, TDialogKind kind, Buttons buttons) = 0;

    // A Yes/No question: true only for Yes.
    bool confirm(const QString &question)
    {
        return ShowDialog(question, TDialogKind::dtQuestion, Buttons{TDialogButton::dbYes, TDialogButton::dbNo}) == TDialogResult::drYes;
    }
    void showError(const QString &text) { ShowDialog(text, TDialogKind::dtError, Buttons{TDialogButton::dbOk}); }
    void showInformation(const QString &text) { ShowDialog(text, TDialogKind::dtInformation, Buttons{TDialogButton::dbOk}); }
};
