/*
 * Holds a skin's browser settings as plain values, which the browser() rule table in the skin
 * rules binds to elements.
 */
#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// The station's browser: its bars and buttons, start pages and window limit.
class TBrowserSkin final
{
    // These names must match the browser table's SAME_NAME entries, which build the getter and
    // setter names from them.
    PROFILE_PROPERTY(bool, ShowStartPage)
    PROFILE_PROPERTY(bool, ShowAddressBar)
    PROFILE_PROPERTY(bool, ShowButtonBar)
    PROFILE_PROPERTY(bool, ShowSearchBox)
    PROFILE_PROPERTY(bool, ShowLanguageBox)
    PROFILE_PROPERTY(bool, ShowAddressBox)
    PROFILE_PROPERTY(bool, ShowForwardButton)
    PROFILE_PROPERTY(bool, ShowBackButton)
    PROFILE_PROPERTY(bool, ShowStopButton)
    PROFILE_PROPERTY(bool, ShowRefreshButton)
    PROFILE_PROPERTY(bool, ShowHomeButton)
    PROFILE_PROPERTY(bool, ShowSearchButton)
    PROFILE_PROPERTY(bool, ShowFilemangerButton)
    PROFILE_PROPERTY(bool, ShowLogoutButton)
    PROFILE_PROPERTY(bool, ShowPrintButton)
    PROFILE_PROPERTY(bool, ShowMailButton)
    PROFILE_PROPERTY(bool, ShowFavButton)
    PROFILE_PROPERTY(bool, ShowAddFavButton)
    PROFILE_PROPERTY(bool, NewWindowMaximized)
    PROFILE_PROPERTY(QString, Startpage)
    PROFILE_PROPERTY(QString, NewWindowStartpage)
    PROFILE_PROPERTY(int, MaxBrowserWindows)

public:
    // Every member is a plain value, so copy assignment copies each setting.
    void Assign(const TBrowserSkin &source) { *this = source; }
};
