/*
 * Maps a raw type byte back to its TStationMessageType and to its log name through one table of
 * the codes the protocol uses; a byte missing from the table gives no type and a "type N" name.
 */
#include "link/StationMessageType.h"

namespace {

struct TypeName
{
    TStationMessageType type;
    const char *name;
};

using enum TStationMessageType;

// Each enum value must appear here once: one left out would be taken by both functions as a code
// the protocol does not use.
constexpr TypeName TypeNames[] = {
    {smSession, "smSession"},
    {smConfiguration, "smConfiguration"},
    {smBreak, "smBreak"},
    {smLoggedOut, "smLoggedOut"},
    {smAccountData, "smAccountData"},
    {smAccountDataSave, "smAccountDataSave"},
    {smAccountCreate, "smAccountCreate"},
    {smSessionStatus, "smSessionStatus"},
    {smSessionInfo, "smSessionInfo"},
    {smMessage, "smMessage"},
    {smOrder, "smOrder"},
    {smProducts, "smProducts"},
    {smHistoryAndSales, "smHistoryAndSales"},
    {smLogHistory, "smLogHistory"},
    {smSales, "smSales"},
    {smSale, "smSale"},
    {smStations, "smStations"},
    {smAppNames, "smAppNames"},
    {smCashCredit, "smCashCredit"},
    {smCodeCredit, "smCodeCredit"},
    {smAccountCashCredit, "smAccountCashCredit"},
    {smCreditTransfer, "smCreditTransfer"},
    {smCreditBooked, "smCreditBooked"},
    {smCommand, "smCommand"},
    {smResult, "smResult"},
    {smHello, "smHello"},
    {smSessionSales, "smSessionSales"},
    {smAccountInfo, "smAccountInfo"},
    {smTick, "smTick"},
    {smTicket, "smTicket"},
    {smSellTicket, "smSellTicket"},
    {smFlatLogin, "smFlatLogin"},
    {smFlatRates, "smFlatRates"},
};

// Linear scan over the table; returns the entry whose numeric value equals the byte, or null for
// the unused codes and anything above 43.
const TypeName *find(quint8 byte)
{
    for (const TypeName &entry : TypeNames) {
        if (quint8(entry.type) == byte)
            return &entry;
    }
    return nullptr;
}

} // namespace

std::optional<TStationMessageType> StationMessageTypeFromByte(quint8 byte)
{
    const TypeName *entry = find(byte);
    return entry ? std::optional(entry->type) : std::nullopt;
}

QString StationMessageTypeName(quint8 byte)
{
    const TypeName *entry = find(byte);
    // Byte 30, for instance, is not in the table and gives "type 30".
    return entry ? QString::fromLatin1(entry->name) : QStringLiteral("type %1").arg(byte);
}
