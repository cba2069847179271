#pragma once

#include "base/OwnedCollection.h"
#include "profiles/ProfileProperty.h"

#include <QString>

// One address rule of the surf area: a regular expression of addresses and whether they are allowed.
class TSurfUrlItem final : public TCollectionItem<TSurfUrlItem>
{
    PROFILE_PROPERTY(QString, RegExprUrl)
    PROFILE_PROPERTY(bool, Allowed)

public:
    void Assign(const TSurfUrlItem &source) { *this = source; }
};

using TSurfUrlItems = TOwnedCollection<TSurfUrlItem>;
