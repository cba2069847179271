#pragma once

#include "base/Enums.h"
#include "base/OwnedCollection.h"
#include "data/ItemProperty.h"

#include <QString>

// One row of Clients: a station (or ticket station) as the server registers it. Id is -1 when the
// row no longer exists.
class TClientItem final : public TCollectionItem<TClientItem>, public TNotifyingItem<TClientItem>
{
    NOTIFYING_PROPERTY(int, Id)
    // The station's own identifier, sent when it connects.
    NOTIFYING_PROPERTY(QString, Guid)
    NOTIFYING_PROPERTY(QString, Name)
    // Tariff of pay-later sessions.
    NOTIFYING_PROPERTY(int, PostPricingId)
    // Tariff of prepaid sessions.
    NOTIFYING_PROPERTY(int, PrePricingId)
    NOTIFYING_PROPERTY(int, ProfileId)
    NOTIFYING_PROPERTY(bool, Active)
    NOTIFYING_PROPERTY(TkxClientType, ClientType)

public:
    // Copies the eight values through the setters.
    void Assign(const TClientItem &source);
};

using TClientItems = TOwnedCollection<TClientItem>;
