/*
 * Holds the browser permissions as flags plus one list part, ScriptUrls.
 */
#pragma once

#include "profiles/ProfileProperty.h"

#include <QStringList>

// What the station's browser may run and download.
class TNetaccess final
{
    PROFILE_PROPERTY(bool, ExecuteScripts)
    PROFILE_PROPERTY(bool, ExecuteApplets)
    PROFILE_PROPERTY(bool, ExecuteActivex)
    PROFILE_PROPERTY(bool, DownloadImages)
    PROFILE_PROPERTY(bool, DownloadVideos)
    PROFILE_PROPERTY(bool, DownloadBGSounds)
    PROFILE_PROPERTY(bool, DownloadActivex)
    PROFILE_PROPERTY(bool, NoScriptErrors)
    PROFILE_PROPERTY(bool, DisableAccessibility)
    PROFILE_PROPERTY(bool, NoHttpUploads)
    PROFILE_PROPERTY(bool, EnableActivexBlocklist)
    PROFILE_PROPERTY(bool, PopupBlocking)
    PROFILE_PART(QStringList, ScriptUrls)

public:
    // Copy assignment replaces ScriptUrls with the source's list as a whole, so nothing of the old
    // list is merged in.
    void Assign(const TNetaccess &source) { *this = source; }
};
