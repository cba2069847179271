#pragma once

#include "base/Enums.h"
#include "cashdesk/SaleLinesModel.h"
#include "data/DataRecords.h"

#include <QLocale>

class Languages;
class TkxDataSet;

// An account's statement as its transaction overview shows it: per line the date, the display
// name, the employee who booked it, the amount (negative when paid from credit), the VAT it
// contains and what was paid, with the totals of the three amounts.
class AccountStatementModel final : public SaleLinesModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountStatementModel)

public:
    enum Column { DateColumn, DescriptionColumn, EmployeeColumn, AmountColumn, VatColumn, PaidColumn, ColumnCount };

    // Dates are written in the locale's short format.
    AccountStatementModel(TkxDataSet &dataSet, const Languages &languages, QLocale locale, QObject *parent = nullptr);

    // Reads the account's statement; an error reading leaves it empty.
    void load(TAccountType accountType, int accountId);
    const QList<AccountStatementRow> &Rows() const { return m_rows; }
    Currency AmountTotal() const;
    Currency VatTotal() const;
    Currency PaidTotal() const;

protected:
    int lineCount() const override { return int(m_rows.size()); }
    QString text(int row, int column) const override;

private:
    template<typename Part>
    Currency Sum(Part part) const;

    TkxDataSet &m_dataSet;
    const Languages &m_languages;
    QLocale m_locale;
    QList<AccountStatementRow> m_rows;
};
