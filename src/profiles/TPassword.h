#pragma once

#include "profiles/ProfileProperty.h"
#include "profiles/ProfileTypes.h"

#include <QString>

// The station's administrator password, its hot key and what it unlocks.
class TPassword final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(TShortCut, HotKey)
    PROFILE_PROPERTY(QString, Password)
    PROFILE_PROPERTY(bool, Quit)
    PROFILE_PROPERTY(bool, Shutdown)
    PROFILE_PROPERTY(bool, Reboot)
    PROFILE_PROPERTY(bool, Logout)
    PROFILE_PROPERTY(bool, TallyraAdmin)

public:
    void Assign(const TPassword &source) { *this = source; }
};
