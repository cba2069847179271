#pragma once

#include "base/Enums.h"

#include <QString>

// The seven-character text form of a set of weekdays, as configuration documents and scheduled
// actions keep it: position 1 is Monday, "1" means the day is contained.

// A text of any other length gives no day; any character but "1" leaves its day out.
TWeekDays WeekDaysFromText(QStringView days);
QString WeekDaysToText(TWeekDays days);
