/*
 * Splits a session's sales by pay type: ptDebit lines stay open in Items with no receipt, while
 * other lines get a receipt and only pass through OnNewItem.
 */
#include "billing/sales/TSessionSales.h"

void TSessionSales::NewReceipt(TReceipt &receipt)
{
    if (receipt.PayType != TPayType::ptDebit)
        TSales::NewReceipt(receipt);
}

void TSessionSales::AddItem(const TSaleItem &item)
{
    if (item.PayType() == TPayType::ptDebit) {
        TSales::AddItem(item);
        return;
    }
    TSaleItem paid = item;
    NotifyNewItem(paid);
}
