/*
 * Holds the single shutdown and reboot times, a list of scheduled actions, the cache clearing
 * switches and the automatic restart. Assign replaces everything, the action list included,
 * through copy assignment.
 */
#pragma once

#include "profiles/ProfileProperty.h"
#include "profiles/ProfileTypes.h"
#include "profiles/TSystemActionItem.h"

// When the station shuts down, restarts and clears its cache by itself.
class TSystemEvents final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(bool, ShutdownEnabled)
    PROFILE_PROPERTY(TTime, ShutdownTime)
    PROFILE_PROPERTY(bool, RebootEnabled)
    PROFILE_PROPERTY(TTime, RebootTime)
    PROFILE_PART(TSystemActionItems, SystemActionList)
    PROFILE_PROPERTY(bool, ClearCacheShutdown)
    PROFILE_PROPERTY(bool, ClearCacheMidNight)
    PROFILE_PROPERTY(bool, AutomaticRestart)
    PROFILE_PROPERTY(int, AutomaticRestartMinutes)

public:
    void Assign(const TSystemEvents &source) { *this = source; }
};
