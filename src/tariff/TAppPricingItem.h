/*
 * Declares one program's one-time start price as an item of an owned collection, along with the
 * collection type that holds such items. The item is plain data, read and written through its
 * accessors and copied by Assign.
 */
#pragma once

#include "base/Currency.h"
#include "base/OwnedCollection.h"

#include <QString>

// A one-time price for starting a program on a station.
class TAppPricingItem final : public TCollectionItem<TAppPricingItem>
{
public:
    QString FileName() const { return m_FileName; }
    void setFileName(const QString &value) { m_FileName = value; }
    bool Billable() const { return m_Billable; }
    void setBillable(bool value) { m_Billable = value; }
    Currency OncePrice() const { return m_OncePrice; }
    void setOncePrice(Currency value) { m_OncePrice = value; }

    void Assign(const TAppPricingItem &source);

private:
    QString m_FileName;
    bool m_Billable = false;
    Currency m_OncePrice;
};

using TAppPricingItems = TOwnedCollection<TAppPricingItem>;
