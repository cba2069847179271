#pragma once

#include "profiles/ProfileProperty.h"
#include "profiles/TKeyBlocking.h"
#include "profiles/TWindowSecurityItems.h"

#include <QString>

// What the station locks down: drives, keys, windows and Windows restrictions.
class TSecurity final
{
    PROFILE_PROPERTY(bool, CdLock)
    PROFILE_PROPERTY(bool, BlockRemovableStorage)
    // Drive bit masks: bit 0 drive A to bit 25 drive Z.
    PROFILE_PROPERTY(int, NoShowDrives)
    PROFILE_PROPERTY(int, DisabledDrives)
    // The 1-based numbers of the selected Windows restrictions, comma-separated.
    PROFILE_PROPERTY(QString, WinSecurityIds)
    // 1: the restrictions apply to every Windows account; 0: to restricted accounts only.
    PROFILE_PROPERTY(int, WinSecurityByAccountType)
    PROFILE_PART(TKeyBlocking, KeyBlocking)
    PROFILE_PART(TWindowSecurityItems, WindowSecurityItems)

public:
    void Assign(const TSecurity &source) { *this = source; }
};
