#pragma once

#include "base/Enums.h"
#include "billing/sessions/Booking.h"
#include "data/DataRecords.h"
#include "link/MessageRecords.h"
#include "link/StationMessageType.h"

#include <QList>
#include <QString>
#include <QStringView>

class SessionStation;
class TSales;

// The server as its sessions see it: TServer implements it. The settings every session prices and
// formats with, the list of stations, and the server's events towards the console, each raised by
// the session that causes it.
class SessionServer
{
public:
    // The Setting row: Tax is the VAT of time lines, CurrencyFormat the pattern of amounts written
    // as text.
    virtual const TServerSettingRec &ServerSettings() const = 0;
    // Name and GUID of every connected station.
    virtual void FillClientList(QList<TClientRec> &list) const = 0;

    // A station wrote to the operator; the server raises OnNewServerMessage and plays the message
    // sound.
    virtual void DoNewServerMessage(SessionStation &station, const TMessageRec &message) = 0;
    // A station placed an order; OnNewOrder and the order sound.
    virtual void DoNewOrder(SessionStation &station) = 0;
    // A session was logged out with something left to pay; OnLogOutBillableSession and the
    // end-of-session sound.
    virtual void DoLogOutBillableSession(SessionStation &station) = 0;
    // Orders were billed and deleted; OnOrderChange.
    virtual void DoOrderChange() = 0;
    // A billing starts with the lines of List on Sales, the session's bill type in force: the server
    // hands the bill to its cash desk, which books it later, or lets it wait for the console.
    virtual void DoBillClient(SessionStation &station, TBillType billType, TSaleList &list, TSales &sales) = 0;
    // A station sent what it may not have booked, and nothing of it was: What says what and why,
    // for the operator.
    virtual void DoInputRefused(SessionStation &station, const QString &what) = 0;
    // The station booked money (its sale, cash or a code's credit into the session); the server
    // tells of it once the step that booked it is stored.
    virtual void DoBooking(SessionStation &station, const Booking &booked) = 0;

protected:
    ~SessionServer() = default;
};
