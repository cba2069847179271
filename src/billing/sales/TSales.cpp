#include "billing/sales/TSales.h"

#include "base/Clock.h"

#include <QtDebug>

namespace {

constexpr TPayTypes DefaultPayTypes{TPayType::ptCash};
constexpr TWareTypes DefaultWareTypes{TWareType::wtProduct, TWareType::wtCode, TWareType::wtAnother};

// Stations' records are checked where they arrive; a ware type byte that still lies outside the
// enumeration is booked as an other item, by its name alone, rather than lose the line.
TWareType WareTypeOf(const TSaleRec &Sale)
{
    return Sale.WareType.value().value_or(TWareType::wtAnother);
}

} // namespace

TSaleRec SaleRecord(TWareType WareType, int WareID, const QString &WareName, int Quantity, Currency PercentVAT, Currency Amount)
{
    TSaleRec sale;
    sale.WareType = WareType;
    sale.WareID = WareID;
    sale.WareName = WareName;
    sale.Quantity = Quantity;
    sale.PercentVAT = PercentVAT;
    sale.Amount = Amount;
    return sale;
}

TSales::TSales(const Clock &clock) : m_clock(clock) {}

TSales::~TSales()
{
    if (OnDestroy)
        OnDestroy(this);
}

void TSales::NewReceipt(TReceipt &Receipt)
{
    if (OnNewReceipt)
        OnNewReceipt(this, Receipt);
}

void TSales::AddItem(const TSaleItem &Item)
{
    TSaleItem &kept = m_items.Add();
    kept.Assign(Item);
    NotifyNewItem(kept);
}

void TSales::NotifyNewItem(TSaleItem &Item)
{
    if (OnNewItem)
        OnNewItem(this, Item);
}

void TSales::Sell(TReceipt &Header, const TSaleList &List)
{
    SellWith(Header, List, ReceiptAccount::Reset);
}

void TSales::SellWith(TReceipt &Header, const TSaleList &List, ReceiptAccount Account)
{
    if (List.isEmpty()) {
        if (OnAfterSelling)
            OnAfterSelling(this);
    } else {
        Header.ClientID = -1;
        Header.SessionID = -1;
        Header.SessionType = TSessionType::stNone;
        if (Account == ReceiptAccount::Reset) {
            Header.AccountID = -1;
            Header.AccountType = TAccountType::atNone;
        }
        Header.ReceiptDate = m_clock.now();
        NewReceipt(Header);

        for (const TSaleRec &sale : List) {
            TSaleItem item;
            item.setWareName(sale.WareName.text());
            item.setWareType(WareTypeOf(sale));
            item.setWareID(sale.WareID);
            item.setQuantity(sale.Quantity);
            item.setPercentVAT(sale.PercentVAT);
            item.setAmount(sale.Amount);
            item.setPayAmount(sale.PayAmount);
            item.setPayType(Header.PayType);
            item.setReceiptID(Header.ReceiptID);
            AddItem(item);
        }

        if (OnNewReceipt1)
            OnNewReceipt1(this, Header.PayType, List);
        if (OnAfterSelling)
            OnAfterSelling(this);
    }
    if (OnSellingComplete)
        OnSellingComplete(this);
}

void TSales::SellList(TPayType PayType, const TSaleList &List)
{
    TReceipt header;
    header.PayType = PayType;
    Sell(header, List);
}

bool TSales::SellOne(const TSaleRec &Sale)
{
    // Who pays cannot be guessed: a record without a valid pay type is not booked.
    const std::optional<TPayType> payType = Sale.PayType.value();
    if (!payType) {
        qWarning() << "A sale with the unknown pay type" << Sale.PayType.raw() << "was not booked:" << Sale.WareName.text();
        return false;
    }
    SellList(*payType, {Sale});
    return true;
}

void TSales::SellOneAs(TPayType PayType, const TSaleRec &Sale)
{
    TSaleRec copy = Sale;
    copy.PayType = PayType;
    SellOne(copy);
}

void TSales::SellOneWithReceipt(TReceipt &Header, const TSaleRec &Sale)
{
    Sell(Header, {Sale});
}

void TSales::ListByPayType(TPayTypes PayTypes, TSaleList &List) const
{
    for (const TSaleItem &item : m_items) {
        if (!PayTypes.contains(item.PayType()))
            continue;
        TSaleRec &sale = List.emplace_back();
        sale.WareName = item.WareName();
        sale.WareType = item.WareType();
        sale.WareID = item.WareID();
        sale.Quantity = item.Quantity();
        sale.PercentVAT = item.PercentVAT();
        sale.Amount = item.Amount();
        sale.PayAmount = item.PayAmount();
    }
}

Currency TSales::SumByPayType(TPayTypes PayTypes) const
{
    Currency sum;
    for (const TSaleItem &item : m_items) {
        if (PayTypes.contains(item.PayType()))
            sum += item.Amount();
    }
    return sum;
}

TPayTypes TSales::GetPayTypes(Currency Amount)
{
    TPayTypes payTypes = DefaultPayTypes;
    if (OnGetPayTypes)
        OnGetPayTypes(this, Amount, payTypes);
    return payTypes;
}

TWareTypes TSales::GetWareTypes()
{
    TWareTypes wareTypes = DefaultWareTypes;
    if (OnGetWareTypes)
        OnGetWareTypes(this, wareTypes);
    return wareTypes;
}

void TSales::CalcDurationCost(int Duration, TCostInfo1 &CostInfo)
{
    if (OnCalcDurationCost)
        OnCalcDurationCost(this, Duration, CostInfo);
}
