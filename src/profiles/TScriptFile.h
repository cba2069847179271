#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// The script the station runs at start-up.
class TScriptFile final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(QString, FileName)

public:
    void Assign(const TScriptFile &source) { *this = source; }
};
