#pragma once

#include "profiles/TKorvane.h"
#include "profiles/XmlRules.h"

// The element tables of the station configuration document.
namespace KorvaneRules {

// Everything below the root element, in the writer's order.
const XmlRules::Rules<TKorvane> &document();
// The billing section; it holds the tariff's layout.
XmlRules::Rules<TTallyra> tallyra();

// The other sections, in files of their own so that they compile in parallel.
XmlRules::Rules<TSkin> skin();
XmlRules::Rules<TSearchEngine> searchEngine();
XmlRules::Rules<TProxy> proxy();
XmlRules::Rules<TFavorites> favorites();
XmlRules::Rules<TSurfArea> surfArea();
XmlRules::Rules<TDownloadManager> downloadManager();
XmlRules::Rules<TFullscreen> fullscreen();
XmlRules::Rules<TScreensaver> screensaver();
XmlRules::Rules<TNetaccess> netaccess();
XmlRules::Rules<TWatchdog> watchdog();
XmlRules::Rules<TNetworking> networking();
XmlRules::Rules<TMail> mail();
XmlRules::Rules<TFilemanager> fileManager();
XmlRules::Rules<TLogout> logout();
XmlRules::Rules<TSystemEvents> systemEvents();
XmlRules::Rules<TScreenmode> screenmode();
XmlRules::Rules<TPassword> password();
XmlRules::Rules<TSecurity> security();
XmlRules::Rules<TProgramItem> program();
XmlRules::Rules<TPrinting> printing();

} // namespace KorvaneRules
