/*
 * Groups the shell's look: the skin name, the default language with the language list, and one
 * part per shell piece from task bar to browser. Assign replaces the whole tree in one copy
 * assignment, nested parts included.
 */
#pragma once

#include "profiles/ProfileProperty.h"
#include "profiles/TBrowserSkin.h"
#include "profiles/TDesktopSkin.h"
#include "profiles/TLogonPageSkin.h"
#include "profiles/TStartBarSkin.h"
#include "profiles/TTaskBarSkin.h"
#include "profiles/TTerminalPageSkin.h"

#include <QString>
#include <QStringList>

// The look of the station: its skin, languages and the parts of its shell.
class TSkin final
{
    PROFILE_PROPERTY(QString, Name)
    PROFILE_PROPERTY(QString, DefaultLanguage)
    PROFILE_PART(QStringList, LanguageList)
    PROFILE_PART(TTaskBarSkin, TaskBarSkin)
    PROFILE_PART(TStartBarSkin, StartBarSkin)
    PROFILE_PART(TDesktopSkin, DesktopSkin)
    PROFILE_PART(TLogonPageSkin, LogonPageSkin)
    PROFILE_PART(TTerminalPageSkin, TerminalPageSkin)
    PROFILE_PART(TBrowserSkin, BrowserSkin)

public:
    void Assign(const TSkin &source) { *this = source; }
};
