/*
 * Holds one visibility flag per start bar button, from the browser button to the restart button;
 * Assign copies all of them at once through copy assignment.
 */
#pragma once

#include "profiles/ProfileProperty.h"

// The buttons of the station's start bar.
class TStartBarSkin final
{
    PROFILE_PROPERTY(bool, ShowIEBrowser)
    PROFILE_PROPERTY(bool, ShowOrderButton)
    PROFILE_PROPERTY(bool, ShowMailButton)
    PROFILE_PROPERTY(bool, ShowSessioninfoButton)
    PROFILE_PROPERTY(bool, ShowTransinfoButton)
    PROFILE_PROPERTY(bool, ShowFilemanagerButton)
    PROFILE_PROPERTY(bool, ShowLogoutButton)
    PROFILE_PROPERTY(bool, ShowShutdownButton)
    PROFILE_PROPERTY(bool, ShowRestartButton)

public:
    void Assign(const TStartBarSkin &source) { *this = source; }
};
