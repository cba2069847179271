// The first start's question for the administrator's password.

#include "gui/dialogs/AdministratorPasswordDialog.h"

#include "common/QtPrinters.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(AdministratorPasswordDialog, TakesOnlyAPasswordTypedTwiceAlikeThatTheStationsCanRead)
{
    // Each case is one attempt on a freshly shown dialog: the two fields, whether Return closes
    // the dialog, and which field holds the focus if it does not.
    struct Case
    {
        QString password;
        QString repeated;
        bool accepted;
        const char *focus; // where the next try is typed
    };
    // The cases are an empty password, two texts that differ by one letter, and a non-Latin
    // password typed the same twice, all refused. A Latin password with an umlaut and a euro sign
    // is taken. The focus goes back to the first field except when only the repetition differs.
    const Case cases[] = {
        {QString(), QString(), false, "edPassword"},
        {QStringLiteral("geheim"), QStringLiteral("geheimm"), false, "edRepeat"},
        {QStringLiteral("密码密码"), QStringLiteral("密码密码"), false, "edPassword"},
        {QStringLiteral("Käsekuchen€"), QStringLiteral("Käsekuchen€"), true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        AdministratorPasswordDialog dialog;
        dialog.show();
        QLabel *problem = dialog.findChild<QLabel *>(QStringLiteral("lbProblem"));
        dialog.findChild<QLineEdit *>(QStringLiteral("edPassword"))->setText(c.password);
        dialog.findChild<QLineEdit *>(QStringLiteral("edRepeat"))->setText(c.repeated);
        // Return triggers the dialog's default action, so acceptance is judged as the user would
        // meet it.
        QTest::keyClick(&dialog, Qt::Key_Return);

        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        // The problem label is empty exactly when the password is taken. The streamed text shows
        // which complaint appeared.
        EXPECT_EQ(problem->text().isEmpty(), c.accepted) << problem->text().toStdString();
        if (c.accepted) {
            EXPECT_EQ(dialog.password(), c.password);
        } else {
            // Only refused cases carry a focus name. The accepted case's nullptr is never
            // compared.
            EXPECT_EQ(dialog.focusWidget()->objectName().toStdString(), c.focus);
        }
    }
}

} // namespace
