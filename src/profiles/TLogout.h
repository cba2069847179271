/*
 * Holds the end-of-session settings as flat profile properties, two of them enum actions for print
 * jobs and for the system; Assign replaces every value at once through the class's copy
 * assignment.
 */
#pragma once

#include "base/Enums.h"
#include "profiles/ProfileProperty.h"

#include <QString>

// What the station clears and does when a session ends.
class TLogout final
{
    PROFILE_PROPERTY(bool, ClearCookies)
    PROFILE_PROPERTY(bool, ClearCache)
    PROFILE_PROPERTY(bool, ClearHistory)
    PROFILE_PROPERTY(bool, ClearTypedUrls)
    PROFILE_PROPERTY(bool, CloseWindows)
    PROFILE_PROPERTY(TPrintJobsActionType, PrintJobsAction)
    PROFILE_PROPERTY(TSystemActionType, SystemAction)
    PROFILE_PROPERTY(bool, TextEnabled)
    PROFILE_PROPERTY(bool, CustomerTextEnabled)
    PROFILE_PROPERTY(QString, CustomerText)

public:
    void Assign(const TLogout &source) { *this = source; }
};
