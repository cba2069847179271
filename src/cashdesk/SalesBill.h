#pragma once

#include "cashdesk/CashDeskBill.h"

class TkxDataSet;

// A bill on a sales object of the console's own (cash sales, prepaid time, top-ups) or one handed
// over while its bill is in progress: the sales object answers as it stands, and its booking is one
// transaction of the data set that drops the items it added when the transaction fails.
class SalesBill final : public CashDeskBill
{
public:
    SalesBill(TSales &sales, TkxDataSet &dataSet, TSaleList lines, TBillType billType);

    TSales *Sales() override { return &m_sales; }
    TBillType BillType() const override { return m_billType; }
    const TSaleList &Lines() const override { return m_lines; }
    void Consult(const std::function<void(TSales &sales)> &use) override { use(m_sales); }
    OperationResult Book(TPayType payType, const TSaleList &lines, const std::function<void()> &alsoStore) override;

private:
    TSales &m_sales;
    TkxDataSet &m_dataSet;
    TSaleList m_lines;
    TBillType m_billType;
};
