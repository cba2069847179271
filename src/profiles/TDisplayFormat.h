#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// How the station shows prices and times; the console fills the currency from its settings.
class TDisplayFormat final
{
    PROFILE_PROPERTY(QString, CurrSymbol)
    PROFILE_PROPERTY(QString, CurrIsoSymbol)
    PROFILE_PROPERTY(int, CurrPlacement)
    PROFILE_PROPERTY(int, CurrDigits)
    PROFILE_PROPERTY(int, TimeFomat)

public:
    void Assign(const TDisplayFormat &source) { *this = source; }
};
