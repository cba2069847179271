#pragma once

#include "gui/receipts/ReceiptPrinting.h"

#include <QImage>
#include <QStringList>

class QPrinter;
struct ConsoleContext;

// Prints receipts through the system's printing (CUPS): on the installed printer named in the
// settings (ReceiptPrinter), else on the default printer, on paper as wide as the settings say
// (ReceiptPageWidth) and as long as the receipt. Where there is no printer at all, or the printer
// refuses the job, the operator is told and the reason goes to the log.
class ReceiptPrinter final : public ReceiptPrinting
{
public:
    explicit ReceiptPrinter(ConsoleContext &context);

    void printReceipt(const TSaleList &lines) override;

    // Prints onto a printer already chosen and set up (a PDF file, for one); false when it
    // refused to start the job.
    bool print(const TSaleList &lines, QPrinter &printer) const;
    // The receipt drawn at a resolution on white, as wide as its paper.
    QImage image(const TSaleList &lines, int dotsPerInch) const;

    // The printer a receipt goes to: the wanted one when it is installed, else the default
    // (empty when there is none).
    static QString ChoosePrinter(const QString &wanted, const QStringList &installed, const QString &defaultPrinter);

private:
    ConsoleContext &m_context;
};
