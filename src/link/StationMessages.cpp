/*
 * Mirrors ServerMessages from the station's side: each builder writes the layout a ServerMessages
 * reader expects, and each reader decodes what a ServerMessages builder wrote. The session starts
 * and logins all share smSession and are told apart by a TSessionType sub-code byte; the two flat
 * logins share smFlatLogin with TFlatLoginKind sub-codes. Unlike the server's readers, these check
 * no amount ranges and return command and result codes as raw bytes.
 */
#include "link/StationMessages.h"

#include "base/TextScrambler.h"
#include "link/MessageCodec.h"

using enum TStationMessageType;

namespace StationMessages {

namespace {

// Any nonzero byte counts as true; nothing comes back when byteAfterType finds no byte.
std::optional<bool> readBoolean(QByteArrayView payload)
{
    const auto byte = MessageCodec::byteAfterType(payload);
    return byte ? std::optional<bool>(*byte != 0) : std::nullopt;
}

} // namespace

QByteArray hello(const THelloRec &hello) { return MessageCodec::encode(smHello, hello); }
// The same empty smTick message the server's tick() sends.
QByteArray keepAlive() { return MessageCodec::encodeEmpty(smTick); }
// A logout is an smSession carrying stNone; there is no separate logout type.
QByteArray logoutRequest() { return MessageCodec::encodeByte(smSession, quint8(TSessionType::stNone)); }
QByteArray postpaidStart() { return MessageCodec::encodeByte(smSession, quint8(TSessionType::stPostpaid)); }

QByteArray prepaidStart(Currency machineCash)
{
    // stPrepaid comes before the TAmountRec, which is why the server reads the amount at TypeSize
    // + 1.
    return MessageCodec::encodeSubCoded(smSession, quint8(TSessionType::stPrepaid), TAmountRec{machineCash});
}

QByteArray userLogin(const TLoginRec &login) { return MessageCodec::encodeSubCoded(smSession, quint8(TSessionType::stUser), login); }
QByteArray codeLogin(const TCodeRec &code) { return MessageCodec::encodeSubCoded(smSession, quint8(TSessionType::stCode), code); }
QByteArray employeeLogin(const TLoginRec &login) { return MessageCodec::encodeSubCoded(smSession, quint8(TSessionType::stEmployee), login); }
// Like postpaidStart, only the kind byte follows the type; no record.
QByteArray guestStart() { return MessageCodec::encodeByte(smSession, quint8(TSessionType::stGuest)); }
QByteArray configurationRequest() { return MessageCodec::encodeEmpty(smConfiguration); }

// The break state goes out as its raw byte; the server's readBreak returns it unchecked and leaves
// the range to its handler.
QByteArray breakState(TBreakType state) { return MessageCodec::encodeByte(smBreak, quint8(state)); }

QByteArray accountDataRequest() { return MessageCodec::encodeEmpty(smAccountData); }
QByteArray accountDataSave(const TAccountDataRec &account) { return MessageCodec::encode(smAccountDataSave, account); }
QByteArray accountCreate(const TAccountDataRec &account) { return MessageCodec::encode(smAccountCreate, account); }
QByteArray sessionInfoRequest() { return MessageCodec::encodeEmpty(smSessionInfo); }
QByteArray message(const TMessageRec &message) { return MessageCodec::encode(smMessage, message); }
QByteArray order(std::span<const TOrderRec> lines) { return MessageCodec::encodeList(smOrder, lines); }
QByteArray productsRequest() { return MessageCodec::encodeEmpty(smProducts); }
QByteArray historyAndSalesRequest() { return MessageCodec::encodeEmpty(smHistoryAndSales); }
QByteArray logHistoryRequest() { return MessageCodec::encodeEmpty(smLogHistory); }
QByteArray salesRequest() { return MessageCodec::encodeEmpty(smSales); }
QByteArray sale(const TSaleRec &sale) { return MessageCodec::encode(smSale, sale); }
QByteArray stationsRequest() { return MessageCodec::encodeEmpty(smStations); }
// The amount follows the type byte directly; the server reads it at TypeSize and refuses it if out
// of range.
QByteArray cashCredit(Currency amount) { return MessageCodec::encode(smCashCredit, TAmountRec{amount}); }
QByteArray codeCredit(const TCodeRec &code) { return MessageCodec::encode(smCodeCredit, code); }
QByteArray accountCashCredit(const TAccountCashRec &cash) { return MessageCodec::encode(smAccountCashCredit, cash); }
QByteArray creditTransfer(const TCreditTransferRec &transfer) { return MessageCodec::encode(smCreditTransfer, transfer); }
QByteArray accountInfo(const TAccountInfoRec &info) { return MessageCodec::encode(smAccountInfo, info); }
// Same layout as cashCredit under smSellTicket.
QByteArray sellTicket(Currency value) { return MessageCodec::encode(smSellTicket, TAmountRec{value}); }
// Sub-code flUser (3) tells the server to decode a TUserFlatLoginRec; codeFlatLogin uses flCode
// (4).
QByteArray userFlatLogin(const TUserFlatLoginRec &login) { return MessageCodec::encodeSubCoded(smFlatLogin, quint8(TFlatLoginKind::flUser), login); }
QByteArray codeFlatLogin(const TCodeFlatLoginRec &login) { return MessageCodec::encodeSubCoded(smFlatLogin, quint8(TFlatLoginKind::flCode), login); }

std::optional<quint8> readSession(QByteArrayView payload) { return MessageCodec::byteAfterType(payload); }

QByteArray readConfiguration(QByteArrayView payload)
{
    // qMin keeps the slice within the payload: an empty payload gives sliced(0), an empty view,
    // instead of an out-of-range start.
    return TextScrambler(TextScrambler::ConfigurationMessageSeed).unscramble(payload.sliced(qMin(payload.size(), MessageCodec::TypeSize)));
}

std::optional<bool> readLoggedOut(QByteArrayView payload) { return readBoolean(payload); }
std::optional<TAccountDataRec> readAccountData(QByteArrayView payload) { return MessageCodec::decode<TAccountDataRec>(payload); }
std::optional<TSessionStatusRec> readSessionStatus(QByteArrayView payload) { return MessageCodec::decode<TSessionStatusRec>(payload); }
std::optional<TSessionInfoRec> readSessionInfo(QByteArrayView payload) { return MessageCodec::decode<TSessionInfoRec>(payload); }
std::optional<TMessageRec> readMessage(QByteArrayView payload) { return MessageCodec::decode<TMessageRec>(payload); }
QList<TProductRec> readProducts(QByteArrayView payload) { return MessageCodec::decodeList<TProductRec>(payload); }
QList<TLogHistoryRec> readLogHistory(QByteArrayView payload) { return MessageCodec::decodeList<TLogHistoryRec>(payload); }
QList<TSaleRec> readSales(QByteArrayView payload) { return MessageCodec::decodeList<TSaleRec>(payload); }
QList<TClientRec> readStations(QByteArrayView payload) { return MessageCodec::decodeList<TClientRec>(payload); }
QList<TAppNameRec> readAppNames(QByteArrayView payload) { return MessageCodec::decodeList<TAppNameRec>(payload); }
std::optional<TCreditBookedRec> readCreditBooked(QByteArrayView payload) { return MessageCodec::decode<TCreditBookedRec>(payload); }
// Returned as a raw byte, not as TSystemActionType; the caller converts and range-checks it, as
// for readResult.
std::optional<quint8> readCommand(QByteArrayView payload) { return MessageCodec::byteAfterType(payload); }
std::optional<quint8> readResult(QByteArrayView payload) { return MessageCodec::byteAfterType(payload); }
std::optional<TAccountInfoRec> readAccountInfo(QByteArrayView payload) { return MessageCodec::decode<TAccountInfoRec>(payload); }
std::optional<TTicketRec> readTicket(QByteArrayView payload) { return MessageCodec::decode<TTicketRec>(payload); }
QList<TFlatPricingRec> readFlatRates(QByteArrayView payload) { return MessageCodec::decodeList<TFlatPricingRec>(payload); }

} // namespace StationMessages
