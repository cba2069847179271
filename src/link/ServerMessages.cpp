/*
 * Builds each payload the server sends by pairing a message type with one MessageCodec call
 * (encode, encodeByte, encodeEmpty or encodeList), and reads each payload a station sends through
 * decode, decodeList, decodeSubCoded or byteAfterType. Readers of amounts come in two layers: an
 * "as sent" reader that only decodes, and a checking reader that passes its result through
 * fitting() or a fitsOneTransaction overload, so an amount out of range gives the same empty
 * result as a malformed record. The configuration message goes through no record: its text follows
 * the type byte scrambled with the configuration seed, and StationMessages::readConfiguration
 * undoes it.
 */
#include "link/ServerMessages.h"

#include "base/TextScrambler.h"
#include "link/MessageCodec.h"

#include <algorithm>

using enum TStationMessageType;

namespace ServerMessages {

namespace {

// Decodes a TAmountRec starting at offset and returns its Amount with no range check. Offset is
// TypeSize where the amount follows the type byte, and TypeSize + 1 where a sub-code byte sits
// between them. Nothing comes back when the record cannot be decoded.
std::optional<Currency> readAmountAsSent(QByteArrayView payload, qsizetype offset)
{
    const auto amount = MessageCodec::decode<TAmountRec>(payload, offset);
    return amount ? std::optional<Currency>(amount->Amount) : std::nullopt;
}

// A station's amount beyond one transaction's range is refused like a malformed record: booked, it
// would carry the sums and balances formed from it out of the range of their integers.
std::optional<Currency> fitting(std::optional<Currency> amount)
{
    return amount && amount->fitsOneTransaction() ? amount : std::nullopt;
}

// A sale is refused when either Amount or PayAmount is out of range; both must fit.
bool fitsOneTransaction(const TSaleRec &sale)
{
    return sale.Amount.get().fitsOneTransaction() && sale.PayAmount.get().fitsOneTransaction();
}

// A line is judged by its total, price times quantity, not by its price alone: a price that fits
// can still give a total that does not.
bool fitsOneTransaction(const TOrderRec &line)
{
    // Saturates rather than overflows, and a saturated amount does not fit.
    return line.Price.get().multipliedBy(line.Quantity).fitsOneTransaction();
}

} // namespace

// The kind goes out as one byte after the type byte; StationMessages::readSession reads it back as
// a raw quint8.
QByteArray session(TSessionType runningKind) { return MessageCodec::encodeByte(smSession, quint8(runningKind)); }

QByteArray configuration(QByteArrayView documentText)
{
    // Only the type byte here; the scrambled text follows it directly, so the reader takes
    // everything after TypeSize as the document.
    QByteArray payload = MessageCodec::encodeEmpty(smConfiguration);
    // Exactly as long as it must be: every station keeps its configuration message.
    payload.reserve(payload.size() + documentText.size());
    // The station side unscrambles with the same ConfigurationMessageSeed, so the seed must match
    // on both sides.
    payload.append(TextScrambler(TextScrambler::ConfigurationMessageSeed).scramble(documentText));
    return payload;
}

// Sent as 1 or 0; StationMessages::readLoggedOut takes any nonzero byte as true.
QByteArray loggedOut(bool waitingForPayment) { return MessageCodec::encodeByte(smLoggedOut, waitingForPayment ? 1 : 0); }
QByteArray accountData(const TAccountDataRec &account) { return MessageCodec::encode(smAccountData, account); }
QByteArray accountDataSaved() { return MessageCodec::encodeEmpty(smAccountDataSave); }
QByteArray accountCreated() { return MessageCodec::encodeEmpty(smAccountCreate); }
QByteArray sessionStatus(const TSessionStatusRec &status) { return MessageCodec::encode(smSessionStatus, status); }
QByteArray sessionInfo(const TSessionInfoRec &info) { return MessageCodec::encode(smSessionInfo, info); }
QByteArray message(const TMessageRec &message) { return MessageCodec::encode(smMessage, message); }
QByteArray products(std::span<const TProductRec> products) { return MessageCodec::encodeList(smProducts, products); }
QByteArray logHistory(std::span<const TLogHistoryRec> history) { return MessageCodec::encodeList(smLogHistory, history); }
QByteArray sales(std::span<const TSaleRec> sales) { return MessageCodec::encodeList(smSales, sales); }
QByteArray stations(std::span<const TClientRec> stations) { return MessageCodec::encodeList(smStations, stations); }
QByteArray appNames(std::span<const TAppNameRec> names) { return MessageCodec::encodeList(smAppNames, names); }
QByteArray creditBooked(const TCreditBookedRec &booked) { return MessageCodec::encode(smCreditBooked, booked); }
QByteArray command(TSystemActionType action) { return MessageCodec::encodeByte(smCommand, quint8(action)); }
QByteArray result(TLoginResult code) { return MessageCodec::encodeByte(smResult, quint8(code)); }
QByteArray helloAccepted() { return MessageCodec::encodeEmpty(smHello); }
// The same record list as sales() under its own type; StationMessages::readSales reads both.
QByteArray sessionSales(std::span<const TSaleRec> printItems) { return MessageCodec::encodeList(smSessionSales, printItems); }
QByteArray accountInfo(const TAccountInfoRec &info) { return MessageCodec::encode(smAccountInfo, info); }
QByteArray tick() { return MessageCodec::encodeEmpty(smTick); }
QByteArray ticket(const TTicketRec &ticket) { return MessageCodec::encode(smTicket, ticket); }
QByteArray flatRates(std::span<const TFlatPricingRec> flatRates) { return MessageCodec::encodeList(smFlatRates, flatRates); }

// The caller picks readPrepaidStart, readLogin, readCodeLogin or a flat-login reader by this
// byte's value.
std::optional<quint8> readSubCode(QByteArrayView payload) { return MessageCodec::byteAfterType(payload); }
std::optional<Currency> readPrepaidStart(QByteArrayView payload) { return fitting(readPrepaidStartAsSent(payload)); }
// TypeSize + 1 skips the type byte and the sub-code byte, matching StationMessages::prepaidStart,
// which writes stPrepaid before the TAmountRec.
std::optional<Currency> readPrepaidStartAsSent(QByteArrayView payload) { return readAmountAsSent(payload, MessageCodec::TypeSize + 1); }
// Pairs with the encodeSubCoded calls of StationMessages::userLogin and employeeLogin; the record
// follows the sub-code byte.
std::optional<TLoginRec> readLogin(QByteArrayView payload) { return MessageCodec::decodeSubCoded<TLoginRec>(payload); }
std::optional<TCodeRec> readCodeLogin(QByteArrayView payload) { return MessageCodec::decodeSubCoded<TCodeRec>(payload); }
std::optional<quint8> readBreak(QByteArrayView payload) { return MessageCodec::byteAfterType(payload); }
std::optional<TAccountDataRec> readAccountData(QByteArrayView payload) { return MessageCodec::decode<TAccountDataRec>(payload); }
std::optional<TMessageRec> readMessage(QByteArrayView payload) { return MessageCodec::decode<TMessageRec>(payload); }
QList<TOrderRec> readOrder(QByteArrayView payload)
{
    // One line out of range empties the whole result, e.g. two fitting lines and one whose total
    // saturates give an empty list. An empty list therefore stands both for an empty order and for
    // a refused one.
    const QList<TOrderRec> lines = MessageCodec::decodeList<TOrderRec>(payload);
    const bool fits = std::ranges::all_of(lines, [](const TOrderRec &line) { return fitsOneTransaction(line); });
    return fits ? lines : QList<TOrderRec>();
}

std::optional<TSaleRec> readSale(QByteArrayView payload)
{
    const std::optional<TSaleRec> sale = MessageCodec::decode<TSaleRec>(payload);
    // Malformed and out-of-range sales both give nothing.
    return sale && fitsOneTransaction(*sale) ? sale : std::nullopt;
}

std::optional<Currency> readCashCredit(QByteArrayView payload) { return fitting(readCashCreditAsSent(payload)); }
// The amount follows the type byte directly, as StationMessages::cashCredit writes it; no sub-code
// here.
std::optional<Currency> readCashCreditAsSent(QByteArrayView payload) { return readAmountAsSent(payload, MessageCodec::TypeSize); }
std::optional<TCodeRec> readCodeCredit(QByteArrayView payload) { return MessageCodec::decode<TCodeRec>(payload); }
std::optional<TAccountCashRec> readAccountCashCredit(QByteArrayView payload)
{
    // Only the Amount field is range-checked; the rest of the record passes as decoded.
    const std::optional<TAccountCashRec> cash = readAccountCashCreditAsSent(payload);
    return cash && cash->Amount.get().fitsOneTransaction() ? cash : std::nullopt;
}

std::optional<TAccountCashRec> readAccountCashCreditAsSent(QByteArrayView payload) { return MessageCodec::decode<TAccountCashRec>(payload); }

std::optional<TCreditTransferRec> readCreditTransfer(QByteArrayView payload) { return MessageCodec::decode<TCreditTransferRec>(payload); }
std::optional<THelloRec> readHello(QByteArrayView payload) { return MessageCodec::decode<THelloRec>(payload); }
std::optional<TAccountInfoRec> readAccountInfo(QByteArrayView payload) { return MessageCodec::decode<TAccountInfoRec>(payload); }
// No "as sent" reader exists for this message: an out-of-range value just gives nothing.
std::optional<Currency> readSellTicket(QByteArrayView payload) { return fitting(readAmountAsSent(payload, MessageCodec::TypeSize)); }
std::optional<TUserFlatLoginRec> readUserFlatLogin(QByteArrayView payload) { return MessageCodec::decodeSubCoded<TUserFlatLoginRec>(payload); }
std::optional<TCodeFlatLoginRec> readCodeFlatLogin(QByteArrayView payload) { return MessageCodec::decodeSubCoded<TCodeFlatLoginRec>(payload); }

} // namespace ServerMessages
