#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "data/ItemProperty.h"

#include <QString>

// One row of CodeAccounts in memory: a prepaid code with its credit, tariff and expiry rules.
// A new object holds zeros, empty texts and false; Id is -1 after a load that found no row.
class TCodeItem final : public TNotifyingItem<TCodeItem>
{
    NOTIFYING_PROPERTY(int, Id)
    NOTIFYING_PROPERTY(int, PricingId)
    // 0: charged by the tariff PricingId; 1: books the flat rate FlatPricingId at every login.
    NOTIFYING_PROPERTY(int, PricingType)
    NOTIFYING_PROPERTY(int, FlatPricingId)
    // Kept in memory only.
    NOTIFYING_PROPERTY(int, SecurityProfileId)
    NOTIFYING_PROPERTY(int, AppProfileId)
    NOTIFYING_PROPERTY(QString, Code)
    NOTIFYING_PROPERTY(bool, Active)
    NOTIFYING_PROPERTY(bool, Sold)
    // No column: a code never has unlimited credit once loaded.
    NOTIFYING_PROPERTY(bool, NoLimitCredit)
    NOTIFYING_PROPERTY(Currency, Credit)
    NOTIFYING_PROPERTY(bool, CanExpireFromFirstLogin)
    NOTIFYING_PROPERTY(bool, CanExpireFromLastLogin)
    NOTIFYING_PROPERTY(bool, CanExpireFromDate)
    // Good for one session only.
    NOTIFYING_PROPERTY(bool, OneUsing)
    NOTIFYING_PROPERTY(int, FirstLoginExpireDays)
    NOTIFYING_PROPERTY(int, LastLoginExpireDays)
    NOTIFYING_PROPERTY(TDateTime, CreatedDate)
    NOTIFYING_PROPERTY(TDateTime, ExpireDate)
    NOTIFYING_PROPERTY(TDateTime, FirstLogin)
    NOTIFYING_PROPERTY(TDateTime, LastLogin)
};
