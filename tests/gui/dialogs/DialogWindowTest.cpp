// The operator dialog: captions and icons by kind, its row of buttons, and the answers.

#include "gui/dialogs/DialogWindow.h"
#include "gui/dialogs/ModalOperatorDialogs.h"

#include "common/QtPrinters.h"
#include "gui/ConsoleFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using enum TDialogButton;
using enum TDialogResult;
using Buttons = OperatorDialogs::Buttons;

class DialogWindowTest : public ConsoleFixture
{
protected:
    // Each call builds a new dialog. Callers that reassign the pointer destroy the previous dialog
    // first.
    std::unique_ptr<DialogWindow> shownDialog(TDialogKind kind, Buttons buttons)
    {
        auto dialog = std::make_unique<DialogWindow>(context.languages, context.notifications);
        dialog->setup(QStringLiteral("Close the program?"), kind, buttons);
        dialog->show();
        return dialog;
    }
    // The visible buttons from left to right: caption and left edge.
    static QStringList row(const DialogWindow &dialog)
    {
        // Only visible buttons count. The four buttons always exist, and setup shows just the ones
        // asked for.
        QList<QPushButton *> visible;
        for (const TDialogButton button : {dbYes, dbNo, dbOk, dbCancel}) {
            if (dialog.button(button)->isVisible())
                visible.append(dialog.button(button));
        }
        // Sorting by the left edge gives the order on screen, whatever order the buttons were
        // asked for in.
        std::sort(visible.begin(), visible.end(), [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
        QStringList shown;
        for (const QPushButton *button : visible)
            shown.append(QStringLiteral("%1@%2/%3").arg(button->text()).arg(button->x()).arg(button->width()));
        return shown;
    }
};

TEST_F(DialogWindowTest, EveryKindButThePlainOneHasItsCaptionAndIcon)
{
    const std::pair<TDialogKind, QString> cases[] = {
        {TDialogKind::dtPlain, QString()},
        {TDialogKind::dtQuestion, QStringLiteral("Question")},
        {TDialogKind::dtError, QStringLiteral("Error")},
        {TDialogKind::dtWarning, QStringLiteral("Warning")},
        {TDialogKind::dtInformation, QStringLiteral("Information")},
    };
    // The plain kind alone has no caption and a hidden icon. The object name and message text are
    // the same for every kind.
    for (const auto &[kind, caption] : cases) {
        const auto dialog = shownDialog(kind, {dbOk});
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmDialogs"));
        EXPECT_EQ(dialog->windowTitle(), caption);
        const QLabel *icon = dialog->findChild<QLabel *>(QStringLiteral("lbIcon"));
        EXPECT_EQ(icon->isVisible(), kind != TDialogKind::dtPlain) << caption.toStdString();
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("lbMessage"))->text(), QStringLiteral("Close the program?"));
    }
}

TEST_F(DialogWindowTest, GrowsToShowEveryLineOfTheText)
{
    const auto dialog = shownDialog(TDialogKind::dtInformation, {dbOk});
    const QLabel *message = dialog->findChild<QLabel *>(QStringLiteral("lbMessage"));
    // The height with one line is the baseline the longer text must exceed.
    const int oneLine = dialog->height();
    // Replacing each "www" in the 60 w's gives twenty "ww " words, one long line that must wrap,
    // on top of three explicit lines.
    dialog->setup(QStringLiteral("One\nTwo\nThree\n") + QString(60, u'w').replace(QStringLiteral("www"), QStringLiteral("ww ")), TDialogKind::dtInformation,
                  {dbOk});
    EXPECT_GT(dialog->height(), oneLine);
    // The label must be at least as tall as its wrapped text needs at its current width, so no
    // line is clipped.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
}

