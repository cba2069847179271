#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// The account under which the station starts a program.
class TProgramRunAsItem final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(QString, Username)
    PROFILE_PROPERTY(QString, Password)
    PROFILE_PROPERTY(QString, Domainname)

public:
    void Assign(const TProgramRunAsItem &source) { *this = source; }
};
