#pragma once

#include "base/Currency.h"
#include "base/Enums.h"
#include "base/OwnedCollection.h"
#include "data/ItemProperty.h"

#include <QString>

// One booked line: a transaction of a receipt, or a debit sale left open on a session.
class TSaleItem final : public TCollectionItem<TSaleItem>
{
    // TransID or SaleID once stored.
    ITEM_PROPERTY(int, Id)
    ITEM_PROPERTY(int, ReceiptID)
    ITEM_PROPERTY(QString, WareName)
    ITEM_PROPERTY(TWareType, WareType)
    // ProdID for products, CodeID for codes, -1 when the ware has no row.
    ITEM_PROPERTY(int, WareID)
    ITEM_PROPERTY(int, Quantity)
    // A percentage: 19 % is 19.0000.
    ITEM_PROPERTY(Currency, PercentVAT)
    // Gross, already multiplied by the quantity.
    ITEM_PROPERTY(Currency, Amount)
    ITEM_PROPERTY(TPayType, PayType)
    ITEM_PROPERTY(Currency, PayAmount)

public:
    void Assign(const TSaleItem &source) { *this = source; }
};

using TSaleItems = TOwnedCollection<TSaleItem>;
