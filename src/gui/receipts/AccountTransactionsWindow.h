#pragma once

#include "base/Enums.h"
#include "base/TkxMessageMonitor.h"
#include "gui/common/WindowTexts.h"

#include <QDialog>

#include <memory>

class AccountStatementModel;
struct ConsoleContext;

namespace Ui {
class AccountTransactionsWindow;
}

// The transaction overview of a user account or prepaid code: its statement with the date, the
// description, the employee, the amount (negative when paid from its credit), the VAT and what
// was paid of each line, and the totals of the three amounts. Made once and shown for an account
// (showFor), from the user and code windows.
class AccountTransactionsWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountTransactionsWindow)

public:
    explicit AccountTransactionsWindow(ConsoleContext &context, QWidget *parent = nullptr);
    ~AccountTransactionsWindow() override;

    // Shows the window, not modal, with the account's statement read anew, captioned with its name.
    void showFor(TAccountType accountType, int accountId, const QString &name);

    const AccountStatementModel &model() const { return *m_model; }

private:
    void applyTexts();
    void showTotals();

    ConsoleContext &m_context;
    std::unique_ptr<Ui::AccountTransactionsWindow> m_ui;
    std::unique_ptr<AccountStatementModel> m_model;
    QString m_accountName;
    WindowTexts m_texts;
    TkxMessageMonitor m_formats;
};
