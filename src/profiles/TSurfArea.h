#pragma once

#include "profiles/ProfileProperty.h"
#include "profiles/TSurfUrlItem.h"

#include <QStringList>

// Which addresses the station's browser may open, and the free "zero zone" addresses.
class TSurfArea final
{
    PROFILE_PROPERTY(bool, Enabled)
    // Whether an address that no rule matches is allowed.
    PROFILE_PROPERTY(bool, AllowedDefault)
    PROFILE_PROPERTY(bool, FrameCheck)
    PROFILE_PART(TSurfUrlItems, SurfUrlItems)
    PROFILE_PROPERTY(bool, ZeroZoneEnabled)
    PROFILE_PART(QStringList, ZeroUrls)

public:
    void Assign(const TSurfArea &source) { *this = source; }
};
