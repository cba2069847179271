/*
 * Holds the screensaver timing, its clean-up switches with the same names as those of TLogout, and
 * the NavigateUrls list part.
 */
#pragma once

#include "profiles/ProfileProperty.h"

#include <QStringList>

// The station's screensaver and what it clears when it starts.
class TScreensaver final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(int, IdleTime)
    PROFILE_PROPERTY(int, Interval)
    PROFILE_PROPERTY(bool, Random)
    PROFILE_PROPERTY(bool, Fullscreen)
    PROFILE_PROPERTY(bool, ReturnHomepage)
    PROFILE_PROPERTY(bool, HideMouse)
    PROFILE_PROPERTY(bool, SystemScreensaver)
    PROFILE_PROPERTY(bool, ClearCookies)
    PROFILE_PROPERTY(bool, ClearCache)
    PROFILE_PROPERTY(bool, ClearHistory)
    PROFILE_PROPERTY(bool, ClearTypedUrls)
    PROFILE_PROPERTY(bool, CloseWindows)
    PROFILE_PROPERTY(bool, CheckDirectInput)
    PROFILE_PART(QStringList, NavigateUrls)

public:
    // Copy assignment replaces NavigateUrls with the source's list whole, along with every flag
    // and interval.
    void Assign(const TScreensaver &source) { *this = source; }
};
