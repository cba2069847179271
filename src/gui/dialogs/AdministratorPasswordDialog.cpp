/*
 * Validates a new administrator password before the dialog may close with OK. The overridden
 * accept checks in turn for an empty entry, for characters Windows1252::canEncode rejects and for
 * a repeat that differs. The first failure found is written to the problem label, and the field to
 * retype is focused with its text selected. Editing either field clears the label again.
 */
#include "gui/dialogs/AdministratorPasswordDialog.h"

#include "base/Windows1252.h"
#include "gui/common/SetUpUi.h"

#include "ui_AdministratorPasswordDialog.h"

AdministratorPasswordDialog::AdministratorPasswordDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(SetUpUi<Ui::AdministratorPasswordDialog>(this))
{
    // Only the accepted signal is wired here; the checks run because accept is overridden.
    connect(m_ui->bbButtons, &QDialogButtonBox::accepted, this, &AdministratorPasswordDialog::accept);
    const auto forgetProblem = [this] { m_ui->lbProblem->clear(); };
    connect(m_ui->edPassword, &QLineEdit::textEdited, this, forgetProblem);
    connect(m_ui->edRepeat, &QLineEdit::textEdited, this, forgetProblem);
}

AdministratorPasswordDialog::~AdministratorPasswordDialog() = default;

QString AdministratorPasswordDialog::password() const
{
    return m_ui->edPassword->text();
}

void AdministratorPasswordDialog::accept()
{
    const QString password = this->password();
    QString problem;
    // Most problems send the operator back to the first field; only a differing repeat clears the
    // second field and focuses it.
    QLineEdit *retype = m_ui->edPassword;
    if (password.isEmpty()) {
        problem = tr("Please enter a password.");
    } else if (!Windows1252::canEncode(password)) {
        problem = tr("The password may hold only letters, digits and the usual signs of Western European keyboards.");
    } else if (m_ui->edRepeat->text() != password) {
        problem = tr("The two entries differ. Please type the password again.");
        m_ui->edRepeat->clear();
        retype = m_ui->edRepeat;
    }
    // An empty problem means that every check passed.
    if (problem.isEmpty()) {
        QDialog::accept();
        return;
    }
    m_ui->lbProblem->setText(problem);
    retype->setFocus();
    retype->selectAll();
}
