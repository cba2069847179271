#pragma once

#include "OwnedCollection.h"
#include "ProfileProperty.h"
#include "ProfileTypes.h"
#include "TChildWindowSecurityItem.h"

// The child windows of a window rule and whether all of them or one must be found.
class TChildWindowSecurityItems final : public TOwnedCollection<TChildWindowSecurityItem>
{
    PROFILE_PROPERTY(TWindowChildWindowsIdentType, IdentType)

public:
    void Assign(const TChildWindowSecurityItems &source) { *this = source; }
};
