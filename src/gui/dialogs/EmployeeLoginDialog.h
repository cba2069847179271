#pragma once

#include "accounts/EmployeeNameList.h"
#include "gui/common/WindowTexts.h"

#include <QDialog>

#include <memory>

struct ConsoleContext;

namespace Ui {
class EmployeeLoginDialog;
}

// The login of the employee who takes over the console: a name picked from the employees and its
// password. A good password puts the employee on duty (ConsoleContext::employee) and accepts the
// dialog; a wrong one is told and another try is open; Cancel changes nothing. Help (F1) says how.
class EmployeeLoginDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmployeeLoginDialog)

public:
    explicit EmployeeLoginDialog(ConsoleContext &context, QWidget *parent = nullptr);
    ~EmployeeLoginDialog() override;

protected:
    // Every showing offers the employees as they are now, the one on duty (else the first)
    // preselected, with an empty password field waiting for the password.
    void showEvent(QShowEvent *event) override;

private:
    void applyTexts();
    void updateLoginButton();
    void logIn();
    void help();

    ConsoleContext &m_context;
    std::unique_ptr<Ui::EmployeeLoginDialog> m_ui;
    EmployeeNameList m_names;
    WindowTexts m_texts;
};
