#pragma once

#include "base/Enums.h"
#include "base/WeekDaysText.h"

#include <QString>

#include <optional>

class Languages;

// The texts the data module derives from the language files for the windows: result codes,
// weekdays, scheduled actions and the names of the default tariff and profile.

// The text shown for a login result code (section 3). Codes 10 to 16 have an empty text; any other
// code has none of its own (nothing), and the caller keeps the text it has.
std::optional<QString> LoginResultText(const Languages &languages, int code);

// The names of the days in the set, Monday first, separated by ",".
QString WeekDaysText(const Languages &languages, TWeekDays days);
// The same for the seven-character text form of a set (see WeekDaysFromText).
QString WeekDaysText(const Languages &languages, QStringView days);

// The name of a scheduled action: shut down, restart or log off. Any other action has none of its
// own (nothing), and the caller keeps the text it has.
std::optional<QString> SystemActionName(const Languages &languages, TSystemActionType action);

// The name the tariff and profile windows show for a tariff or profile row: the default row (key 1)
// is named by the current language, so renaming it in the database changes nothing visible.
QString TariffDisplayName(const Languages &languages, int pricingId, const QString &name);
QString ProfileDisplayName(const Languages &languages, int profileId, const QString &name);
// The same rule with the pick lists' own name for the default row, for the tariff and profile
// choices of the other windows.
QString PickListDisplayName(const Languages &languages, int key, const QString &name);
