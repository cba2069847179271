/*
 * Holds one switch per piece of the station's task bar, including the notification area and its
 * restriction; Assign copies them all through copy assignment.
 */
#pragma once

#include "profiles/ProfileProperty.h"

// The station's own task bar.
class TTaskBarSkin final
{
    PROFILE_PROPERTY(bool, Visible)
    PROFILE_PROPERTY(bool, ShowExternalWindows)
    PROFILE_PROPERTY(bool, ShowStartBar)
    PROFILE_PROPERTY(bool, ShowSoundBar)
    PROFILE_PROPERTY(bool, ShowSessionCostInfoBar)
    PROFILE_PROPERTY(bool, NotificationAreaEnabled)
    PROFILE_PROPERTY(bool, NotificationAreaRestricted)
    PROFILE_PROPERTY(bool, ShowLanguageBox)
    PROFILE_PROPERTY(bool, ShowTimeBar)

public:
    void Assign(const TTaskBarSkin &source) { *this = source; }
};
