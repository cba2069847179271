/*
 * Copies a station item's eight values into this item through its setters, leaving its collection
 * membership untouched.
 */
#include "data/TClientItem.h"

void TClientItem::Assign(const TClientItem &source)
{
    setId(source.Id());
    setGuid(source.Guid());
    setName(source.Name());
    setPostPricingId(source.PostPricingId());
    setPrePricingId(source.PrePricingId());
    setProfileId(source.ProfileId());
    setActive(source.Active());
    setClientType(source.ClientType());
}
