/*
 * Runs the employee login against the data set, with a combo box over an employee name list, a
 * password field, and login, cancel and help buttons. The list is reloaded at every showing, and
 * its row maps back to an employee id. logIn hands that id and the typed password to the shared
 * EmployeeLogin; it accepts the dialog on success and reports a failure through the operator
 * dialogs. The login button is enabled only while a name is selected.
 */
#include "gui/dialogs/EmployeeLoginDialog.h"

#include "accounts/EmployeeLogin.h"
#include "data/TkxServerDataSet.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "gui/dialogs/OperatorDialogs.h"
#include "texts/Texts.h"

#include "ui_EmployeeLoginDialog.h"

#include <QShortcut>

// The model is set before the signals are connected and before the first enabling check, which
// finds an empty list and disables login.
EmployeeLoginDialog::EmployeeLoginDialog(ConsoleContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_ui(SetUpUi<Ui::EmployeeLoginDialog>(this))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
{
    m_ui->cbName->setModel(&m_names);
    connect(m_ui->cbName, &QComboBox::currentIndexChanged, this, &EmployeeLoginDialog::updateLoginButton);
    connect(m_ui->btnLogin, &QPushButton::clicked, this, &EmployeeLoginDialog::logIn);
    connect(m_ui->btnHelp, &QToolButton::clicked, this, &EmployeeLoginDialog::help);
    // The shortcut is parented to the dialog, so the help key works anywhere in it and is deleted
    // along with it.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &EmployeeLoginDialog::help);
    updateLoginButton();
}

EmployeeLoginDialog::~EmployeeLoginDialog() = default;

void EmployeeLoginDialog::showEvent(QShowEvent *event)
{
    // Reloading comes first because the preselected row is looked up in the fresh list.
    m_names.reload(m_context.dataSet);
    m_ui->cbName->setCurrentIndex(m_names.preselectedRow(m_context.employee.employeeId()));
    updateLoginButton();
    m_ui->edPassword->clear();
    m_ui->edPassword->setFocus();
    QDialog::showEvent(event);
}

void EmployeeLoginDialog::applyTexts()
{
    setWindowTitle(m_texts.text(Texts::EmployeeLogin::Caption));
    m_ui->lbHeading->setText(m_texts.text(Texts::EmployeeLogin::Heading));
    m_ui->lbName->setText(m_texts.text(Texts::EmployeeLogin::NameLabel));
    m_ui->lbPassword->setText(m_texts.text(Texts::EmployeeLogin::PasswordLabel));
    m_ui->btnCancel->setText(m_texts.text(Texts::EmployeeLogin::CancelButton));
    m_ui->btnLogin->setText(m_texts.text(Texts::EmployeeLogin::LoginButton));
}

void EmployeeLoginDialog::updateLoginButton()
{
    // currentIndex is -1 when the list is empty, so no login can be tried without a name.
    m_ui->btnLogin->setEnabled(m_ui->cbName->currentIndex() >= 0);
}

void EmployeeLoginDialog::logIn()
{
    const int employeeId = m_names.employeeId(m_ui->cbName->currentIndex());
    // An id of 0 never reaches login: the && skips the call and the attempt counts as failed.
    if (employeeId != 0 && m_context.employee.login(m_context.dataSet, employeeId, m_ui->edPassword->text())) {
        accept();
        return;
    }
    // An attempt without an employee and a wrong password get the same message.
    m_context.dialogs.showError(m_texts.text(Texts::EmployeeLogin::WrongPassword));
    m_ui->edPassword->setFocus();
    // Selecting the password lets the next try overwrite it by typing.
    m_ui->edPassword->selectAll();
}

void EmployeeLoginDialog::help()
{
    m_context.dialogs.showInformation(m_texts.text(Texts::EmployeeLogin::Help));
}
