#pragma once

#include "base/OwnedCollection.h"
#include "profiles/ProfileProperty.h"

#include <QString>

// A child window that a window rule looks for inside the window it matches.
class TChildWindowSecurityItem final : public TCollectionItem<TChildWindowSecurityItem>
{
    PROFILE_PROPERTY(int, ControlId)
    PROFILE_PROPERTY(QString, RegExprCaption)
    PROFILE_PROPERTY(QString, RegExprClassName)

public:
    void Assign(const TChildWindowSecurityItem &source) { *this = source; }
};
