/*
 * Holds the resolution, colour depth and refresh rate as flat properties; Assign copies them all
 * at once by copy assignment.
 */
#pragma once

#include "profiles/ProfileProperty.h"

// The screen resolution the station sets.
class TScreenmode final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(int, Xres)
    PROFILE_PROPERTY(int, Yres)
    PROFILE_PROPERTY(int, Bitdepth)
    PROFILE_PROPERTY(int, Frequency)
    PROFILE_PROPERTY(bool, Autoset)

public:
    void Assign(const TScreenmode &source) { *this = source; }
};
