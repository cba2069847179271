#pragma once

#include "profiles/ProfileProperty.h"
#include "profiles/TDownloadManager.h"
#include "profiles/TFavorites.h"
#include "profiles/TFilemanager.h"
#include "profiles/TFullscreen.h"
#include "profiles/TLogout.h"
#include "profiles/TMail.h"
#include "profiles/TNetaccess.h"
#include "profiles/TNetworking.h"
#include "profiles/TPassword.h"
#include "profiles/TPrinting.h"
#include "profiles/TProgramItem.h"
#include "profiles/TProxy.h"
#include "profiles/TScreenmode.h"
#include "profiles/TScreensaver.h"
#include "profiles/TScriptFile.h"
#include "profiles/TSearchEngine.h"
#include "profiles/TSecurity.h"
#include "profiles/TSkin.h"
#include "profiles/TSurfArea.h"
#include "profiles/TSystemEvents.h"
#include "profiles/TTallyra.h"
#include "profiles/TWatchdog.h"

#include <QString>

// A station configuration as an object tree, one object per section of the configuration
// document. A new object is blank (every flag false, every number 0, every text and list empty);
// the values of a useful profile come from a document.
class TKorvane final
{
    PROFILE_PROPERTY(QString, ClientName)
    PROFILE_PROPERTY(bool, Active)
    PROFILE_PART(TScriptFile, ScriptFile)
    PROFILE_PART(TSkin, Skin)
    PROFILE_PART(TSearchEngine, SearchEngine)
    PROFILE_PART(TProxy, Proxy)
    PROFILE_PART(TFavorites, Favorites)
    PROFILE_PART(TSurfArea, SurfArea)
    PROFILE_PART(TDownloadManager, DownloadManager)
    PROFILE_PART(TFullscreen, Fullscreen)
    PROFILE_PART(TScreensaver, Screensaver)
    PROFILE_PART(TNetaccess, Netaccess)
    PROFILE_PART(TWatchdog, Watchdog)
    PROFILE_PART(TNetworking, Networking)
    PROFILE_PART(TMail, Mail)
    PROFILE_PART(TFilemanager, Filemanager)
    PROFILE_PART(TLogout, Logout)
    PROFILE_PART(TSystemEvents, SystemEvents)
    PROFILE_PART(TScreenmode, Screenmode)
    PROFILE_PART(TPassword, Password)
    PROFILE_PART(TSecurity, Security)
    PROFILE_PART(TProgramItems, Programs)
    PROFILE_PART(TPrinting, Printing)
    PROFILE_PART(TTallyra, Tallyra)

public:
    void Assign(const TKorvane &source) { *this = source; }
};
