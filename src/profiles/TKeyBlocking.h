/*
 * Holds the fixed key combinations the station can block as flags, plus a collection of further
 * shortcuts.
 */
#pragma once

#include "profiles/ProfileProperty.h"
#include "profiles/THotKeyItem.h"

// The key combinations the station blocks.
class TKeyBlocking final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(bool, NoWinkeys)
    PROFILE_PROPERTY(bool, NoAltTab)
    PROFILE_PROPERTY(bool, NoAltEsc)
    PROFILE_PROPERTY(bool, NoCtrlEsc)
    PROFILE_PROPERTY(bool, NoCtrlShiftEsc)
    PROFILE_PROPERTY(bool, NoShiftF10)
    PROFILE_PROPERTY(bool, NoAltF4)
    PROFILE_PROPERTY(bool, NoCtrlAltF12)
    PROFILE_PROPERTY(bool, NoCtrlAltDel)
    PROFILE_PART(THotKeyItems, NoHotKeys)

public:
    // NoHotKeys is copied through OwnedPart, which calls the collection's Assign when it has one.
    void Assign(const TKeyBlocking &source) { *this = source; }
};
