#pragma once

#include "gui/common/WindowTexts.h"
#include "gui/dialogs/OperatorDialogs.h"

#include <QDialog>

#include <array>
#include <memory>

class QPushButton;

namespace Ui {
class DialogWindow;
}

// The console's one dialog for asking and telling the operator: a text, the icon and caption of its
// kind, and the buttons asked for, in the order Cancel, Yes, No, OK, centred in a row. A button
// ends the dialog with its result (exec() returns it as TDialogResult).
//
// Keyboard: Enter answers Yes, or OK when there is no Yes; Escape answers Cancel, or No when there
// is no Cancel, and with neither closes the dialog with drNone, as closing the window does.
class DialogWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogWindow)

public:
    static constexpr int ButtonWidth = 80;
    // From one button's left edge to the next one's.
    static constexpr int ButtonStep = 85;

    DialogWindow(const Languages &languages, MessageMonitorList &notifications, QWidget *parent = nullptr);
    ~DialogWindow() override;

    void setup(const QString &text, TDialogKind kind, OperatorDialogs::Buttons buttons);
    TDialogResult answer() const { return TDialogResult(result()); }
    // The button of a result; nullptr for drNone.
    QPushButton *button(TDialogButton button) const;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct ButtonSlot;
    static const std::array<ButtonSlot, EnumCount<TDialogButton>> &rowOrder();

    void applyTexts();
    QString caption() const;
    void placeButtons();
    void fitHeight();

    std::unique_ptr<Ui::DialogWindow> m_ui;
    TDialogKind m_kind = TDialogKind::dtPlain;
    OperatorDialogs::Buttons m_buttons;
    WindowTexts m_texts;
};
