/*
 * Holds the full-screen mode settings and an owned list of browser bar URLs.
 */
#pragma once

#include "profiles/ProfileProperty.h"

#include <QStringList>

// The station's full-screen browser mode.
class TFullscreen final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(int, Mode)
    PROFILE_PROPERTY(bool, HideScrollbar)
    PROFILE_PROPERTY(bool, HideTaskbar)
    PROFILE_PART(QStringList, BrowserbarUrls)

public:
    // The URL list is copied through OwnedPart.
    void Assign(const TFullscreen &source) { *this = source; }
};
