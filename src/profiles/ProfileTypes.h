#pragma once

#include "base/DateTime.h"
#include "base/EnumSet.h"

#include <QtGlobal>

// The value types of the station configuration that no other subsystem uses.

// A colour as the station's desktop draws it: 0xBBGGRR (0 black, 16777215 white).
using TColor = qint32;
// A keyboard shortcut: the low byte a Windows virtual-key code, plus 0x2000 for Shift, 0x4000 for
// Ctrl and 0x8000 for Alt.
using TShortCut = quint16;
// A time of day as the fraction of a TDateTime.
using TTime = TDateTime;

// What the station does with a window that a window rule matches.
enum class TWindoShowingAction : quint8 {
    waClose = 0,
    waCloseOnBackground = 1,
    waAllow = 2,
};

// How the station closes such a window.
enum class TWindowCloseType : quint8 {
    wctWmClose = 0,
    wctWmCommand = 1,
};

// Whether every child window of a rule must match or one is enough.
enum class TWindowChildWindowsIdentType : quint8 {
    wciAll = 0,
    wciOne = 1,
};

template<> inline constexpr int EnumCount<TWindoShowingAction> = 3;
template<> inline constexpr int EnumCount<TWindowCloseType> = 2;
template<> inline constexpr int EnumCount<TWindowChildWindowsIdentType> = 2;
