/*
 * Declares the station-side counterparts of ServerMessages, used to play a station against the
 * server. A builder here and the ServerMessages reader of the same type must agree on layout, as
 * must each reader here and the ServerMessages builder it reads, so a change to one side needs the
 * matching change on the other.
 */
#pragma once

#include "link/MessageRecords.h"
#include "link/StationMessageType.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <span>

// The station's side of the protocol, for the station simulator and the tests that play a
// station: a builder for every message a station sends and a reader for every message it receives.
namespace StationMessages {

// --- Builders -------------------------------------------------------------------------------

QByteArray hello(const THelloRec &hello);
QByteArray keepAlive();
// An smSession whose kind byte is stNone.
QByteArray logoutRequest();
QByteArray postpaidStart();
// The server refuses an amount out of one transaction's range in readPrepaidStart, but can still
// read it through readPrepaidStartAsSent.
QByteArray prepaidStart(Currency machineCash);
QByteArray userLogin(const TLoginRec &login);
QByteArray codeLogin(const TCodeRec &code);
QByteArray employeeLogin(const TLoginRec &login);
QByteArray guestStart();
QByteArray configurationRequest();
// The server receives the state byte as it is and leaves its range to the handler.
QByteArray breakState(TBreakType state);
QByteArray accountDataRequest();
QByteArray accountDataSave(const TAccountDataRec &account);
QByteArray accountCreate(const TAccountDataRec &account);
QByteArray sessionInfoRequest();
QByteArray message(const TMessageRec &message);
QByteArray order(std::span<const TOrderRec> lines);
QByteArray productsRequest();
QByteArray historyAndSalesRequest();
QByteArray logHistoryRequest();
QByteArray salesRequest();
QByteArray sale(const TSaleRec &sale);
QByteArray stationsRequest();
QByteArray cashCredit(Currency amount);
QByteArray codeCredit(const TCodeRec &code);
QByteArray accountCashCredit(const TAccountCashRec &cash);
QByteArray creditTransfer(const TCreditTransferRec &transfer);
QByteArray accountInfo(const TAccountInfoRec &info);
QByteArray sellTicket(Currency value);
// Sent under smFlatLogin with sub-code flUser; codeFlatLogin uses flCode.
QByteArray userFlatLogin(const TUserFlatLoginRec &login);
QByteArray codeFlatLogin(const TCodeFlatLoginRec &login);

// --- Readers --------------------------------------------------------------------------------

// smSession: the kind of session now running.
std::optional<quint8> readSession(QByteArrayView payload);
// smConfiguration: the unscrambled Windows-1252 text of the configuration document.
QByteArray readConfiguration(QByteArrayView payload);
// True for any nonzero byte; the server sends 1 or 0.
std::optional<bool> readLoggedOut(QByteArrayView payload);
std::optional<TAccountDataRec> readAccountData(QByteArrayView payload);
std::optional<TSessionStatusRec> readSessionStatus(QByteArrayView payload);
std::optional<TSessionInfoRec> readSessionInfo(QByteArrayView payload);
std::optional<TMessageRec> readMessage(QByteArrayView payload);
QList<TProductRec> readProducts(QByteArrayView payload);
QList<TLogHistoryRec> readLogHistory(QByteArrayView payload);
// smSales and smSessionSales.
QList<TSaleRec> readSales(QByteArrayView payload);
QList<TClientRec> readStations(QByteArrayView payload);
QList<TAppNameRec> readAppNames(QByteArrayView payload);
std::optional<TCreditBookedRec> readCreditBooked(QByteArrayView payload);
// The raw byte; the caller converts it to TSystemActionType.
std::optional<quint8> readCommand(QByteArrayView payload);
// The raw TLoginResult byte, unchecked.
std::optional<quint8> readResult(QByteArrayView payload);
std::optional<TAccountInfoRec> readAccountInfo(QByteArrayView payload);
std::optional<TTicketRec> readTicket(QByteArrayView payload);
QList<TFlatPricingRec> readFlatRates(QByteArrayView payload);

} // namespace StationMessages
