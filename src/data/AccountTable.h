#pragma once

#include "base/Enums.h"

#include <optional>

// Where the rows of an account kind live, for the operations that serve users and codes alike.
struct AccountTable
{
    const char *table;
    const char *keyColumn;
    // The session type whose Sessions rows name this kind's accounts.
    TSessionType sessionType;
};

// Users and prepaid codes; no other kind carries credit, expiry or flat rates.
inline std::optional<AccountTable> AccountTableOf(TAccountType kind)
{
    switch (kind) {
    case TAccountType::atUser:
        return AccountTable{"UserAccounts", "UserID", TSessionType::stUser};
    case TAccountType::atCode:
        return AccountTable{"CodeAccounts", "CodeID", TSessionType::stCode};
    default:
        return std::nullopt;
    }
}
