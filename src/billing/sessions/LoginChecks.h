#pragma once

#include "base/Enums.h"

#include <initializer_list>

// The refusals a login check tests: each check of an account is given the codes it may answer with,
// and a test whose code is not among them is skipped. Bit n stands for code n.
class LoginChecks final
{
public:
    constexpr LoginChecks(std::initializer_list<TLoginResult> codes)
    {
        for (TLoginResult code : codes)
            m_bits |= bit(code);
    }

    constexpr bool contains(TLoginResult code) const { return (m_bits & bit(code)) != 0; }

private:
    static constexpr quint32 bit(TLoginResult code) { return quint32(1) << static_cast<quint8>(code); }

    quint32 m_bits = 0;
};

// A prepaid code redeemed into a running session or transferred into a user account: it may be
// refused as unknown, empty, inactive, expired or in use, but its credit need not cover a first
// minute and the station may have a session.
inline constexpr LoginChecks CodeRedeemChecks{TLoginResult::lrUnknownCode, TLoginResult::lrNoCredit,
                                              TLoginResult::lrNotActive,   TLoginResult::lrExpired,
                                              TLoginResult::lrInUse,       TLoginResult::lrNoDatabase};
