#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/Enums.h"

#include <QString>

// What the main window shows in the row of one station. The station fills its own values and the
// blank session values; a running session then overwrites what it knows.
struct TBarData
{
    QString ClientName;
    TSessionType SessionType = TSessionType::stNone;
    QString AccountName;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    // Time of day reading as the time used (pay-later kinds) or left (prepaid kinds).
    TDateTime DurationTime = 0;
    TBreakType Break = TBreakType::btNone;
    bool LogedOut = false;
    Currency Credit;
    Currency StartCredit;
    // What the customer has to pay at the cash desk.
    Currency PayTotal;
    bool Connected = false;
    bool Active = false;

    bool operator==(const TBarData &) const = default;
};
