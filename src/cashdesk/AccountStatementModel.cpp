/*
 * Reads an account's statement rows from the data set and serves each cell as text to
 * SaleLinesModel. The amount, VAT and paid columns are passed to the base in the list of columns
 * it takes. load replaces the rows between beginReload and endReload. Each of the three totals
 * sums one part of every row through Sum.
 */
#include "cashdesk/AccountStatementModel.h"

#include "base/DateTime.h"
#include "cashdesk/WareDisplayName.h"
#include "data/TkxDataSet.h"

#include <QDateTime>
#include <QtDebug>

AccountStatementModel::AccountStatementModel(TkxDataSet &dataSet, const Languages &languages, QLocale locale, QObject *parent)
    : SaleLinesModel(ColumnCount, {AmountColumn, VatColumn, PaidColumn}, parent)
    , m_dataSet(dataSet)
    , m_languages(languages)
    , m_locale(std::move(locale))
{
}

void AccountStatementModel::load(TAccountType accountType, int accountId)
{
    // The reload brackets the whole replacement, so views see the rows change only once.
    beginReload();
    m_rows.clear();
    try {
        m_dataSet.LoadAccountStatement(accountType, accountId, m_rows);
    } catch (const std::exception &error) {
        // Cleared again because the read may already have added rows before it threw.
        m_rows.clear();
        qWarning() << "The statement of account" << accountId << "could not be read:" << error.what();
    }
    endReload();
}

template<typename Part>
Currency AccountStatementModel::Sum(Part part) const
{
    // Starts from a default Currency, so an empty statement sums to that value.
    Currency total;
    for (const AccountStatementRow &row : m_rows)
        total += part(row);
    return total;
}

Currency AccountStatementModel::AmountTotal() const
{
    return Sum([](const AccountStatementRow &row) { return row.Sale.Amount.get(); });
}

Currency AccountStatementModel::VatTotal() const
{
    return Sum([](const AccountStatementRow &row) { return row.VAT; });
}

Currency AccountStatementModel::PaidTotal() const
{
    return Sum([](const AccountStatementRow &row) { return row.Sale.PayAmount.get(); });
}

QString AccountStatementModel::text(int row, int column) const
{
    // at() requires row to lie within lineCount.
    const AccountStatementRow &line = m_rows.at(row);
    switch (Column(column)) {
    case DateColumn: return m_locale.toString(DateTime::toQDateTime(line.Sale.Date.get()), QLocale::ShortFormat);
    case DescriptionColumn: return WareDisplayName(m_languages, line.Sale);
    case EmployeeColumn: return line.Employee;
    case AmountColumn: return moneyText(line.Sale.Amount.get());
    case VatColumn: return moneyText(line.VAT);
    case PaidColumn: return moneyText(line.Sale.PayAmount.get());
    // ColumnCount is no real column; it and any number without a case give an empty string.
    case ColumnCount: break;
    }
    return {};
}
