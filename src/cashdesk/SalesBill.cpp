/*
 * Books a bill on a given sales object inside one data-set transaction. If the transaction fails,
 * the undo step trims the sales object's items back to their count from before the booking.
 */
#include "cashdesk/SalesBill.h"

#include "billing/sales/TSales.h"
#include "data/AtomicAction.h"

#include <utility>

SalesBill::SalesBill(TSales &sales, TkxDataSet &dataSet, TSaleList lines, TBillType billType)
    : m_sales(sales), m_dataSet(dataSet), m_lines(std::move(lines)), m_billType(billType)
{
}

OperationResult SalesBill::Book(TPayType payType, const TSaleList &lines, const std::function<void()> &alsoStore)
{
    const int itemsBefore = m_sales.Items().Count();
    return RunAtomically(
        &m_dataSet,
        [&] {
            m_sales.SellList(payType, lines);
            alsoStore();
        },
        [&] {
            // Items are removed from the end until the count from before the booking is reached
            // again.
            while (m_sales.Items().Count() > itemsBefore)
                m_sales.Items().Delete(m_sales.Items().Count() - 1);
        });
}
