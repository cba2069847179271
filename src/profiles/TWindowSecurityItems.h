#pragma once

#include "base/OwnedCollection.h"
#include "profiles/ProfileProperty.h"
#include "profiles/TWindowSecurityItem.h"

// The station's window manager: its rules, and what happens to windows that no rule matches.
class TWindowSecurityItems final : public TOwnedCollection<TWindowSecurityItem>
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(bool, ShowBlockMsg)
    PROFILE_PROPERTY(bool, AllowDefault)

public:
    void Assign(const TWindowSecurityItems &source) { *this = source; }
};
