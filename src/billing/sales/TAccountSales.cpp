#include "billing/sales/TAccountSales.h"

void TAccountSales::Sell(TReceipt &Header, const TSaleList &List)
{
    SellWith(Header, List, ReceiptAccount::Keep);
}
