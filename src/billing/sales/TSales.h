#pragma once

#include "base/Currency.h"
#include "base/Enums.h"
#include "billing/sales/TCostInfo1.h"
#include "data/DataRecords.h"
#include "data/TSaleItem.h"

#include <functional>

class Clock;

// A sale record of one line as the sales objects book it; undated and paid in cash until the one
// who sells it says otherwise.
TSaleRec SaleRecord(TWareType WareType, int WareID, const QString &WareName, int Quantity, Currency PercentVAT, Currency Amount);

// Everything the café sells goes through a TSales: a sale is a list of sale records booked with
// one pay type. It makes at most one receipt and one sale item per record; the owner's handlers
// store them. Sessions, stations and the console's windows each own their own instance and give it
// their handlers.
//
// Events are called only when set; each receives the sales object first.
class TSales
{
public:
    // Every receipt date comes from clock.
    explicit TSales(const Clock &clock);
    // Raises OnDestroy.
    virtual ~TSales();
    TSales(const TSales &) = delete;
    TSales &operator=(const TSales &) = delete;

    TSaleItems &Items() { return m_items; }
    const TSaleItems &Items() const { return m_items; }

    // Raises OnNewReceipt, whose handler fills in and stores the header (setting its ReceiptID).
    virtual void NewReceipt(TReceipt &Receipt);
    // Keeps a copy of the item in Items and raises OnNewItem with that copy.
    virtual void AddItem(const TSaleItem &Item);
    // Books the list with the header's pay type: an empty list only raises OnAfterSelling;
    // otherwise the header is reset to "no station, session or account" dated now, NewReceipt lets
    // the owner fill and store it, every record becomes an item of that receipt (AddItem), and
    // OnNewReceipt1 and OnAfterSelling follow. OnSellingComplete ends every sale.
    virtual void Sell(TReceipt &Header, const TSaleList &List);

    // Sell with a fresh header paid by PayType.
    void SellList(TPayType PayType, const TSaleList &List);
    // SellList of one record with its own pay type; false when that pay type is unknown and
    // nothing was booked.
    bool SellOne(const TSaleRec &Sale);
    // SellOne of a copy of the record paid by PayType.
    void SellOneAs(TPayType PayType, const TSaleRec &Sale);
    // Sell of one record with the caller's header.
    void SellOneWithReceipt(TReceipt &Header, const TSaleRec &Sale);

    // Appends a record (name, ware, quantity, VAT, amounts) for every item paid by one of PayTypes.
    void ListByPayType(TPayTypes PayTypes, TSaleList &List) const;
    // The sum of Amount of the items paid by one of PayTypes.
    Currency SumByPayType(TPayTypes PayTypes) const;
    // The pay types offered for an amount: cash unless OnGetPayTypes says otherwise.
    TPayTypes GetPayTypes(Currency Amount);
    // The ware types that may be sold: products, codes and other items unless OnGetWareTypes says
    // otherwise.
    TWareTypes GetWareTypes();
    // Raises OnCalcDurationCost; CostInfo stays as it was without a handler.
    void CalcDurationCost(int Duration, TCostInfo1 &CostInfo);

    std::function<void(TSales *Sender)> OnDestroy;
    std::function<void(TSales *Sender, TReceipt &AReceipt)> OnNewReceipt;
    std::function<void(TSales *Sender, TPayType APayType, const TSaleList &ASaleList)> OnNewReceipt1;
    std::function<void(TSales *Sender, TSaleItem &ASaleItem)> OnNewItem;
    std::function<void(TSales *Sender, Currency AAmount, TPayTypes &APayTypes)> OnGetPayTypes;
    std::function<void(TSales *Sender, TWareTypes &AWarTypes)> OnGetWareTypes;
    std::function<void(TSales *Sender, int ADuration, TCostInfo1 &ACostInfo)> OnCalcDurationCost;
    // Owners may assign it, but no sale needs the price of an amount of credit: it is never raised.
    std::function<void(TSales *Sender, Currency ACredit, TCostInfo1 &ACostInfo)> OnCalcCreditCost;
    std::function<void(TSales *Sender)> OnAfterSelling;
    // Raised last by every sale; the cash desk closes itself on it.
    std::function<void(TSales *Sender)> OnSellingComplete;

protected:
    // Whether Sell resets the header's account to "none" or leaves the one the caller set.
    enum class ReceiptAccount { Reset, Keep };
    void SellWith(TReceipt &Header, const TSaleList &List, ReceiptAccount Account);

    // Raises OnNewItem for an item, which its handler may give an Id.
    void NotifyNewItem(TSaleItem &Item);

private:
    const Clock &m_clock;
    TSaleItems m_items;
};
