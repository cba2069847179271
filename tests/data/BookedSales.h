#pragma once

#include "data/TSaleItem.h"
#include "data/TkxDataSet.h"

// Receipts and their lines stored straight through the data set, as a booked sale leaves them:
// for the views that read them back.
namespace BookedSales {

// A receipt of the data set's employee on duty; its number.
inline int receipt(TkxDataSet &dataSet, TDateTime date, TPayType payType, TAccountType accountType = TAccountType::atNone,
                   int accountId = -1)
{
    TReceipt header;
    header.AccountType = accountType;
    header.AccountID = accountId;
    header.ReceiptDate = date;
    header.PayType = payType;
    dataSet.AddReceipt(header);
    return header.ReceiptID;
}

// A line paid in full, at 19 % VAT but for credit, which carries none.
inline void line(TkxDataSet &dataSet, int receiptId, TWareType wareType, const QString &name, qint64 rawAmount, int quantity = 1)
{
    TSaleItem item;
    item.setReceiptID(receiptId);
    item.setWareType(wareType);
    item.setWareName(name);
    item.setWareID(-1);
    item.setQuantity(quantity);
    item.setAmount(Currency::fromRaw(rawAmount));
    item.setPayAmount(Currency::fromRaw(rawAmount));
    item.setPercentVAT(Currency::fromUnits(wareType == TWareType::wtCredit ? 0 : 19));
    dataSet.AddTransaction(item);
}

} // namespace BookedSales
