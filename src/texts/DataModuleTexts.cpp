/*
 * Maps login codes, weekday sets, action types and default-row keys to texts of the current
 * language through Languages::languageText. Codes and actions without a text of their own give
 * nullopt, so the caller can keep what it shows. The display-name helpers use the language text
 * for key 1 and the stored name for any other key.
 */
#include "texts/DataModuleTexts.h"

#include "texts/Languages.h"
#include "texts/Texts.h"

#include <array>

namespace {

// The array is indexed by a TWeekDay's integer value, so its order must follow the enum, starting
// with Monday.
constexpr std::array DayNames = {
    Texts::DataModule::Monday, Texts::DataModule::Tuesday,  Texts::DataModule::Wednesday,
    Texts::DataModule::Thursday, Texts::DataModule::Friday, Texts::DataModule::Saturday,
    Texts::DataModule::Sunday,
};
// Adding a weekday to the enum without a matching name here stops the build.
static_assert(DayNames.size() == EnumCount<TWeekDay>);

QString defaultRowDisplayName(const Languages &languages, TextId defaultRowName, int key, const QString &name)
{
    // Key 1 is the default row; every other key shows its name from the database.
    return key == 1 ? languages.languageText(defaultRowName) : name;
}

} // namespace

std::optional<QString> LoginResultText(const Languages &languages, int code)
{
    using namespace Texts::DataModule;
    switch (code) {
    case 1: return languages.languageText(UnknownUserResult);
    case 2: return languages.languageText(WrongPasswordResult);
    case 3: return languages.languageText(UnknownCodeResult);
    // Codes 4 and 5 share the not-enough-credit text.
    case 4:
    case 5: return languages.languageText(NotEnoughCreditResult);
    case 6: return languages.languageText(NotActiveResult);
    case 7: return languages.languageText(ExpiredResult);
    case 8: return languages.languageText(InUseResult);
    case 9: return languages.languageText(StationHasSessionResult);
    default: break;
    }
    // The text is empty but present, so the caller replaces its own text with nothing.
    if (code >= 10 && code <= 16)
        return QString();
    return std::nullopt;
}

QString WeekDaysText(const Languages &languages, TWeekDays days)
{
    QString text;
    // Each chosen day adds a comma and its name: Monday and Friday give ",Mon,Fri" until the first
    // comma is removed. An empty set gives an empty text.
    for (int day = 0; day < EnumCount<TWeekDay>; ++day) {
        if (days.contains(static_cast<TWeekDay>(day)))
            text += u',' + languages.languageText(DayNames[day]);
    }
    // Only the comma before the first name goes; a lone comma (a day without a name) stays.
    if (text.size() > 1)
        text.remove(0, 1);
    return text;
}

QString WeekDaysText(const Languages &languages, QStringView days)
{
    // The text is parsed by WeekDaysFromText, then the days are named as above.
    return WeekDaysText(languages, WeekDaysFromText(days));
}

std::optional<QString> SystemActionName(const Languages &languages, TSystemActionType action)
{
    using enum TSystemActionType;
    switch (action) {
    case satShutdown: return languages.languageText(Texts::DataModule::ShutdownAction);
    case satRestart: return languages.languageText(Texts::DataModule::RestartAction);
    case satLogOff: return languages.languageText(Texts::DataModule::LogOffAction);
    default: return std::nullopt;
    }
}

QString TariffDisplayName(const Languages &languages, int pricingId, const QString &name)
{
    return defaultRowDisplayName(languages, Texts::TariffsAndProfiles::DefaultName, pricingId, name);
}

QString ProfileDisplayName(const Languages &languages, int profileId, const QString &name)
{
    // Tariffs and profiles share one default name text.
    return defaultRowDisplayName(languages, Texts::TariffsAndProfiles::DefaultName, profileId, name);
}

QString PickListDisplayName(const Languages &languages, int key, const QString &name)
{
    return defaultRowDisplayName(languages, Texts::PickLists::DefaultEntry, key, name);
}
