#pragma once

#include "cashdesk/SaleLinesModel.h"
#include "data/DataRecords.h"

class Languages;
class TkxDataSet;

// The transactions of one stored receipt, as its reprint shows them: each line's display name,
// the VAT contained in it and its gross amount, with the totals of both.
class ReceiptTransactionsModel final : public SaleLinesModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceiptTransactionsModel)

public:
    enum Column { DescriptionColumn, VatColumn, AmountColumn, ColumnCount };

    ReceiptTransactionsModel(TkxDataSet &dataSet, const Languages &languages, QObject *parent = nullptr);

    // Reads the receipt's transactions; an error reading leaves the list empty.
    void load(int receiptId);
    int ReceiptID() const { return m_receiptId; }
    // The lines as booked, in their order: what the receipt prints.
    const TSaleList &Lines() const { return m_lines; }
    Currency Total() const;
    Currency VatTotal() const;

protected:
    int lineCount() const override { return int(m_lines.size()); }
    QString text(int row, int column) const override;

private:
    TkxDataSet &m_dataSet;
    const Languages &m_languages;
    int m_receiptId = -1;
    TSaleList m_lines;
};