TEST_F(DialogWindowTest, ShowsTheButtonsAskedForCentredInTheirOrderAndEscapeGivesWay)
{
    struct Case
    {
        Buttons buttons;
        // The expected left edges fit buttons 80 wide with 5 pixels between them, centred over 410
        // pixels. One button sits at (410-80)/2 = 165; two span 165 and start at 122; four span
        // 335 and start at 37.
        QStringList row; // caption@left/width, the form 420 wide
        TDialogResult escape;
        TDialogResult enter;
    };
    // Cancel always comes first, then Yes, No and OK, whatever order was asked for. Escape gives
    // Cancel, else No, else nothing. Return gives Yes, else OK, and with only No it does nothing.
    const Case cases[] = {
        {{dbYes, dbNo}, {QStringLiteral("Yes@122/80"), QStringLiteral("No@207/80")}, drNo, drYes},
        {{dbOk}, {QStringLiteral("OK@165/80")}, drNone, drOk},
        {{dbNo, dbYes, dbCancel}, {QStringLiteral("Cancel@80/80"), QStringLiteral("Yes@165/80"), QStringLiteral("No@250/80")}, drCancel, drYes},
        {{dbOk, dbCancel}, {QStringLiteral("Cancel@122/80"), QStringLiteral("OK@207/80")}, drCancel, drOk},
        {Buttons::all(),
         {QStringLiteral("Cancel@37/80"), QStringLiteral("Yes@122/80"), QStringLiteral("No@207/80"), QStringLiteral("OK@292/80")},
         drCancel,
         drYes},
        {{dbNo}, {QStringLiteral("No@165/80")}, drNo, drNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.join(u' ').toStdString());
        auto dialog = shownDialog(TDialogKind::dtQuestion, c.buttons);
        // The expected positions assume this width, so a different form width stops the case
        // before the row is compared.
        ASSERT_EQ(dialog->width(), 420);
        EXPECT_EQ(row(*dialog), c.row);

        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->answer(), c.escape);

        // A new dialog is needed because Escape has already closed the first one.
        dialog = shownDialog(TDialogKind::dtQuestion, c.buttons);
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        // With no button for Return, the dialog stays open and its answer is not checked.
        EXPECT_EQ(dialog->isVisible(), c.enter == drNone);
        if (c.enter != drNone) {
            EXPECT_EQ(dialog->answer(), c.enter);
        }
    }
}

TEST_F(DialogWindowTest, EachButtonAnswersWithItsResultAndClosingAnswersNothing)
{
    // All four buttons are shown each time, so each click picks its own result and not a default.
    const std::pair<TDialogButton, TDialogResult> cases[] = {{dbYes, drYes}, {dbNo, drNo}, {dbOk, drOk}, {dbCancel, drCancel}};
    for (const auto &[button, result] : cases) {
        const auto dialog = shownDialog(TDialogKind::dtQuestion, Buttons::all());
        QTest::mouseClick(dialog->button(button), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->answer(), result);
    }
    const auto dialog = shownDialog(TDialogKind::dtQuestion, Buttons::all());
    dialog->close();
    // Closing the window without any button leaves the answer drNone.
    EXPECT_EQ(dialog->answer(), drNone);
}

TEST_F(DialogWindowTest, TakesTheNewLanguageWhileShown)
{
    const auto dialog = shownDialog(TDialogKind::dtError, Buttons::all());
    setLanguage("Deutsch");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Fehler"));
    // The German captions keep the same 80-pixel widths and positions as the English ones.
    EXPECT_EQ(row(*dialog),
              (QStringList{QStringLiteral("Abbrechen@37/80"), QStringLiteral("Ja@122/80"), QStringLiteral("Nein@207/80"), QStringLiteral("OK@292/80")}));
}

TEST_F(DialogWindowTest, TheModalDialogsReturnTheOperatorsAnswer)
{
    ModalOperatorDialogs modal(context.languages, context.notifications);
    QString asked;
    // The timer fires only once confirm's modal loop runs, so the active modal widget is the
    // question. A failed ASSERT here leaves only the lambda.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<DialogWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        asked = dialog->windowTitle();
        dialog->button(dbNo)->click();
    });
    // Clicking No makes confirm return false. The caption proves it was asked as a question.
    EXPECT_FALSE(modal.confirm(QStringLiteral("Close the program?")));
    EXPECT_EQ(asked, QStringLiteral("Question"));
}

} // namespace
