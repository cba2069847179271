#pragma once

#include "profiles/ProfileProperty.h"
#include "profiles/TPageSetup.h"
#include "profiles/TPrinterItem.h"

// The station's printing: the rules of printers without a rule of their own (DefaultPrinterItem,
// which belongs to no list), the rules of named printers, and the page layout.
class TPrinting final
{
    PROFILE_PART(TPrinterItem, DefaultPrinterItem)
    PROFILE_PART(TPrinterItems, PrinterItems)
    PROFILE_PROPERTY(bool, Billable)
    PROFILE_PROPERTY(bool, CanPrint)
    PROFILE_PROPERTY(bool, Monitoring)
    PROFILE_PROPERTY(bool, NeedConfirmation)
    PROFILE_PART(TPageSetup, PageSetup)

public:
    void Assign(const TPrinting &source) { *this = source; }
};
