#pragma once

#include "profiles/ProfileProperty.h"

#include <QStringList>

// What the station's file manager shows and allows.
class TFilemanager final
{
    PROFILE_PROPERTY(bool, AllowExecuteFiles)
    PROFILE_PROPERTY(bool, AllowBurn)
    PROFILE_PROPERTY(bool, ShowCopyrightNotice)
    PROFILE_PART(QStringList, VisiblePaths)

public:
    void Assign(const TFilemanager &source) { *this = source; }
};
