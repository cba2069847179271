#pragma once

#include "base/EnumSet.h"

#include <QtGlobal>

// The enumerations shared by every subsystem. Their ordinals are stored in the database and sent on
// the wire, so every value is spelled out.

enum class TSessionType : quint8 {
    stNone = 0,
    stPostpaid = 1,
    stPrepaid = 2,
    stUser = 3,
    stCode = 4,
    stEmployee = 5,
    stGuest = 6,
};

enum class TBreakType : quint8 {
    btNone = 0,
    btPause = 1,
    btService = 2,
};

enum class TWareType : quint8 {
    wtProduct = 0,
    wtCode = 1,
    wtPrint = 2,
    wtCredit = 3,
    wtMinutes = 4,
    wtApplication = 5,
    wtUrl = 6,
    wtAnother = 7,
    wtCreditTransfer = 8,
};

enum class TPayType : quint8 {
    ptCash = 0,
    ptCredit = 1,
    ptDebit = 2, // not yet paid: stays with the session
    ptMachineCash = 3,
    ptCode = 4,
    ptPayPal = 5,
};

enum class TBillType : quint8 {
    bltNone = 0,
    bltProduct = 1,
    bltCode = 2,
    bltCredit = 3,
    bltMinutes = 4,
    bltSessionOrder = 5,
    bltOrder = 6,
    bltAnother = 7,
    bltEnd = 8,
};

enum class TkxClientType : quint8 {
    ctDefault = 0, // station
    ctCodeKiosk = 1, // ticket station
    ctHotspotClient = 2,
    ctLaptTop = 3,
    ctTelefon = 4,
    ctBillard = 5,
    ctAnother = 6,
};

enum class TPricingType : quint8 {
    ptBasic = 0,
    ptBulk = 1,
};

enum class TWeekDay : quint8 {
    wdMonday = 0,
    wdTuesday = 1,
    wdWednesday = 2,
    wdThursday = 3,
    wdFriday = 4,
    wdSaturday = 5,
    wdSunday = 6,
};

enum class TSystemActionType : quint8 {
    satNone = 0,
    satShutdown = 1,
    satRestart = 2,
    satLogOff = 3,
    satCloseClient = 4,
};

enum class TPrintJobsActionType : quint8 {
    patNone = 0,
    patCancelAll = 1,
    patCancelPaused = 2,
};

// The kind of account a row refers to (the AccountType columns).
enum class TAccountType : quint8 {
    atNone = 0,
    atUser = 1,
    atCode = 2,
    atEmployee = 3,
};

// The byte with which the server refuses a station's request (message smResult).
enum class TLoginResult : quint8 {
    lrSuccess = 0, // never sent
    lrUnknownUser = 1,
    lrWrongPassword = 2,
    lrUnknownCode = 3,
    lrCreditBelowMinPrice = 4,
    lrNoCredit = 5,
    lrNotActive = 6,
    lrExpired = 7,
    lrInUse = 8,
    lrStationHasSession = 9,
    lrFlatRateNotFound = 10,
    lrNoDatabase = 11,
    lrGuidConnected = 12,
    lrCodeCreditBelowMinPrice = 17,
    lrCodeNoCredit = 18,
    lrCodeNotActive = 19,
    lrCodeExpired = 20,
    lrCodeInUse = 21,
    lrAccountCreateFailed = 22,
};

// Codes 4 to 8 raised by a prepaid code in an operation that also checks a user account become
// their code variants 17 to 21; every other code stays as it is.
constexpr TLoginResult CodeLoginResult(TLoginResult result)
{
    const auto ordinal = static_cast<quint8>(result);
    return ordinal >= 4 && ordinal <= 8 ? static_cast<TLoginResult>(ordinal + 13) : result;
}

// The number of ordinals of each contiguous enumeration, for range checks of stored and received
// bytes and for the sets below.
template<> inline constexpr int EnumCount<TSessionType> = 7;
template<> inline constexpr int EnumCount<TBreakType> = 3;
template<> inline constexpr int EnumCount<TWareType> = 9;
template<> inline constexpr int EnumCount<TPayType> = 6;
template<> inline constexpr int EnumCount<TBillType> = 9;
template<> inline constexpr int EnumCount<TkxClientType> = 7;
template<> inline constexpr int EnumCount<TPricingType> = 2;
template<> inline constexpr int EnumCount<TWeekDay> = 7;
template<> inline constexpr int EnumCount<TSystemActionType> = 5;
template<> inline constexpr int EnumCount<TPrintJobsActionType> = 3;
template<> inline constexpr int EnumCount<TAccountType> = 4;

using TPayTypes = EnumSet<TPayType>;
using TWareTypes = EnumSet<TWareType>;
using TWeekDays = EnumSet<TWeekDay>;
