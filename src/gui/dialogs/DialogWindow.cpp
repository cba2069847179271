/*
 * Implements the operator dialog on a Designer form with four fixed buttons, which are shown,
 * hidden and placed anew for each call. One static table in row order ties each button to its
 * widget, its result and its text id. Construction, lookup, setup, text application and placement
 * all walk that table. setup stores the kind and the button set, picks the icon and the default
 * button, then applies the texts; this sets the caption, places the visible buttons and fits the
 * height to the message. The WindowTexts member runs that last step again at each language change.
 */
#include "gui/dialogs/DialogWindow.h"

#include "gui/common/SetUpUi.h"
#include "texts/Texts.h"

#include "ui_DialogWindow.h"

#include <QKeyEvent>
#include <QLayout>
#include <QStyle>

#include <optional>

// A button of the row in its place of the order: the widget, the result it answers and the text
// that names it (none: the caption stays "OK").
struct DialogWindow::ButtonSlot
{
    // The button kind this slot stands for, as callers and the Buttons set name it.
    TDialogButton button;
    // A pointer to a member of the form, read with ->* on m_ui, so that one static table serves
    // every window.
    QPushButton *Ui::DialogWindow::*widget;
    // The value that done() receives when this button is clicked.
    TDialogResult result;
    std::optional<TextId> text;
};

// The array order is the display order, and its size is the number of button kinds, so each kind
// has exactly one slot.
const std::array<DialogWindow::ButtonSlot, EnumCount<TDialogButton>> &DialogWindow::rowOrder()
{
    static const std::array<ButtonSlot, EnumCount<TDialogButton>> InRowOrder{{
        {TDialogButton::dbCancel, &Ui::DialogWindow::btnCancel, TDialogResult::drCancel, Texts::Dialog::CancelButton},
        {TDialogButton::dbYes, &Ui::DialogWindow::btnYes, TDialogResult::drYes, Texts::Dialog::YesButton},
        {TDialogButton::dbNo, &Ui::DialogWindow::btnNo, TDialogResult::drNo, Texts::Dialog::NoButton},
        {TDialogButton::dbOk, &Ui::DialogWindow::btnOk, TDialogResult::drOk, std::nullopt},
    }};
    return InRowOrder;
}

// m_ui is set up before m_texts is made, because WindowTexts applies the texts at once and
// applyTexts reaches the form's widgets; at that point no buttons are chosen yet, so none is
// placed.
DialogWindow::DialogWindow(const Languages &languages, MessageMonitorList &notifications, QWidget *parent)
    : QDialog(parent)
    , m_ui(SetUpUi<Ui::DialogWindow>(this))
    , m_texts(languages, notifications, [this] { applyTexts(); })
{
    for (const ButtonSlot &slot : rowOrder()) {
        QPushButton *widget = m_ui.get()->*slot.widget;
        // The result is captured by value, so each button ends the dialog with its own result.
        connect(widget, &QPushButton::clicked, this, [this, result = slot.result] { done(int(result)); });
    }
}

DialogWindow::~DialogWindow() = default;

// Looks the button up in the table; the form owns the widget returned.
QPushButton *DialogWindow::button(TDialogButton button) const
{
    for (const ButtonSlot &slot : rowOrder()) {
        if (slot.button == button)
            return m_ui.get()->*slot.widget;
    }
    return nullptr;
}

