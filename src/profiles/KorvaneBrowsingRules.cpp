/*
 * Element tables for the browsing sections of the station configuration. Each function returns the
 * entries that map element paths of one section onto its object's properties, in the order they
 * are written. A field entry names a path, a property and its kind, with a value in braces.
 * Section entries nest another table, items entries hold a list of objects each read by its own
 * table, and lines entries hold a list of plain text values.
 */
#include "profiles/KorvaneRules.h"

#include "profiles/RuleTableMacros.h"

using namespace XmlRules;

namespace {

// Each Url element of the surf area: its allowed attribute and, through the empty path, the
// element's own text as the address expression.
Rules<TSurfUrlItem> surfUrl()
{
    using Object = TSurfUrlItem;
    return {
        field(u"@allowed", PROPERTY(Allowed), Boolean{true}),
        field(u"", PROPERTY(RegExprUrl), Text{}),
    };
}

} // namespace

namespace KorvaneRules {

// The address is the section element's own text.
Rules<TSearchEngine> searchEngine()
{
    using Object = TSearchEngine;
    // The getter falls back to the built-in address, so a blank address is never written.
    return {field(u"", PROPERTY(Url), Text{})};
}

// A path starting with @ names an attribute of the section's own element rather than a child
// element.
Rules<TProxy> proxy()
{
    using Object = TProxy;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(Address), Text{}),
        field(SAME_NAME(Port), Integer{80}),
        field(SAME_NAME(AutoLoad), Boolean{false}),
        field(SAME_NAME(Username), Text{}),
        field(SAME_NAME(Password), Text{}),
    };
}

Rules<TFavorites> favorites()
{
    using Object = TFavorites;
    return {
        field(SAME_NAME(SaveFavorites), Boolean{true}),
        field(SAME_NAME(Filename), Text{}),
    };
}

Rules<TSurfArea> surfArea()
{
    using Object = TSurfArea;
    // Two lists hold Url elements. Those directly in the section are items, each with an allowed
    // attribute, while those inside ZeroZone are plain lines; the container path keeps them apart.
    // ZeroZone@enabled is an attribute of that child element, not of the section.
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(u"Mode", PROPERTY(AllowedDefault), FlagAsInteger{}),
        field(SAME_NAME(FrameCheck), Boolean{true}),
        items<Object>(u"", u"Url", PART(SurfUrlItems), surfUrl()),
        field(u"ZeroZone@enabled", PROPERTY(ZeroZoneEnabled), Boolean{false}),
        lines<Object>(u"ZeroZone", u"Url", PART(ZeroUrls)),
    };
}

Rules<TDownloadManager> downloadManager()
{
    using Object = TDownloadManager;
    // Slash paths reach nested elements. DeleteDownloads carries an enabled attribute and holds
    // DeleteAtLogout, DeleteOldFiles with its own attribute and MaxDownloadAge, and
    // DeleteDirectories with its Dir lines; each enable flag comes before the values under it.
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(DownloadFolder), Text{}),
        field(u"DeleteDownloads@enabled", PROPERTY(DeleteDownloads), Boolean{false}),
        field(u"DeleteDownloads/DeleteAtLogout", PROPERTY(DeleteAtLogout), Boolean{false}),
        field(u"DeleteDownloads/DeleteOldFiles@enabled", PROPERTY(DeleteOldFiles), Boolean{false}),
        field(u"DeleteDownloads/DeleteOldFiles/MaxDownloadAge", PROPERTY(MaxDownloadAge), Integer{10}),
        field(u"DeleteDownloads/DeleteDirectories@enabled", PROPERTY(DeleteDirectories), Boolean{false}),
        lines<Object>(u"DeleteDownloads/DeleteDirectories", u"Dir", PART(DeleteDirs)),
        field(u"LimitDownloadSize@enabled", PROPERTY(LimitDownloadSize), Boolean{false}),
        field(u"LimitDownloadSize/MaxDownloadSize", PROPERTY(MaxDownloadSize), Integer{10000}),
        field(u"DownloadAllowedUrls@enabled", PROPERTY(DownloadAllowedUrls), Boolean{false}),
        lines<Object>(u"DownloadAllowedUrls", u"Url", PART(DownloadUrls)),
    };
}

Rules<TFullscreen> fullscreen()
{
    using Object = TFullscreen;
    // BrowserbarUrls is a wrapper element whose Url children form the list.
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(Mode), Integer{0}),
        field(SAME_NAME(HideScrollbar), Boolean{false}),
        field(SAME_NAME(HideTaskbar), Boolean{false}),
        lines<Object>(u"BrowserbarUrls", u"Url", PART(BrowserbarUrls)),
    };
}

Rules<TScreensaver> screensaver()
{
    using Object = TScreensaver;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(IdleTime), Integer{30}),
        field(SAME_NAME(Interval), Integer{40}),
        field(SAME_NAME(Random), Boolean{false}),
        field(SAME_NAME(Fullscreen), Boolean{false}),
        field(SAME_NAME(ReturnHomepage), Boolean{false}),
        field(SAME_NAME(HideMouse), Boolean{false}),
        field(SAME_NAME(SystemScreensaver), Boolean{false}),
        field(SAME_NAME(ClearCache), Boolean{false}),
        field(SAME_NAME(ClearCookies), Boolean{false}),
        field(SAME_NAME(ClearHistory), Boolean{false}),
        field(SAME_NAME(ClearTypedUrls), Boolean{false}),
        field(SAME_NAME(CloseWindows), Boolean{false}),
        field(SAME_NAME(CheckDirectInput), Boolean{false}),
        lines<Object>(u"NavigateUrls", u"Url", PART(NavigateUrls)),
    };
}

Rules<TNetaccess> netaccess()
{
    using Object = TNetaccess;
    return {
        field(SAME_NAME(ExecuteScripts), Boolean{false}),
        field(SAME_NAME(ExecuteApplets), Boolean{false}),
        field(SAME_NAME(ExecuteActivex), Boolean{false}),
        field(SAME_NAME(DownloadImages), Boolean{false}),
        field(SAME_NAME(DownloadVideos), Boolean{false}),
        field(SAME_NAME(DownloadBGSounds), Boolean{false}),
        field(SAME_NAME(DownloadActivex), Boolean{false}),
        field(SAME_NAME(NoScriptErrors), Boolean{false}),
        field(SAME_NAME(DisableAccessibility), Boolean{false}),
        field(SAME_NAME(NoHttpUploads), Boolean{false}),
        field(SAME_NAME(EnableActivexBlocklist), Boolean{false}),
        field(SAME_NAME(PopupBlocking), Boolean{false}),
        lines<Object>(u"ScriptUrls", u"Url", PART(ScriptUrls)),
    };
}

} // namespace KorvaneRules
