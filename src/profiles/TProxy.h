#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// The proxy through which the station's browser connects.
class TProxy final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(QString, Address)
    PROFILE_PROPERTY(int, Port)
    PROFILE_PROPERTY(bool, AutoLoad)
    PROFILE_PROPERTY(QString, Username)
    PROFILE_PROPERTY(QString, Password)

public:
    void Assign(const TProxy &source) { *this = source; }
};
