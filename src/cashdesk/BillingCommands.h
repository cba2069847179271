#pragma once

#include "base/Enums.h"

#include <QString>

#include <optional>

class Languages;

// What the console's billing commands ask of a station, and the caption of the cash desk they open.

// "Aufladen": prepaid sessions buy time, user and code sessions credit; other kinds offer nothing.
std::optional<TBillType> TopUpBillType(TSessionType sessionType);

// The caption of the cash desk that bills a station: the final bill or any other bill, then the
// station's name.
QString BillCaption(const Languages &languages, TBillType billType, const QString &stationName);
