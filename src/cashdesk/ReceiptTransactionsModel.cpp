/*
 * Supplies the rows of one stored receipt to the shared sale-lines table. load() replaces the
 * lines inside a model reset, and text() names or formats each cell when a view asks for it. Both
 * totals are summed afresh from the lines on each call. The VAT column and the VAT total both go
 * through VatOf, so the column's cells add up to the total.
 */
#include "cashdesk/ReceiptTransactionsModel.h"

#include "cashdesk/WareDisplayName.h"
#include "data/TkxDataSet.h"

#include <QtDebug>

namespace {

// The VAT contained in the gross amount at the line's own percentage, not VAT added on top of it.
Currency VatOf(const TSaleRec &line)
{
    return VatContained(line.Amount.get(), line.PercentVAT.get());
}

} // namespace

ReceiptTransactionsModel::ReceiptTransactionsModel(TkxDataSet &dataSet, const Languages &languages, QObject *parent)
    : SaleLinesModel(ColumnCount, {VatColumn, AmountColumn}, parent)
    , m_dataSet(dataSet)
    , m_languages(languages)
{
}

void ReceiptTransactionsModel::load(int receiptId)
{
    beginReload();
    m_receiptId = receiptId;
    m_lines.clear();
    try {
        m_dataSet.LoadReceiptTransactions(receiptId, m_lines);
    } catch (const std::exception &error) {
        // The load fills m_lines in place, so lines read before the error are cleared again and
        // the model never shows a partial receipt.
        m_lines.clear();
        qWarning() << "The transactions of receipt" << receiptId << "could not be read:" << error.what();
    }
    endReload();
}

Currency ReceiptTransactionsModel::Total() const
{
    Currency total;
    for (const TSaleRec &line : m_lines)
        total += line.Amount.get();
    return total;
}

Currency ReceiptTransactionsModel::VatTotal() const
{
    Currency total;
    for (const TSaleRec &line : m_lines)
        total += VatOf(line);
    return total;
}

QString ReceiptTransactionsModel::text(int row, int column) const
{
    const TSaleRec &line = m_lines.at(row);
    switch (Column(column)) {
    case DescriptionColumn: return WareDisplayName(m_languages, line);
    case VatColumn: return moneyText(VatOf(line));
    case AmountColumn: return moneyText(line.Amount.get());
    // ColumnCount is no real column; it and any other column value yield an empty text.
    case ColumnCount: break;
    }
    return {};
}
