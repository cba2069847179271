#pragma once

#include "base/EnumSet.h"

#include <QString>

#include <optional>

// The type byte that opens every message between the server and a station. Most codes name one
// message in each direction; codes 29 to 33 and 36 to 41 are not used.
enum class TStationMessageType : quint8 {
    smSession = 0,
    smConfiguration = 1,
    smBreak = 2,
    smLoggedOut = 3,
    smAccountData = 4,
    smAccountDataSave = 5,
    smAccountCreate = 6,
    smSessionStatus = 7,
    smSessionInfo = 8,
    smMessage = 9,
    smOrder = 10,
    smProducts = 11,
    smHistoryAndSales = 12,
    smLogHistory = 13,
    smSales = 14,
    smSale = 15,
    smStations = 16,
    smAppNames = 17,
    smCashCredit = 18,
    smCodeCredit = 19,
    smAccountCashCredit = 20,
    smCreditTransfer = 21,
    smCreditBooked = 22,
    smCommand = 23,
    smResult = 24,
    smHello = 25,
    smSessionSales = 26,
    smAccountInfo = 27,
    smTick = 28,
    smTicket = 34,
    smSellTicket = 35,
    smFlatLogin = 42,
    smFlatRates = 43,
};

// The message type of a type byte, or nothing for a code the protocol does not use.
std::optional<TStationMessageType> StationMessageTypeFromByte(quint8 byte);
// The name of the type as written in logs: "smHello", or "type 30" for a code the protocol does not use.
QString StationMessageTypeName(quint8 byte);

// The server's own GUID: the operator's address in a station's message and the whole text of the
// server's UDP announcement.
inline constexpr QStringView ServerGuid = u"{6B10F972-7F82-427B-85D8-F9870820E591}";

// Sub-codes of smFlatLogin.
enum class TFlatLoginKind : quint8 {
    flUser = 3,
    flCode = 4,
};
