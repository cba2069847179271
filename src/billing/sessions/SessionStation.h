#pragma once

#include "base/Enums.h"
#include "billing/sessions/LoginChecks.h"

#include <QByteArray>
#include <QString>

class TAccountSales;
class TSession;

// The station a session runs on, as the session sees it: TClient implements it. A session reaches
// its station's connection, its account checks and its console events only through here.
class SessionStation
{
public:
    // ClientID of the station's row.
    virtual int ClientId() const = 0;
    // The GUID the station identified itself with.
    virtual QString Guid() const = 0;
    // The tariffs of the station's pay-later and prepaid sessions.
    virtual int PostPricingId() const = 0;
    virtual int PrePricingId() const = 0;

    // Sends one message payload (type byte and record) as one frame; dropped while the station is
    // not connected.
    virtual void Send(const QByteArray &payload) = 0;
    // Refuses a request: smResult with the code (nothing for 0), and the console learns of the
    // refusal with the user name or code that was tried (never a password), empty when none was.
    virtual void SendResult(TLoginResult code, const QString &triedName) = 0;

    // The station's check of a prepaid code, testing only the refusals in Checks: 0 when the code
    // passes, else the first refusal that applies.
    virtual TLoginResult CheckCode(const QString &code, LoginChecks checks) = 0;

    // Leave for one slow password hash that logs nobody in (a new password, a new account), counted
    // against what the station may have hashed; false, counting nothing, while that is used up.
    virtual bool TakePasswordHash() = 0;

    // The station's bookings on user accounts and codes (credit transfers).
    virtual TAccountSales &AccountSales() = 0;

    // Ends the station's session: the station detaches it, raises its OnEndSession and the server's
    // OnSessoionEnd, and releases it. A session calls this from inside its own operations (Finish,
    // reached from a tick, a message or a sale), so the station takes the object over and destroys
    // it only after control has left it, never during the call.
    virtual void EndSession(TSession &session) = 0;

protected:
    ~SessionStation() = default;
};
