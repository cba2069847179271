#pragma once

#include "data/Sql.h"

// The columns that user accounts and prepaid codes share: their expiry rules and login times.
// TUserItem and TCodeItem name these properties alike, so one template serves both.

// The expiry rules and the creation date, in the order the compare-before-write saves compare them.
template<typename Account>
void AppendExpiryFields(Sql::Fields &fields, const Account &item)
{
    fields.insert(fields.end(), {
                                    {"CanExpireFromFirstLogin", item.CanExpireFromFirstLogin()},
                                    {"CanExpireFromLastLogin", item.CanExpireFromLastLogin()},
                                    {"CanExpireFromDate", item.CanExpireFromDate()},
                                    {"FirstLoginExpireDays", item.FirstLoginExpireDays()},
                                    {"LastLoginExpireDays", item.LastLoginExpireDays()},
                                    {"CreatedDate", item.CreatedDate()},
                                    {"ExpireDate", item.ExpireDate()},
                                });
}

// Written by the sessions of the account only.
template<typename Account>
void AppendLoginTimeFields(Sql::Fields &fields, const Account &item)
{
    fields.insert(fields.end(), {{"FirstLogin", item.FirstLogin()}, {"LastLogin", item.LastLogin()}});
}

template<typename Account>
void FillExpiryColumns(const SQLite::Statement &row, Account &item)
{
    item.setCanExpireFromFirstLogin(Sql::flag(row.getColumn("CanExpireFromFirstLogin")));
    item.setCanExpireFromLastLogin(Sql::flag(row.getColumn("CanExpireFromLastLogin")));
    item.setCanExpireFromDate(Sql::flag(row.getColumn("CanExpireFromDate")));
    item.setFirstLoginExpireDays(Sql::integer(row.getColumn("FirstLoginExpireDays")));
    item.setLastLoginExpireDays(Sql::integer(row.getColumn("LastLoginExpireDays")));
    item.setCreatedDate(Sql::time(row.getColumn("CreatedDate")));
    item.setExpireDate(Sql::time(row.getColumn("ExpireDate")));
    item.setFirstLogin(Sql::time(row.getColumn("FirstLogin")));
    item.setLastLogin(Sql::time(row.getColumn("LastLogin")));
}
