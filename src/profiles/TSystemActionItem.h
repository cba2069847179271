#pragma once

#include "base/Enums.h"
#include "base/OwnedCollection.h"
#include "profiles/ProfileProperty.h"
#include "profiles/ProfileTypes.h"

// One scheduled action of a station: what it does, on which weekdays and at what time.
class TSystemActionItem final : public TCollectionItem<TSystemActionItem>
{
    PROFILE_PROPERTY(TSystemActionType, Action)
    PROFILE_PROPERTY(TWeekDays, Weekdays)
    PROFILE_PROPERTY(TTime, Time)

public:
    void Assign(const TSystemActionItem &source) { *this = source; }
};

using TSystemActionItems = TOwnedCollection<TSystemActionItem>;
