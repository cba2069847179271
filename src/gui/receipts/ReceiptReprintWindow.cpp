/*
 * Shows and reprints a stored receipt over a ReceiptTransactionsModel. The constructor sets up the
 * grid with VAT and amount totals, listens for display-format changes, and wires Print, Close and
 * the print shortcut. showFor loads the receipt, then writes totals and texts and shows the
 * window. print hands the model's lines to the shared ReceiptPrinting.
 */
#include "gui/receipts/ReceiptReprintWindow.h"

#include "base/Notifications.h"
#include "cashdesk/ReceiptTransactionsModel.h"
#include "data/TkxServerDataSet.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "gui/receipts/ReceiptPrinting.h"
#include "gui/receipts/SaleLinesGrid.h"
#include "server/TServer.h"
#include "texts/Texts.h"

#include "ui_ReceiptReprintWindow.h"

#include <QShortcut>

ReceiptReprintWindow::ReceiptReprintWindow(ConsoleContext &context, ReceiptPrinting &printing, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_printing(printing)
    , m_ui(SetUpUi<Ui::ReceiptReprintWindow>(this))
    , m_model(std::make_unique<ReceiptTransactionsModel>(context.dataSet, context.languages))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
    , m_formats(context.notifications)
{
    // The description takes the spare width; the VAT and amount columns are fixed to the widths of
    // their total labels.
    SetUpSaleLinesGrid(*m_ui->grdTransactions, *m_model, ReceiptTransactionsModel::DescriptionColumn, *m_ui->totalsLayout,
                       {{ReceiptTransactionsModel::VatColumn, m_ui->lbVatTotal}, {ReceiptTransactionsModel::AmountColumn, m_ui->lbAmountTotal}});
    m_formats.OnMessage = [this](TkxMessageMonitor &, TMessage &message) {
        if (message.Msg == Notifications::DisplayFormatsChanged)
            showTotals();
    };
    connect(m_ui->btnPrint, &QPushButton::clicked, this, &ReceiptReprintWindow::print);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The shortcut is parented to the window and runs print too, so it passes the same enabled
    // check as the button.
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, &ReceiptReprintWindow::print);
}

ReceiptReprintWindow::~ReceiptReprintWindow() = default;

void ReceiptReprintWindow::showFor(int receiptId)
{
    // Loaded first, because showTotals sets the Print button's state from the new rows.
    m_model->load(receiptId);
    showTotals();
    applyTexts();
    ShowAtFirstLine(*this, *m_ui->grdTransactions);
}

void ReceiptReprintWindow::print()
{
    // The button's state is the guard: the shortcut fires even when the button is disabled, and an
    // empty receipt is then not printed.
    if (m_ui->btnPrint->isEnabled())
        m_printing.printReceipt(m_model->Lines());
}

void ReceiptReprintWindow::applyTexts()
{
    using namespace Texts::ReceiptReprint;
    // The receipt number is appended to the caption text with no separator added here.
    setWindowTitle(m_texts.text(Caption) + QString::number(m_model->ReceiptID()));
    m_model->setHeaderTexts({m_texts.text(DescriptionColumn), m_texts.text(VatColumn), m_texts.text(AmountColumn)});
    m_ui->lbTotal->setText(m_texts.text(TotalLabel));
    m_ui->btnPrint->setText(m_texts.text(PrintButton));
    m_ui->btnClose->setText(m_texts.text(CloseButton));
}

void ReceiptReprintWindow::showTotals()
{
    ApplyMoneyFormat(*m_model, m_context.server);
    m_ui->lbVatTotal->setText(m_model->moneyText(m_model->VatTotal()));
    m_ui->lbAmountTotal->setText(m_model->moneyText(m_model->Total()));
    // Print is offered only while the receipt has at least one line.
    m_ui->btnPrint->setEnabled(m_model->rowCount() > 0);
}
