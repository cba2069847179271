#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "data/ItemProperty.h"

#include <QString>

// One row of UserAccounts in memory: a customer account with its credit, tariff and expiry rules.
// A new object holds zeros, empty texts and false; Id is -1 after a load that found no row.
class TUserItem final : public TNotifyingItem<TUserItem>
{
    NOTIFYING_PROPERTY(int, Id)
    // 0: charged by the tariff PricingId; 1: books the flat rate FlatPricingId at every login.
    NOTIFYING_PROPERTY(int, PricingType)
    NOTIFYING_PROPERTY(int, PricingId)
    NOTIFYING_PROPERTY(int, FlatPricingId)
    // Kept in memory only.
    NOTIFYING_PROPERTY(int, SecurityProfileId)
    NOTIFYING_PROPERTY(int, AppProfileId)
    NOTIFYING_PROPERTY(QString, UserName)
    // The password as PasswordHash keeps it (or a digest from before it), never the password itself.
    NOTIFYING_PROPERTY(QString, Password)
    NOTIFYING_PROPERTY(QString, FirstName)
    NOTIFYING_PROPERTY(QString, LastName)
    NOTIFYING_PROPERTY(TDateTime, Birthday)
    NOTIFYING_PROPERTY(QString, Adress)
    NOTIFYING_PROPERTY(QString, Zip)
    NOTIFYING_PROPERTY(QString, City)
    NOTIFYING_PROPERTY(QString, Phone)
    NOTIFYING_PROPERTY(QString, Mail)
    NOTIFYING_PROPERTY(bool, Active)
    NOTIFYING_PROPERTY(bool, NoLimitCredit)
    NOTIFYING_PROPERTY(Currency, Credit)
    // The lowest balance the account may reach: 0 allows no overdraft, -10 an overdraft of 10.
    NOTIFYING_PROPERTY(Currency, CreditLimit)
    NOTIFYING_PROPERTY(bool, CanExpireFromFirstLogin)
    NOTIFYING_PROPERTY(bool, CanExpireFromLastLogin)
    NOTIFYING_PROPERTY(bool, CanExpireFromDate)
    NOTIFYING_PROPERTY(int, FirstLoginExpireDays)
    NOTIFYING_PROPERTY(int, LastLoginExpireDays)
    NOTIFYING_PROPERTY(TDateTime, CreatedDate)
    NOTIFYING_PROPERTY(TDateTime, ExpireDate)
    NOTIFYING_PROPERTY(TDateTime, FirstLogin)
    NOTIFYING_PROPERTY(TDateTime, LastLogin)
    NOTIFYING_PROPERTY(QString, Comment)
};
