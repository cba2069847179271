#pragma once

#include "link/MessageRecords.h"
#include "link/StationMessageType.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <span>

// The server's side of the station protocol: a builder for every message the server sends and a
// reader for every message it receives. Builders return the payload (type byte and data) ready to
// be framed; readers take a payload whose type byte the caller has already dispatched on.
namespace ServerMessages {

// --- Builders -------------------------------------------------------------------------------

QByteArray session(TSessionType runningKind);
// The configuration document's Windows-1252 text, scrambled, with no length and no terminator.
QByteArray configuration(QByteArrayView documentText);
QByteArray loggedOut(bool waitingForPayment);
QByteArray accountData(const TAccountDataRec &account);
QByteArray accountDataSaved();
QByteArray accountCreated();
QByteArray sessionStatus(const TSessionStatusRec &status);
QByteArray sessionInfo(const TSessionInfoRec &info);
QByteArray message(const TMessageRec &message);
QByteArray products(std::span<const TProductRec> products);
QByteArray logHistory(std::span<const TLogHistoryRec> history);
QByteArray sales(std::span<const TSaleRec> sales);
QByteArray stations(std::span<const TClientRec> stations);
QByteArray appNames(std::span<const TAppNameRec> names);
QByteArray creditBooked(const TCreditBookedRec &booked);
QByteArray command(TSystemActionType action);
QByteArray result(TLoginResult code);
QByteArray helloAccepted();
QByteArray sessionSales(std::span<const TSaleRec> printItems);
QByteArray accountInfo(const TAccountInfoRec &info);
QByteArray tick();
QByteArray ticket(const TTicketRec &ticket);
QByteArray flatRates(std::span<const TFlatPricingRec> flatRates);

// --- Readers --------------------------------------------------------------------------------
// A record with an amount beyond Currency::fitsOneTransaction() is refused as if malformed; an
// order with one such line is refused whole. The readers "as sent" of the requests the protocol
// answers on failure leave the amount to the server's rules of what a station may book, so that
// such a request is answered as refused instead of being dropped.

// smSession and smFlatLogin: the sub-code byte.
std::optional<quint8> readSubCode(QByteArrayView payload);
// smSession sub-code stPrepaid: the machine cash amount.
std::optional<Currency> readPrepaidStart(QByteArrayView payload);
std::optional<Currency> readPrepaidStartAsSent(QByteArrayView payload);
// smSession sub-codes stUser and stEmployee.
std::optional<TLoginRec> readLogin(QByteArrayView payload);
// smSession sub-code stCode.
std::optional<TCodeRec> readCodeLogin(QByteArrayView payload);
// smBreak: the raw break byte, whose range the handler checks.
std::optional<quint8> readBreak(QByteArrayView payload);
// smAccountDataSave and smAccountCreate.
std::optional<TAccountDataRec> readAccountData(QByteArrayView payload);
std::optional<TMessageRec> readMessage(QByteArrayView payload);
QList<TOrderRec> readOrder(QByteArrayView payload);
std::optional<TSaleRec> readSale(QByteArrayView payload);
std::optional<Currency> readCashCredit(QByteArrayView payload);
std::optional<Currency> readCashCreditAsSent(QByteArrayView payload);
std::optional<TCodeRec> readCodeCredit(QByteArrayView payload);
std::optional<TAccountCashRec> readAccountCashCredit(QByteArrayView payload);
std::optional<TAccountCashRec> readAccountCashCreditAsSent(QByteArrayView payload);
std::optional<TCreditTransferRec> readCreditTransfer(QByteArrayView payload);
std::optional<THelloRec> readHello(QByteArrayView payload);
std::optional<TAccountInfoRec> readAccountInfo(QByteArrayView payload);
std::optional<Currency> readSellTicket(QByteArrayView payload);
// smFlatLogin sub-codes 3 and 4.
std::optional<TUserFlatLoginRec> readUserFlatLogin(QByteArrayView payload);
std::optional<TCodeFlatLoginRec> readCodeFlatLogin(QByteArrayView payload);

} // namespace ServerMessages
