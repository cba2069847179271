// The employee login: the names offered, the password checked, and what a failure or Cancel leaves.

#include "gui/dialogs/EmployeeLoginDialog.h"

#include "base/PasswordHash.h"

#include "common/QtPrinters.h"
#include "gui/ConsoleFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class EmployeeLoginDialogTest : public ConsoleFixture
{
protected:
    EmployeeLoginDialogTest()
    {
        // Employee 2 gets a hashed password and the staff rights. Together with the existing
        // entry, the pick list offers two names.
        sql("INSERT INTO Employees (EmployeeID, UserName, Password, AccessRights) VALUES (2, 'Kim', ?, ?)", PasswordHash::hash(u"kasse"),
            TAccessRights::StaffPreset);
    }

    // Finds a child of the dialog by its object name. It returns null when no child of that type
    // has the name.
    template<typename Widget>
    Widget *child(const char *name)
    {
        return dialog.findChild<Widget *>(QString::fromLatin1(name));
    }
    QComboBox *names() { return child<QComboBox>("cbName"); }
    QLineEdit *password() { return child<QLineEdit>("edPassword"); }
    QPushButton *loginButton() { return child<QPushButton>("btnLogin"); }

    // Picks the name, types the password and presses Return in the password field, as an employee
    // would. A name not in the list gives index -1, which clears the selection.
    void tryLogin(const QString &name, const QString &typed)
    {
        names()->setCurrentIndex(names()->findText(name));
        password()->setText(typed);
        QTest::keyClick(password(), Qt::Key_Return);
    }

    // The dialog is built once per test from the fixture's context. Tests that show it twice see
    // the same object.
    EmployeeLoginDialog dialog{context};
};

TEST_F(EmployeeLoginDialogTest, OffersThePickListWithTheFirstNamePreselectedAndTheFocusOnThePassword)
{
    // Text typed before show must be gone once the dialog appears.
    password()->setText(QStringLiteral("left over"));
    dialog.show();

    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmLogEmployee"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Employee Login"));
    EXPECT_FALSE(names()->isEditable());
    EXPECT_EQ(names()->count(), 2);
    EXPECT_EQ(names()->currentText(), QStringLiteral("Administrator"));
    EXPECT_TRUE(password()->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), password());
    EXPECT_TRUE(loginButton()->isEnabled());
}

TEST_F(EmployeeLoginDialogTest, TheRightPasswordPutsTheEmployeeOnDutyAndIsPreselectedNextTime)
{
    dialog.show();
    tryLogin(QStringLiteral("Kim"), QStringLiteral("kasse"));

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(employee.employeeId(), 2);
    EXPECT_EQ(employee.userName(), QStringLiteral("Kim"));
    // A right password shows no operator dialog at all.
    EXPECT_TRUE(dialogs.shown.isEmpty());

    dialog.show();
    // Showing the same dialog again preselects the name that last logged in.
    EXPECT_EQ(names()->currentText(), QStringLiteral("Kim"));
}

TEST_F(EmployeeLoginDialogTest, AWrongPasswordIsToldAndTheDialogWaitsForAnotherTry)
{
    dialog.show();
    // The password differs only in case, so the comparison is case sensitive.
    tryLogin(QStringLiteral("Kim"), QStringLiteral("Kasse"));

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("The password is wrong. Please try again."));
    EXPECT_EQ(dialogs.shown[0].kind, TDialogKind::dtError);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(employee.loggedIn());
    EXPECT_EQ(dialog.focusWidget(), password());
    // The wrong password is left selected, so typing the next try replaces it.
    EXPECT_EQ(password()->selectedText(), QStringLiteral("Kasse"));

    // The typed characters replace the selection, giving the right password. Return in the name
    // box also submits.
    QTest::keyClicks(password(), QStringLiteral("kasse"));
    QTest::keyClick(names(), Qt::Key_Return);
    EXPECT_EQ(employee.employeeId(), 2);
}

TEST_F(EmployeeLoginDialogTest, CancelKeepsTheEmployeeOnDuty)
{
    // An administrator is on duty before the dialog opens, so Cancel must leave these rights in
    // place.
    employee.loginAs(1, QStringLiteral("Administrator"), TAccessRights::AdministratorPreset);
    dialog.show();
    names()->setCurrentIndex(names()->findText(QStringLiteral("Kim")));
    password()->setText(QStringLiteral("kasse"));
    QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(employee.employeeId(), 1);
    // The employees right belongs to the administrator rights, showing that the rights were not
    // swapped for the staff preset.
    EXPECT_TRUE(employee.rights()[TAccessRight::arEmployees]);
}

TEST_F(EmployeeLoginDialogTest, WithoutEmployeesNobodyCanLogIn)
{
    sql("DELETE FROM Employees");
    dialog.show();

    // With the table empty, the list is empty and Login is disabled. Return is ignored with no
    // error shown.
    EXPECT_EQ(names()->count(), 0);
    EXPECT_FALSE(loginButton()->isEnabled());
    QTest::keyClick(password(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(EmployeeLoginDialogTest, HelpAndTheTextsOfTheLanguage)
{
    setLanguage("Deutsch");
    dialog.show();
    dialog.activateWindow();
    // F1 is a window shortcut and is ignored until the dialog's window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)); // the shortcut needs its window active
    QTest::keyClick(&dialog, Qt::Key_F1);

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, TDialogKind::dtInformation);
    // The help comes as an information dialog in the chosen language and has more than one line.
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Wählen Sie Ihren Namen"))) << dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.contains(u'\n'));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mitarbeiter-Anmeldung"));
    EXPECT_EQ(loginButton()->text(), QStringLiteral("Anmelden"));
}

} // namespace
