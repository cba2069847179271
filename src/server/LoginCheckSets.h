#pragma once

#include "billing/sessions/LoginChecks.h"

// The refusals each of a station's account checks may answer with. A test whose code is not in the
// set is skipped: a cash top-up does not ask for the password, taking up a booked flat rate does not
// ask for credit, a console login knows no password.
namespace LoginCheckSets {

using enum TLoginResult;

// A user logging in at a station, with or without a flat rate.
inline constexpr LoginChecks StationUserLogin{lrUnknownUser, lrWrongPassword, lrCreditBelowMinPrice, lrNotActive,
                                              lrExpired,     lrInUse,         lrStationHasSession,   lrNoDatabase};
// A user the operator logs in by name, with or without a flat rate.
inline constexpr LoginChecks ConsoleUserLogin{lrUnknownUser, lrCreditBelowMinPrice, lrNotActive, lrExpired,
                                              lrInUse,       lrStationHasSession,   lrNoDatabase};
// The account information a station asks for; taking up a booked flat rate with the password.
inline constexpr LoginChecks UserWithPassword{lrUnknownUser, lrWrongPassword, lrNotActive, lrExpired, lrInUse, lrNoDatabase};
// Taking up a booked flat rate without password; the user a cash top-up or a credit transfer is for.
inline constexpr LoginChecks UserWithoutPassword{lrUnknownUser, lrNotActive, lrExpired, lrInUse, lrNoDatabase};
// A prepaid code logging in, with or without a flat rate.
inline constexpr LoginChecks CodeLogin{lrUnknownCode, lrCreditBelowMinPrice, lrNotActive, lrExpired,
                                       lrInUse,       lrStationHasSession,   lrNoDatabase};
// Taking up a code's booked flat rate.
inline constexpr LoginChecks CodeFlatResume{lrUnknownCode, lrNotActive, lrExpired, lrInUse, lrNoDatabase};
// The code of a credit transfer is CodeRedeemChecks (LoginChecks.h), shared with the sessions.

} // namespace LoginCheckSets
