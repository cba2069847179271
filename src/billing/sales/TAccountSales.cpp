/*
 * Books like TSales::Sell but leaves the caller's account on the receipt.
 */
#include "billing/sales/TAccountSales.h"

void TAccountSales::Sell(TReceipt &header, const TSaleList &list)
{
    SellWith(header, list, ReceiptAccount::Keep);
}
