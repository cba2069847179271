/*
 * Holds a skin's desktop settings as plain values, read and written through the desktop() rule
 * table.
 */
#pragma once

#include "profiles/ProfileProperty.h"
#include "profiles/ProfileTypes.h"

#include <QString>

// The station's desktop: icons, colours, font and buttons.
class TDesktopSkin final
{
    // ShowSessioninfoButton, ShowTransinfoButton and ShowFilemanagerButton must keep this
    // spelling, because the shared shellButtons table binds them by these exact names.
    PROFILE_PROPERTY(bool, Visible)
    PROFILE_PROPERTY(int, IconWidth)
    PROFILE_PROPERTY(bool, ShowSessionCostInfoBar)
    PROFILE_PROPERTY(bool, MoveIcons)
    PROFILE_PROPERTY(TColor, TextColor)
    PROFILE_PROPERTY(TColor, TextOverColor)
    PROFILE_PROPERTY(TColor, TextOverBGColor)
    PROFILE_PROPERTY(QString, FontFamily)
    PROFILE_PROPERTY(int, FontSize)
    PROFILE_PROPERTY(QString, DesktopCopyright)
    PROFILE_PROPERTY(bool, ShowIEBrowser)
    PROFILE_PROPERTY(QString, DesktopBG)
    PROFILE_PROPERTY(bool, ShowOrderButton)
    PROFILE_PROPERTY(bool, ShowMailButton)
    PROFILE_PROPERTY(bool, ShowSessioninfoButton)
    PROFILE_PROPERTY(bool, ShowTransinfoButton)
    PROFILE_PROPERTY(bool, ShowFilemanagerButton)
    PROFILE_PROPERTY(bool, ShowLogoutButton)
    PROFILE_PROPERTY(bool, ShowShutdownButton)
    PROFILE_PROPERTY(bool, ShowRestartButton)
    PROFILE_PROPERTY(bool, ShowLanguageBox)

public:
    // With only plain values here, copy assignment copies all of them.
    void Assign(const TDesktopSkin &source) { *this = source; }
};
