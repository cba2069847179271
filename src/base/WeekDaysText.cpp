/*
 * Converts between a set of weekdays and its seven-character text, where position day stands for
 * the ordinal day.
 */
#include "base/WeekDaysText.h"

TWeekDays WeekDaysFromText(QStringView days)
{
    TWeekDays set;
    // Any other length gives an empty set rather than a partial reading.
    if (days.size() != EnumCount<TWeekDay>)
        return set;
    for (int day = 0; day < EnumCount<TWeekDay>; ++day) {
        if (days[day] == u'1')
            set.insert(static_cast<TWeekDay>(day));
    }
    return set;
}

QString WeekDaysToText(TWeekDays days)
{
    QString text;
    for (int day = 0; day < EnumCount<TWeekDay>; ++day)
        text += days.contains(static_cast<TWeekDay>(day)) ? u'1' : u'0';
    return text;
}
