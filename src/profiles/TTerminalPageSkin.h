/*
 * Holds the terminal page's visibility, an integer Mode and one switch per button or box shown on
 * it, including the Windows task bar and start button. Assign copies them all through copy
 * assignment.
 */
#pragma once

#include "profiles/ProfileProperty.h"

// The page a station shows during a session in terminal mode.
class TTerminalPageSkin final
{
    PROFILE_PROPERTY(bool, Visible)
    PROFILE_PROPERTY(int, Mode)
    PROFILE_PROPERTY(bool, ShowWindowsTaskBar)
    PROFILE_PROPERTY(bool, ShowWindowsStartButton)
    PROFILE_PROPERTY(bool, ShowSessionCostInfo)
    PROFILE_PROPERTY(bool, ShowOrderButton)
    PROFILE_PROPERTY(bool, ShowMailButton)
    PROFILE_PROPERTY(bool, ShowSessionInfoButton)
    PROFILE_PROPERTY(bool, ShowTransInfoButton)
    PROFILE_PROPERTY(bool, ShowLogoutButton)
    PROFILE_PROPERTY(bool, ShowMessageButton)
    PROFILE_PROPERTY(bool, ShowShutdownButton)
    PROFILE_PROPERTY(bool, ShowRestartButton)
    PROFILE_PROPERTY(bool, ShowLanguageBox)
    PROFILE_PROPERTY(bool, ShowAddCreditButton)
    PROFILE_PROPERTY(bool, ShowEditUserDataButton)

public:
    void Assign(const TTerminalPageSkin &source) { *this = source; }
};
