#pragma once

#include "base/Enums.h"
#include "link/MessageRecords.h"

#include <QString>

class Languages;

// How a sold line is named wherever it is shown or printed (cash desk, receipt, reprint, account
// statements): products as "3x Cola", the other wares after their kind's text of the current
// language, other items and flat rates by their own name.
QString WareDisplayName(const Languages &languages, TWareType wareType, int quantity, const QString &wareName);
// The same for a booked line; a ware type byte outside the enumeration names it as an other item.
QString WareDisplayName(const Languages &languages, const TSaleRec &line);
