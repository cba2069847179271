#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// The page layout of the station's browser prints.
class TPageSetup final
{
    PROFILE_PROPERTY(QString, Header)
    PROFILE_PROPERTY(QString, Footer)
    PROFILE_PROPERTY(int, MarginTop)
    PROFILE_PROPERTY(int, MarginBottom)
    PROFILE_PROPERTY(int, MarginLeft)
    PROFILE_PROPERTY(int, MarginRight)

public:
    void Assign(const TPageSetup &source) { *this = source; }
};
