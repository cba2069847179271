/*
 * Holds one blocked shortcut as an item of an owned collection; THotKeyItems names that collection
 * type.
 */
#pragma once

#include "base/OwnedCollection.h"
#include "profiles/ProfileProperty.h"
#include "profiles/ProfileTypes.h"

// One keyboard shortcut the station blocks.
class THotKeyItem final : public TCollectionItem<THotKeyItem>
{
    PROFILE_PROPERTY(TShortCut, ShortCut)

public:
    void Assign(const THotKeyItem &source) { *this = source; }
};

using THotKeyItems = TOwnedCollection<THotKeyItem>;
