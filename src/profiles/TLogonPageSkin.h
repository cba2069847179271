#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// The page a station shows while nobody is logged in, and the ways it offers to log in.
class TLogonPageSkin final
{
    PROFILE_PROPERTY(bool, Visible)
    PROFILE_PROPERTY(bool, CustomerTitleEnabled)
    PROFILE_PROPERTY(QString, CustomerTitle)
    PROFILE_PROPERTY(QString, CompanyLogo)
    PROFILE_PROPERTY(bool, ShowPrices)
    PROFILE_PROPERTY(bool, showTermsOfUse)
    PROFILE_PROPERTY(bool, ShowLanguageBox)
    PROFILE_PROPERTY(bool, ShowPostPaidLogBar)
    PROFILE_PROPERTY(bool, ShowPrePaidLogBar)
    PROFILE_PROPERTY(bool, ShowUserLogBar)
    PROFILE_PROPERTY(bool, ShowCodeLogBar)
    PROFILE_PROPERTY(bool, ShowGuestLogBar)
    PROFILE_PROPERTY(bool, ShowTitleBar)
    PROFILE_PROPERTY(bool, AllowCreateNewUser)
    PROFILE_PROPERTY(bool, AllowAddCredit)
    PROFILE_PROPERTY(bool, AllowUserFlat)
    PROFILE_PROPERTY(bool, AllowCodeFlat)

public:
    void Assign(const TLogonPageSkin &source) { *this = source; }
};
