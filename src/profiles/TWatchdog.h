#pragma once

#include "profiles/ProfileProperty.h"

// The station's watchdog over its own client program and memory use.
class TWatchdog final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(bool, StartMonitoring)
    PROFILE_PROPERTY(int, WatchdogTime)
    PROFILE_PROPERTY(int, DeactivatedTimeout)
    PROFILE_PROPERTY(bool, MemCheck)
    PROFILE_PROPERTY(int, MaxMemUsage)
    PROFILE_PROPERTY(int, MaxPageFile)

public:
    void Assign(const TWatchdog &source) { *this = source; }
};
