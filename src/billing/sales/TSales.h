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
TSaleRec SaleRecord(TWareType wareType, int wareId, const QString &wareName, int quantity, Currency percentVat, Currency amount);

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
    virtual void NewReceipt(TReceipt &receipt);
    // Keeps a copy of the item in Items and raises OnNewItem with that copy.
    virtual void AddItem(const TSaleItem &item);
    // Books the list with the header's pay type: an empty list only raises OnAfterSelling;
    // otherwise the header is reset to "no station, session or account" dated now, NewReceipt lets
    // the owner fill and store it, every record becomes an item of that receipt (AddItem), and
    // OnNewReceipt1 and OnAfterSelling follow. OnSellingComplete ends every sale.
    virtual void Sell(TReceipt &header, const TSaleList &list);

    // Sell with a fresh header paid by PayType.
    void SellList(TPayType payType, const TSaleList &list);
    // SellList of one record with its own pay type; false when that pay type is unknown and
    // nothing was booked.
    bool SellOne(const TSaleRec &sale);
    // SellOne of a copy of the record paid by PayType.
    void SellOneAs(TPayType payType, const TSaleRec &sale);
    // Sell of one record with the caller's header.
    void SellOneWithReceipt(TReceipt &header, const TSaleRec &sale);

    // Appends a record (name, ware, quantity, VAT, amounts) for every item paid by one of PayTypes.
    void ListByPayType(TPayTypes payTypes, TSaleList &list) const;
    // The sum of Amount of the items paid by one of PayTypes.
    Currency SumByPayType(TPayTypes payTypes) const;
    // The pay types offered for an amount: cash unless OnGetPayTypes says otherwise.
    TPayTypes GetPayTypes(Currency amount);
    // The ware types that may be sold: products, codes and other items unless OnGetWareTypes says
    // otherwise.
    TWareTypes GetWareTypes();
    // Raises OnCalcDurationCost; CostInfo stays as it was without a handler.
    void CalcDurationCost(int duration, TCostInfo1 &costInfo);

    std::function<void(TSales *sender)> OnDestroy;
    std::function<void(TSales *sender, TReceipt &receipt)> OnNewReceipt;
    std::function<void(TSales *sender, TPayType payType, const TSaleList &saleList)> OnNewReceipt1;
    std::function<void(TSales *sender, TSaleItem &saleItem)> OnNewItem;
    std::function<void(TSales *sender, Currency amount, TPayTypes &payTypes)> OnGetPayTypes;
    std::function<void(TSales *sender, TWareTypes &warTypes)> OnGetWareTypes;
    std::function<void(TSales *sender, int duration, TCostInfo1 &costInfo)> OnCalcDurationCost;
    // Owners may assign it, but no sale needs the price of an amount of credit: it is never raised.
    std::function<void(TSales *sender, Currency credit, TCostInfo1 &costInfo)> OnCalcCreditCost;
    std::function<void(TSales *sender)> OnAfterSelling;
    // Raised last by every sale; the cash desk closes itself on it.
    std::function<void(TSales *sender)> OnSellingComplete;

protected:
    // Whether Sell resets the header's account to "none" or leaves the one the caller set.
    enum class ReceiptAccount { Reset, Keep };
    void SellWith(TReceipt &header, const TSaleList &list, ReceiptAccount account);

    // Raises OnNewItem for an item, which its handler may give an Id.
    void NotifyNewItem(TSaleItem &item);

private:
    const Clock &m_clock;
    TSaleItems m_items;
};