void DialogWindow::setup(const QString &text, TDialogKind kind, OperatorDialogs::Buttons buttons)
{
    m_kind = kind;
    m_buttons = buttons;
    m_ui->lbMessage->setText(text);

    // SP_CustomBase marks the absence of an icon: dtPlain keeps it, and the icon label is then
    // hidden.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    switch (kind) {
    case TDialogKind::dtPlain:
        break;
    case TDialogKind::dtQuestion:
        icon = QStyle::SP_MessageBoxQuestion;
        break;
    case TDialogKind::dtError:
        icon = QStyle::SP_MessageBoxCritical;
        break;
    case TDialogKind::dtWarning:
        icon = QStyle::SP_MessageBoxWarning;
        break;
    case TDialogKind::dtInformation:
        icon = QStyle::SP_MessageBoxInformation;
        break;
    }
    m_ui->lbIcon->setVisible(icon != QStyle::SP_CustomBase);
    if (icon != QStyle::SP_CustomBase)
        m_ui->lbIcon->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(m_ui->lbIcon->size()));

    // Yes takes the default when it is offered, else OK: with Yes and No, Enter answers Yes; with
    // OK alone, Enter answers OK.
    QPushButton *defaultButton = button(buttons.contains(TDialogButton::dbYes) ? TDialogButton::dbYes : TDialogButton::dbOk);
    for (const ButtonSlot &slot : rowOrder()) {
        QPushButton *widget = m_ui.get()->*slot.widget;
        widget->setVisible(buttons.contains(slot.button));
        // A default candidate that is not offered, as when only Cancel is shown, is not made
        // default, so no button is default and none takes the focus.
        widget->setDefault(widget == defaultButton && buttons.contains(slot.button));
        // With auto-default off, moving the focus between buttons does not change which one Enter
        // presses.
        widget->setAutoDefault(false);
    }
    if (defaultButton->isDefault())
        defaultButton->setFocus();
    // The texts are applied again here because the caption depends on the kind and the placement
    // depends on the buttons just set.
    applyTexts();
}

void DialogWindow::applyTexts()
{
    // dtPlain yields an empty title.
    setWindowTitle(caption());
    for (const ButtonSlot &slot : rowOrder()) {
        if (slot.text)
            (m_ui.get()->*slot.widget)->setText(m_texts.text(*slot.text));
    }
    // Placement and height follow the texts because a new language or message can change the
    // wrapped height.
    placeButtons();
    fitHeight();
}

QString DialogWindow::caption() const
{
    switch (m_kind) {
    case TDialogKind::dtPlain:
        break;
    case TDialogKind::dtQuestion:
        return m_texts.text(Texts::Dialog::QuestionCaption);
    case TDialogKind::dtError:
        return m_texts.text(Texts::Dialog::ErrorCaption);
    case TDialogKind::dtWarning:
        return m_texts.text(Texts::Dialog::WarningCaption);
    case TDialogKind::dtInformation:
        return m_texts.text(Texts::Dialog::InformationCaption);
    }
    return {};
}

// Example: a 400 px form with Yes and No gives left = (400 - (2 x 85 + 5)) / 2 = 112, so Yes lands
// at 112 and No at 197, each 80 px wide with a 5 px gap; every button keeps its y and height from
// the form.
void DialogWindow::placeButtons()
{
    // Left edge of the first: (form width - (visible buttons x 85 + 5)) / 2, rounded towards zero.
    int left = (width() - (m_buttons.count() * ButtonStep + 5)) / 2;
    for (const ButtonSlot &slot : rowOrder()) {
        if (!m_buttons.contains(slot.button))
            continue;
        QPushButton *widget = m_ui.get()->*slot.widget;
        widget->setGeometry(left, widget->y(), ButtonWidth, widget->height());
        left += ButtonStep;
    }
}

void DialogWindow::fitHeight()
{
    QLayout *layout = this->layout();
    // A layout that has not laid out yet does not know that wrapped text needs more height.
    layout->activate();
    // With height-for-width, the height is computed for the current width, so a long message that
    // wraps gets room for its extra lines.
    setFixedHeight(layout->hasHeightForWidth() ? layout->totalHeightForWidth(width()) : layout->totalSizeHint().height());
}

// Closing the window or any other reject ends with drNone, which tells a dismissal apart from an
// answer.
void DialogWindow::reject()
{
    done(int(TDialogResult::drNone));
}

void DialogWindow::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape is taken over; every other key, Enter included, and Escape with modifiers
    // go to the base dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_buttons.contains(TDialogButton::dbCancel))
            done(int(TDialogResult::drCancel));
        else if (m_buttons.contains(TDialogButton::dbNo))
            done(int(TDialogResult::drNo));
        else
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
