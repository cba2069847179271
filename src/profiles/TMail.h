/*
 * Holds one outgoing mail account as flat profile properties: the SMTP and POP servers with their
 * ports, the login and the signature switches. Assign overwrites every value from the source at
 * once through copy assignment.
 */
#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// The mail account through which the station sends the customers' mail.
class TMail final
{
    PROFILE_PROPERTY(QString, SMTPServer)
    PROFILE_PROPERTY(int, SMTPPort)
    PROFILE_PROPERTY(QString, AccountOwner)
    PROFILE_PROPERTY(QString, DisplayName)
    PROFILE_PROPERTY(bool, SMTPAuthorization)
    PROFILE_PROPERTY(bool, POPforSMTP)
    PROFILE_PROPERTY(QString, POPServer)
    PROFILE_PROPERTY(int, POPPort)
    PROFILE_PROPERTY(QString, UserName)
    PROFILE_PROPERTY(QString, PassWord)
    PROFILE_PROPERTY(bool, SignatureEnabled)
    PROFILE_PROPERTY(bool, CustomerSignatureEnabled)
    PROFILE_PROPERTY(QString, CustomerSignatureCaption)

public:
    void Assign(const TMail &source) { *this = source; }
};
