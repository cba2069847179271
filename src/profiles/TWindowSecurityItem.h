#pragma once

#include "base/OwnedCollection.h"
#include "profiles/ProfileProperty.h"
#include "profiles/ProfileTypes.h"
#include "profiles/TChildWindowSecurityItems.h"

#include <QString>

// A window rule: the windows it matches (program file, caption and class, and optionally child
// windows, all regular expressions) and what the station does with them.
class TWindowSecurityItem final : public TCollectionItem<TWindowSecurityItem>
{
    PROFILE_PROPERTY(QString, Language)
    PROFILE_PROPERTY(TWindoShowingAction, ShowingAction)
    PROFILE_PROPERTY(bool, CloseOnScreensaver)
    PROFILE_PROPERTY(bool, KillProcessOnClose)
    PROFILE_PROPERTY(bool, SecureShowing)
    PROFILE_PROPERTY(QString, RegExprFileName)
    PROFILE_PROPERTY(QString, RegExprCaption)
    PROFILE_PROPERTY(QString, RegExprClassName)
    PROFILE_PROPERTY(TWindowCloseType, CloseType)
    PROFILE_PROPERTY(int, WmCommandCloseId)
    PROFILE_PART(TChildWindowSecurityItems, ChildItems)

public:
    void Assign(const TWindowSecurityItem &source) { *this = source; }
};
