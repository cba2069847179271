#pragma once

#include "base/OwnedCollection.h"
#include "profiles/ProfileProperty.h"
#include "profiles/ProfileTypes.h"
#include "profiles/TChildWindowSecurityItem.h"

// The child windows of a window rule and whether all of them or one must be found.
class TChildWindowSecurityItems final : public TOwnedCollection<TChildWindowSecurityItem>
{
    PROFILE_PROPERTY(TWindowChildWindowsIdentType, IdentType)

public:
    void Assign(const TChildWindowSecurityItems &source) { *this = source; }
};
