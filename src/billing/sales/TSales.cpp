/*
 * Books sale lists for whoever owns a TSales. Sell resets and dates the header, lets OnNewReceipt
 * store it, turns every record into an item through AddItem, then raises the closing events.
 * SellList, SellOneAs and SellOneWithReceipt funnel into Sell, and so does SellOne when the
 * record's pay type is known. The listing and summing methods read the items kept in Items.
 */
#include "billing/sales/TSales.h"

#include "base/Clock.h"

#include <QtDebug>

namespace {

constexpr TPayTypes DefaultPayTypes{TPayType::ptCash};
constexpr TWareTypes DefaultWareTypes{TWareType::wtProduct, TWareType::wtCode, TWareType::wtAnother};

// Stations' records are checked where they arrive; a ware type byte that still lies outside the
// enumeration is booked as an other item, by its name alone, rather than lose the line.
TWareType WareTypeOf(const TSaleRec &sale)
{
    return sale.WareType.value().value_or(TWareType::wtAnother);
}

} // namespace

TSaleRec SaleRecord(TWareType wareType, int wareId, const QString &wareName, int quantity, Currency percentVat, Currency amount)
{
    TSaleRec sale;
    sale.WareType = wareType;
    sale.WareID = wareId;
    sale.WareName = wareName;
    sale.Quantity = quantity;
    sale.PercentVAT = percentVat;
    sale.Amount = amount;
    return sale;
}

TSales::TSales(const Clock &clock) : m_clock(clock) {}

// Runs inside the base destructor, so a derived object's own part is already gone when OnDestroy
// sees the pointer.
TSales::~TSales()
{
    if (OnDestroy)
        OnDestroy(this);
}

void TSales::NewReceipt(TReceipt &receipt)
{
    if (OnNewReceipt)
        OnNewReceipt(this, receipt);
}

void TSales::AddItem(const TSaleItem &item)
{
    // OnNewItem gets the kept copy, so an Id its handler sets stays in Items.
    TSaleItem &kept = m_items.Add();
    kept.Assign(item);
    NotifyNewItem(kept);
}

void TSales::NotifyNewItem(TSaleItem &item)
{
    if (OnNewItem)
        OnNewItem(this, item);
}

void TSales::Sell(TReceipt &header, const TSaleList &list)
{
    SellWith(header, list, ReceiptAccount::Reset);
}

void TSales::SellWith(TReceipt &header, const TSaleList &list, ReceiptAccount account)
{
    // An empty list makes no receipt and raises neither OnNewReceipt1 nor OnNewItem.
    if (list.isEmpty()) {
        if (OnAfterSelling)
            OnAfterSelling(this);
    } else {
        // Station and session are reset whatever the caller set; only the account depends on
        // Account.
        header.ClientID = -1;
        header.SessionID = -1;
        header.SessionType = TSessionType::stNone;
        if (account == ReceiptAccount::Reset) {
            header.AccountID = -1;
            header.AccountType = TAccountType::atNone;
        }
        header.ReceiptDate = m_clock.now();
        // The receipt is made before the items, since each item takes the ReceiptID the handler
        // leaves in the header.
        NewReceipt(header);

        for (const TSaleRec &sale : list) {
            TSaleItem item;
            item.setWareName(sale.WareName.text());
            item.setWareType(WareTypeOf(sale));
            item.setWareID(sale.WareID);
            item.setQuantity(sale.Quantity);
            item.setPercentVAT(sale.PercentVAT);
            item.setAmount(sale.Amount);
            item.setPayAmount(sale.PayAmount);
            // Every item is paid by the header's pay type; the record's own PayType is not read
            // here.
            item.setPayType(header.PayType);
            item.setReceiptID(header.ReceiptID);
            AddItem(item);
        }

        if (OnNewReceipt1)
            OnNewReceipt1(this, header.PayType, list);
        if (OnAfterSelling)
            OnAfterSelling(this);
    }
    // Raised for empty and non-empty lists alike.
    if (OnSellingComplete)
        OnSellingComplete(this);
}

void TSales::SellList(TPayType payType, const TSaleList &list)
{
    TReceipt header;
    header.PayType = payType;
    Sell(header, list);
}

bool TSales::SellOne(const TSaleRec &sale)
{
    // Who pays cannot be guessed: a record without a valid pay type is not booked.
    const std::optional<TPayType> payType = sale.PayType.value();
    if (!payType) {
        qWarning() << "A sale with the unknown pay type" << sale.PayType.raw() << "was not booked:" << sale.WareName.text();
        return false;
    }
    // The record's own pay type becomes the header's, which every item then takes.
    SellList(*payType, {sale});
    return true;
}

void TSales::SellOneAs(TPayType payType, const TSaleRec &sale)
{
    TSaleRec copy = sale;
    copy.PayType = payType;
    SellOne(copy);
}

void TSales::SellOneWithReceipt(TReceipt &header, const TSaleRec &sale)
{
    Sell(header, {sale});
}

void TSales::ListByPayType(TPayTypes payTypes, TSaleList &list) const
{
    // Appends; records already in List are kept.
    for (const TSaleItem &item : m_items) {
        if (!payTypes.contains(item.PayType()))
            continue;
        TSaleRec &sale = list.emplace_back();
        sale.WareName = item.WareName();
        sale.WareType = item.WareType();
        sale.WareID = item.WareID();
        sale.Quantity = item.Quantity();
        sale.PercentVAT = item.PercentVAT();
        sale.Amount = item.Amount();
        sale.PayAmount = item.PayAmount();
    }
}

Currency TSales::SumByPayType(TPayTypes payTypes) const
{
    Currency sum;
    for (const TSaleItem &item : m_items) {
        if (payTypes.contains(item.PayType()))
            sum += item.Amount();
    }
    return sum;
}

TPayTypes TSales::GetPayTypes(Currency amount)
{
    // The handler starts from the default and may extend or replace it.
    TPayTypes payTypes = DefaultPayTypes;
    if (OnGetPayTypes)
        OnGetPayTypes(this, amount, payTypes);
    return payTypes;
}

TWareTypes TSales::GetWareTypes()
{
    TWareTypes wareTypes = DefaultWareTypes;
    if (OnGetWareTypes)
        OnGetWareTypes(this, wareTypes);
    return wareTypes;
}

void TSales::CalcDurationCost(int duration, TCostInfo1 &costInfo)
{
    if (OnCalcDurationCost)
        OnCalcDurationCost(this, duration, costInfo);
}
