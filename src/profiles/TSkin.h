#pragma once

#include "ProfileProperty.h"
#include "TBrowserSkin.h"
#include "TDesktopSkin.h"
#include "TLogonPageSkin.h"
#include "TStartBarSkin.h"
#include "TTaskBarSkin.h"
#include "TTerminalPageSkin.h"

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
