#pragma once

#include "base/Currency.h"
#include "profiles/ProfileProperty.h"
#include "profiles/TDisplayFormat.h"
#include "tariff/TAppPricing.h"
#include "tariff/TSessionPricing.h"

// The billing section of a station configuration: the tariff, the program prices, the countdown
// warning and how the station shows money. A tariff's own document is kept for this section.
class TTallyra final
{
    PROFILE_PROPERTY(bool, Enabled)
    // The VAT percentage.
    PROFILE_PROPERTY(Currency, Tax)
    PROFILE_PROPERTY(bool, WarningEnabled)
    PROFILE_PROPERTY(int, WarningSeconds)
    PROFILE_PART(TDisplayFormat, DisplayFormat)
    PROFILE_PROPERTY(bool, MailPriceEnabled)
    PROFILE_PROPERTY(Currency, MailPrice)
    PROFILE_PART(TSessionPricing, SessionPricing)
    PROFILE_PART(TAppPricing, AppPricing)

public:
    void Assign(const TTallyra &source) { *this = source; }
};
