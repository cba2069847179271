#pragma once

#include "base/Currency.h"
#include "base/OwnedCollection.h"
#include "profiles/ProfileProperty.h"

#include <QString>

// What a station may do with one printer, and what a page costs on it.
class TPrinterItem final : public TCollectionItem<TPrinterItem>
{
    PROFILE_PROPERTY(QString, PrinterName)
    PROFILE_PROPERTY(Currency, PagePrice)
    PROFILE_PROPERTY(bool, CanPrint)
    PROFILE_PROPERTY(bool, NeedConfirmation)
    PROFILE_PROPERTY(bool, Billable)
    PROFILE_PROPERTY(bool, Monitoring)
    PROFILE_PROPERTY(bool, LimitJobs)
    PROFILE_PROPERTY(int, MaxJobs)
    PROFILE_PROPERTY(bool, LimitPages)
    PROFILE_PROPERTY(int, MaxPages)

public:
    void Assign(const TPrinterItem &source) { *this = source; }
};

using TPrinterItems = TOwnedCollection<TPrinterItem>;
