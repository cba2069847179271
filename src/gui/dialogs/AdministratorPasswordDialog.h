#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AdministratorPasswordDialog;
}

// Asks for the administrator's password when a fresh data directory is made and none was given: the
// password twice. OK stands only for a password that is not empty, was typed the same both times
// and can be stored as the stations' code page holds texts; otherwise the dialog says why beside
// the fields and stays. Its texts are built in: the language files are not installed yet.
class AdministratorPasswordDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdministratorPasswordDialog)

public:
    explicit AdministratorPasswordDialog(QWidget *parent = nullptr);
    ~AdministratorPasswordDialog() override;

    QString password() const;
    void accept() override;

private:
    std::unique_ptr<Ui::AdministratorPasswordDialog> m_ui;
};
