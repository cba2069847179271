/*
 * Builds and fills the statement window of an account over an AccountStatementModel. The
 * constructor sets up the grid with amount, VAT and paid totals and listens for display-format
 * changes, which rewrite the totals. showFor loads the account, then writes totals and texts
 * before showing. applyTexts is also the callback handed to m_texts. m_model is declared, and so
 * built, before m_texts, so the model exists whenever that callback runs.
 */
#include "gui/receipts/AccountTransactionsWindow.h"

#include "base/Notifications.h"
#include "cashdesk/AccountStatementModel.h"
#include "data/TkxServerDataSet.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "gui/receipts/SaleLinesGrid.h"
#include "server/TServer.h"
#include "texts/Texts.h"

#include "ui_AccountTransactionsWindow.h"

#include <QHeaderView>

AccountTransactionsWindow::AccountTransactionsWindow(ConsoleContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_ui(SetUpUi<Ui::AccountTransactionsWindow>(this))
    , m_model(std::make_unique<AccountStatementModel>(context.dataSet, context.languages, context.server.Locale()))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
    , m_formats(context.notifications)
{
    // The description column takes the spare width; each of the three money columns is fixed to
    // the width of its total label below it.
    SetUpSaleLinesGrid(*m_ui->grdTransactions, *m_model, AccountStatementModel::DescriptionColumn, *m_ui->totalsLayout,
                       {{AccountStatementModel::AmountColumn, m_ui->lbAmountTotal},
                        {AccountStatementModel::VatColumn, m_ui->lbVatTotal},
                        {AccountStatementModel::PaidColumn, m_ui->lbPaidTotal}});
    // Date and employee are sized to their contents rather than fixed or stretched.
    QHeaderView &header = *m_ui->grdTransactions->header();
    for (const int column : {AccountStatementModel::DateColumn, AccountStatementModel::EmployeeColumn})
        header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Other messages are ignored; a format change rewrites only the totals, and ApplyMoneyFormat
    // inside showTotals also gives the cells the new format.
    m_formats.OnMessage = [this](TkxMessageMonitor &, TMessage &message) {
        if (message.Msg == Notifications::DisplayFormatsChanged)
            showTotals();
    };
    // Close rejects, which only hides the dialog, so the same window is kept and shown again by
    // the next showFor.
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

AccountTransactionsWindow::~AccountTransactionsWindow() = default;

void AccountTransactionsWindow::showFor(TAccountType accountType, int accountId, const QString &name)
{
    // Stored before applyTexts, which builds the caption from it, and kept for later language
    // changes.
    m_accountName = name;
    m_model->load(accountType, accountId);
    // Runs after load because the totals are read from the freshly loaded lines.
    showTotals();
    applyTexts();
    ShowAtFirstLine(*this, *m_ui->grdTransactions);
}

void AccountTransactionsWindow::applyTexts()
{
    using namespace Texts::AccountTransactions;
    setWindowTitle(m_texts.text(Caption) + u' ' + m_accountName);
    m_model->setHeaderTexts({m_texts.text(DateColumn), m_texts.text(DescriptionColumn), m_texts.text(EmployeeColumn),
                             m_texts.text(AmountColumn), m_texts.text(VatColumn), m_texts.text(PaidColumn)});
    m_ui->btnClose->setText(m_texts.text(CloseButton));
}

void AccountTransactionsWindow::showTotals()
{
    // The format is read from the server again on each call, so a changed display format takes
    // effect here.
    ApplyMoneyFormat(*m_model, m_context.server);
    m_ui->lbAmountTotal->setText(m_model->moneyText(m_model->AmountTotal()));
    m_ui->lbVatTotal->setText(m_model->moneyText(m_model->VatTotal()));
    m_ui->lbPaidTotal->setText(m_model->moneyText(m_model->PaidTotal()));
}
