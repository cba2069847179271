#pragma once

#include "base/TkxMessageMonitor.h"
#include "gui/common/WindowTexts.h"

#include <QDialog>

#include <memory>

class ReceiptPrinting;
class ReceiptTransactionsModel;
struct ConsoleContext;

namespace Ui {
class ReceiptReprintWindow;
}

// A stored receipt shown again and printed again: its transactions with their VAT and amounts and
// the totals of both, captioned with its number. Made once and shown for a receipt (showFor), from
// the receipt statistic. Print (also Ctrl+P) prints the lines as the cash desk printed them, and
// is offered only while the receipt has lines.
class ReceiptReprintWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceiptReprintWindow)

public:
    ReceiptReprintWindow(ConsoleContext &context, ReceiptPrinting &printing, QWidget *parent = nullptr);
    ~ReceiptReprintWindow() override;

    // Shows the window, not modal, with the transactions of the receipt read anew.
    void showFor(int receiptId);
    void print();

    const ReceiptTransactionsModel &model() const { return *m_model; }

private:
    void applyTexts();
    void showTotals();

    ConsoleContext &m_context;
    ReceiptPrinting &m_printing;
    std::unique_ptr<Ui::ReceiptReprintWindow> m_ui;
    std::unique_ptr<ReceiptTransactionsModel> m_model;
    WindowTexts m_texts;
    TkxMessageMonitor m_formats;
};
