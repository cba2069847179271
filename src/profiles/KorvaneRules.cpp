/*
 * Assembles the table for the whole station configuration document from the section tables of this
 * file and the other rule files, and builds it once for the program's life. korvane() lists the
 * root's children in the order they are written, each section bound to a part of TKorvane under
 * its element name; document() hands out the one built copy.
 */
#include "profiles/KorvaneRules.h"

#include "profiles/RuleTableMacros.h"

using namespace KorvaneRules;
using namespace XmlRules;

namespace {

// The ScriptFile element: an enabled attribute, with the file name as the element's own text.
Rules<TScriptFile> scriptFile()
{
    using Object = TScriptFile;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(u"", PROPERTY(FileName), Text{}),
    };
}

Rules<TKorvane> korvane()
{
    using Object = TKorvane;
    // Element names need not match the parts: System feeds SystemEvents and FileManager feeds
    // Filemanager. Programs is a wrapper whose Program children become the program list.
    return {
        field(SAME_NAME(ClientName), Text{}),
        field(SAME_NAME(Active), Boolean{true}),
        section<Object>(u"ScriptFile", PART(ScriptFile), scriptFile()),
        section<Object>(u"Skin", PART(Skin), skin()),
        section<Object>(u"SearchEngine", PART(SearchEngine), searchEngine()),
        section<Object>(u"Proxy", PART(Proxy), proxy()),
        section<Object>(u"Favorites", PART(Favorites), favorites()),
        section<Object>(u"SurfArea", PART(SurfArea), surfArea()),
        section<Object>(u"DownloadManager", PART(DownloadManager), downloadManager()),
        section<Object>(u"Fullscreen", PART(Fullscreen), fullscreen()),
        section<Object>(u"Screensaver", PART(Screensaver), screensaver()),
        section<Object>(u"Netaccess", PART(Netaccess), netaccess()),
        section<Object>(u"Watchdog", PART(Watchdog), watchdog()),
        section<Object>(u"Networking", PART(Networking), networking()),
        section<Object>(u"Mail", PART(Mail), mail()),
        section<Object>(u"FileManager", PART(Filemanager), fileManager()),
        section<Object>(u"Logout", PART(Logout), logout()),
        section<Object>(u"System", PART(SystemEvents), systemEvents()),
        section<Object>(u"Screenmode", PART(Screenmode), screenmode()),
        section<Object>(u"Password", PART(Password), password()),
        section<Object>(u"Security", PART(Security), security()),
        items<Object>(u"Programs", u"Program", PART(Programs), program()),
        section<Object>(u"Printing", PART(Printing), printing()),
        section<Object>(u"Tallyra", PART(Tallyra), tallyra()),
    };
}

} // namespace

namespace KorvaneRules {

const Rules<TKorvane> &document()
{
    // A function-local static is built on the first call, once even with concurrent callers, and
    // every later call returns the same table.
    static const Rules<TKorvane> rules = korvane();
    return rules;
}

} // namespace KorvaneRules
