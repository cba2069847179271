#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// Whether and where the station keeps the customers' browser favourites.
class TFavorites final
{
    PROFILE_PROPERTY(bool, SaveFavorites)
    PROFILE_PROPERTY(QString, Filename)

public:
    void Assign(const TFavorites &source) { *this = source; }
};
