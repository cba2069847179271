#include "billing/sales/TSessionSales.h"

void TSessionSales::NewReceipt(TReceipt &Receipt)
{
    if (Receipt.PayType != TPayType::ptDebit)
        TSales::NewReceipt(Receipt);
}

void TSessionSales::AddItem(const TSaleItem &Item)
{
    if (Item.PayType() == TPayType::ptDebit) {
        TSales::AddItem(Item);
        return;
    }
    TSaleItem paid = Item;
    NotifyNewItem(paid);
}
