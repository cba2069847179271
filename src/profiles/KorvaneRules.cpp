#include "profiles/KorvaneRules.h"

#include "profiles/RuleTableMacros.h"

using namespace XmlRules;

namespace {

Rules<TScriptFile> scriptFile()
{
    using Object = TScriptFile;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(u"", PROPERTY(FileName), Text{}),
    };
}

Rules<TTaskBarSkin> taskBar()
{
    using Object = TTaskBarSkin;
    return {
        field(u"@visible", PROPERTY(Visible), Boolean{true}),
        field(SAME_NAME(ShowExternalWindows), Boolean{true}),
        field(SAME_NAME(ShowStartBar), Boolean{true}),
        field(SAME_NAME(ShowSoundBar), Boolean{true}),
        field(SAME_NAME(ShowSessionCostInfoBar), Boolean{true}),
        field(u"TaskBarNotificationArea@enabled", PROPERTY(NotificationAreaEnabled), Boolean{true}),
        field(u"TaskBarNotificationArea/Restricted", PROPERTY(NotificationAreaRestricted), Boolean{true}),
        field(SAME_NAME(ShowTimeBar), Boolean{true}),
        field(SAME_NAME(ShowLanguageBox), Boolean{true}),
    };
}

// The shell buttons that the start bar and the desktop both offer.
template<typename Object>
Rules<Object> shellButtons()
{
    return {
        field(SAME_NAME(ShowOrderButton), Boolean{true}),
        field(SAME_NAME(ShowMailButton), Boolean{true}),
        field(u"ShowSessionInfoButton", PROPERTY(ShowSessioninfoButton), Boolean{true}),
        field(u"ShowTransInfoButton", PROPERTY(ShowTransinfoButton), Boolean{true}),
        field(u"ShowFileManagerButton", PROPERTY(ShowFilemanagerButton), Boolean{true}),
        field(SAME_NAME(ShowLogoutButton), Boolean{true}),
        field(SAME_NAME(ShowShutdownButton), Boolean{true}),
        field(SAME_NAME(ShowRestartButton), Boolean{true}),
    };
}

Rules<TStartBarSkin> startBar()
{
    using Object = TStartBarSkin;
    return concat({field(SAME_NAME(ShowIEBrowser), Boolean{true})}, shellButtons<Object>());
}

Rules<TDesktopSkin> desktop()
{
    using Object = TDesktopSkin;
    Rules<Object> rules{
        field(u"@visible", PROPERTY(Visible), Boolean{true}),
        field(SAME_NAME(IconWidth), Integer{32}),
        field(SAME_NAME(ShowSessionCostInfoBar), Boolean{true}),
        field(SAME_NAME(MoveIcons), Boolean{true}),
        field(SAME_NAME(TextColor), Integer<TColor>{0}),
        field(SAME_NAME(TextOverColor), Integer<TColor>{0}),
        field(SAME_NAME(TextOverBGColor), Integer<TColor>{16777215}),
        field(SAME_NAME(FontFamily), Text{}),
        field(SAME_NAME(FontSize), Integer{8}),
        field(SAME_NAME(DesktopCopyright), Text{}),
        field(SAME_NAME(ShowIEBrowser), Boolean{true}),
        field(SAME_NAME(DesktopBG), Text{}),
    };
    return concat(concat(std::move(rules), shellButtons<Object>()), {field(SAME_NAME(ShowLanguageBox), Boolean{true})});
}

Rules<TLogonPageSkin> logonPage()
{
    using Object = TLogonPageSkin;
    return {
        field(u"@visible", PROPERTY(Visible), Boolean{false}),
        field(u"CustomerTitle@enabled", PROPERTY(CustomerTitleEnabled), Boolean{false}),
        field(SAME_NAME(CustomerTitle), Text{}),
        field(SAME_NAME(CompanyLogo), Text{}),
        field(SAME_NAME(ShowPrices), Boolean{false}),
        field(u"ShowTermsOfUse", PROPERTY(showTermsOfUse), Boolean{false}),
        field(SAME_NAME(ShowLanguageBox), Boolean{false}),
        field(SAME_NAME(ShowPostPaidLogBar), Boolean{false}),
        field(SAME_NAME(ShowPrePaidLogBar), Boolean{false}),
        field(SAME_NAME(ShowUserLogBar), Boolean{false}),
        field(SAME_NAME(ShowCodeLogBar), Boolean{false}),
        field(SAME_NAME(ShowGuestLogBar), Boolean{false}),
        field(SAME_NAME(ShowTitleBar), Boolean{false}),
        field(SAME_NAME(AllowCreateNewUser), Boolean{false}),
        field(SAME_NAME(AllowAddCredit), Boolean{false}),
        field(SAME_NAME(AllowUserFlat), Boolean{false}),
        field(SAME_NAME(AllowCodeFlat), Boolean{false}),
    };
}

Rules<TTerminalPageSkin> terminalPage()
{
    using Object = TTerminalPageSkin;
    return {
        field(u"@visible", PROPERTY(Visible), Boolean{false}),
        field(SAME_NAME(Mode), Integer{0}),
        field(SAME_NAME(ShowWindowsTaskBar), Boolean{false}),
        field(SAME_NAME(ShowWindowsStartButton), Boolean{false}),
        field(SAME_NAME(ShowSessionCostInfo), Boolean{false}),
        field(SAME_NAME(ShowOrderButton), Boolean{false}),
        field(SAME_NAME(ShowMailButton), Boolean{false}),
        field(SAME_NAME(ShowSessionInfoButton), Boolean{false}),
        field(SAME_NAME(ShowTransInfoButton), Boolean{false}),
        field(SAME_NAME(ShowLogoutButton), Boolean{false}),
        field(SAME_NAME(ShowMessageButton), Boolean{false}),
        field(SAME_NAME(ShowShutdownButton), Boolean{false}),
        field(SAME_NAME(ShowRestartButton), Boolean{false}),
        field(SAME_NAME(ShowLanguageBox), Boolean{false}),
        field(SAME_NAME(ShowAddCreditButton), Boolean{false}),
        field(SAME_NAME(ShowEditUserDataButton), Boolean{false}),
    };
}

Rules<TBrowserSkin> browser()
{
    using Object = TBrowserSkin;
    return {
        field(SAME_NAME(ShowStartPage), Boolean{false}),
        field(SAME_NAME(ShowAddressBar), Boolean{false}),
        field(SAME_NAME(ShowButtonBar), Boolean{false}),
        field(SAME_NAME(ShowSearchBox), Boolean{false}),
        field(SAME_NAME(ShowLanguageBox), Boolean{false}),
        field(SAME_NAME(ShowAddressBox), Boolean{false}),
        field(SAME_NAME(ShowForwardButton), Boolean{false}),
        field(SAME_NAME(ShowBackButton), Boolean{false}),
        field(SAME_NAME(ShowStopButton), Boolean{false}),
        field(SAME_NAME(ShowRefreshButton), Boolean{false}),
        field(SAME_NAME(ShowHomeButton), Boolean{false}),
        field(SAME_NAME(ShowSearchButton), Boolean{false}),
        field(SAME_NAME(ShowFilemangerButton), Boolean{false}),
        field(SAME_NAME(ShowLogoutButton), Boolean{false}),
        field(SAME_NAME(ShowPrintButton), Boolean{false}),
        field(SAME_NAME(ShowMailButton), Boolean{false}),
        field(SAME_NAME(ShowFavButton), Boolean{false}),
        field(SAME_NAME(ShowAddFavButton), Boolean{false}),
        field(SAME_NAME(NewWindowMaximized), Boolean{false}),
        field(SAME_NAME(Startpage), Text{}),
        field(SAME_NAME(NewWindowStartpage), Text{}),
        field(SAME_NAME(MaxBrowserWindows), Integer{5}),
    };
}

Rules<TSkin> skin()
{
    using Object = TSkin;
    return {
        field(SAME_NAME(Name), Text{}),
        field(SAME_NAME(DefaultLanguage), Text{}),
        lines<Object>(u"", u"Language", PART(LanguageList)),
        section<Object>(u"TaskBar", PART(TaskBarSkin), taskBar()),
        section<Object>(u"StartBar", PART(StartBarSkin), startBar()),
        section<Object>(u"Desktop", PART(DesktopSkin), desktop()),
        section<Object>(u"LogonPage", PART(LogonPageSkin), logonPage()),
        section<Object>(u"TerminalPage", PART(TerminalPageSkin), terminalPage()),
        section<Object>(u"Browser", PART(BrowserSkin), browser()),
    };
}

Rules<TSearchEngine> searchEngine()
{
    using Object = TSearchEngine;
    // The getter falls back to the built-in address, so a blank address is never written.
    return {field(u"", PROPERTY(Url), Text{})};
}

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

Rules<TSurfUrlItem> surfUrl()
{
    using Object = TSurfUrlItem;
    return {
        field(u"@allowed", PROPERTY(Allowed), Boolean{true}),
        field(u"", PROPERTY(RegExprUrl), Text{}),
    };
}

Rules<TSurfArea> surfArea()
{
    using Object = TSurfArea;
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

Rules<TWatchdog> watchdog()
{
    using Object = TWatchdog;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(StartMonitoring), Boolean{false}),
        field(SAME_NAME(WatchdogTime), Integer{20}),
        field(SAME_NAME(DeactivatedTimeout), Integer{40}),
        field(u"MemCheck@enabled", PROPERTY(MemCheck), Boolean{false}),
        field(u"MemCheck/MaxMemUsage", PROPERTY(MaxMemUsage), Integer{446}),
        field(u"MemCheck/MaxPageFile", PROPERTY(MaxPageFile), Integer{90}),
    };
}

Rules<TNetworking> networking()
{
    using Object = TNetworking;
    return {
        field(SAME_NAME(Mode), Integer{90}),
        field(SAME_NAME(Connection), Text{}),
        field(SAME_NAME(User), Text{}),
        field(SAME_NAME(Pass), Text{}),
        field(SAME_NAME(CheckIntranet), Boolean{false}),
        field(SAME_NAME(ConnectOnDemand), Boolean{false}),
        field(SAME_NAME(IdleTime), Integer{20}),
        field(SAME_NAME(DisableNetLogon), Boolean{false}),
    };
}

Rules<TMail> mail()
{
    using Object = TMail;
    return {
        field(SAME_NAME(SMTPServer), Text{}),
        field(SAME_NAME(SMTPPort), Integer{25}),
        field(SAME_NAME(AccountOwner), Text{}),
        field(SAME_NAME(DisplayName), Text{}),
        field(u"SMTPAuthorization@enabled", PROPERTY(SMTPAuthorization), Boolean{false}),
        field(u"SMTPAuthorization/POPforSMTP", PROPERTY(POPforSMTP), Boolean{false}),
        field(u"SMTPAuthorization/POPServer", PROPERTY(POPServer), Text{}),
        field(u"SMTPAuthorization/POPPort", PROPERTY(POPPort), Integer{110}),
        field(u"SMTPAuthorization/UserName", PROPERTY(UserName), Text{}),
        field(u"SMTPAuthorization/PassWord", PROPERTY(PassWord), Text{}),
        field(u"Signature@enabled", PROPERTY(SignatureEnabled), Boolean{false}),
        field(u"Signature/CustomerSignature@enabled", PROPERTY(CustomerSignatureEnabled), Boolean{false}),
        field(u"Signature/CustomerSignature", PROPERTY(CustomerSignatureCaption), Text{}),
    };
}

Rules<TFilemanager> fileManager()
{
    using Object = TFilemanager;
    return {
        field(SAME_NAME(AllowExecuteFiles), Boolean{false}),
        field(SAME_NAME(AllowBurn), Boolean{true}),
        field(SAME_NAME(ShowCopyrightNotice), Boolean{true}),
        lines<Object>(u"VisiblePaths", u"Url", PART(VisiblePaths)),
    };
}

Rules<TLogout> logout()
{
    using Object = TLogout;
    return {
        field(SAME_NAME(ClearCache), Boolean{false}),
        field(SAME_NAME(ClearCookies), Boolean{false}),
        field(SAME_NAME(ClearHistory), Boolean{false}),
        field(SAME_NAME(ClearTypedUrls), Boolean{false}),
        field(SAME_NAME(CloseWindows), Boolean{false}),
        field(SAME_NAME(PrintJobsAction), Enumeration{TPrintJobsActionType::patNone}),
        field(SAME_NAME(SystemAction), Enumeration{TSystemActionType::satNone}),
        field(u"Text@enabled", PROPERTY(TextEnabled), Boolean{false}),
        field(u"Text/CustomerText@enabled", PROPERTY(CustomerTextEnabled), Boolean{false}),
        field(u"Text/CustomerText", PROPERTY(CustomerText), Text{}),
    };
}

Rules<TSystemActionItem> shutdownEntry()
{
    using Object = TSystemActionItem;
    return {
        field(SAME_NAME(Action), Enumeration{TSystemActionType::satNone}),
        field(SAME_NAME(Weekdays), Weekdays{}),
        field(SAME_NAME(Time), Time{}),
    };
}

Rules<TSystemEvents> systemEvents()
{
    using Object = TSystemEvents;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(u"Shutdown@enabled", PROPERTY(ShutdownEnabled), Boolean{false}),
        field(u"Shutdown@time", PROPERTY(ShutdownTime), Time{}),
        field(u"Reboot@enabled", PROPERTY(RebootEnabled), Boolean{false}),
        field(u"Reboot@time", PROPERTY(RebootTime), Time{}),
        items<Object>(u"ShutdownList", u"ShutdownEntry", PART(SystemActionList), shutdownEntry()),
        field(SAME_NAME(ClearCacheShutdown), Boolean{false}),
        field(u"ClearCacheMidnight", PROPERTY(ClearCacheMidNight), Boolean{false}),
        field(u"AutomaticRestart@enabled", PROPERTY(AutomaticRestart), Boolean{false}),
        field(u"AutomaticRestart/RestartTime", PROPERTY(AutomaticRestartMinutes), Integer{300}),
    };
}

Rules<TScreenmode> screenmode()
{
    using Object = TScreenmode;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(Xres), Integer{800}),
        field(SAME_NAME(Yres), Integer{600}),
        field(SAME_NAME(Bitdepth), Integer{16}),
        field(SAME_NAME(Frequency), Integer{56}),
        field(SAME_NAME(Autoset), Boolean{false}),
    };
}

Rules<TPassword> password()
{
    using Object = TPassword;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(u"Hotkey", PROPERTY(HotKey), Integer<TShortCut>{0}),
        field(SAME_NAME(Password), Text{}),
        field(SAME_NAME(Quit), Boolean{false}),
        field(SAME_NAME(Shutdown), Boolean{false}),
        field(SAME_NAME(Reboot), Boolean{false}),
        field(SAME_NAME(Logout), Boolean{false}),
        field(SAME_NAME(TallyraAdmin), Boolean{false}),
    };
}

Rules<THotKeyItem> hotKey()
{
    using Object = THotKeyItem;
    return {field(u"", PROPERTY(ShortCut), Integer<TShortCut>{0})};
}

Rules<TKeyBlocking> keyBlocking()
{
    using Object = TKeyBlocking;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(NoWinkeys), Boolean{false}),
        field(SAME_NAME(NoAltTab), Boolean{false}),
        field(SAME_NAME(NoAltEsc), Boolean{false}),
        field(SAME_NAME(NoCtrlEsc), Boolean{false}),
        field(SAME_NAME(NoCtrlShiftEsc), Boolean{false}),
        field(SAME_NAME(NoShiftF10), Boolean{false}),
        field(SAME_NAME(NoAltF4), Boolean{false}),
        field(SAME_NAME(NoCtrlAltF12), Boolean{false}),
        field(SAME_NAME(NoCtrlAltDel), Boolean{false}),
        items<Object>(u"", u"NoHotKey", PART(NoHotKeys), hotKey()),
    };
}

Rules<TChildWindowSecurityItem> childWindow()
{
    using Object = TChildWindowSecurityItem;
    return {
        field(SAME_NAME(ControlId), Integer{-1}),
        field(u"Caption", PROPERTY(RegExprCaption), Text{}),
        field(u"ClassName", PROPERTY(RegExprClassName), Text{}),
    };
}

Rules<TChildWindowSecurityItems> childWindows()
{
    using Object = TChildWindowSecurityItems;
    return {
        field(u"ChildWindowsIdentType", PROPERTY(IdentType), Enumeration{TWindowChildWindowsIdentType::wciOne}),
        items<Object>(u"", u"Childwindow", Itself, childWindow()),
    };
}

Rules<TWindowSecurityItem> window()
{
    using Object = TWindowSecurityItem;
    return {
        field(SAME_NAME(Language), Text{}),
        field(u"Action", PROPERTY(ShowingAction), Enumeration{TWindoShowingAction::waAllow}),
        field(SAME_NAME(CloseOnScreensaver), Boolean{false}),
        field(SAME_NAME(KillProcessOnClose), Boolean{false}),
        field(SAME_NAME(SecureShowing), Boolean{false}),
        field(u"FileName", PROPERTY(RegExprFileName), Text{}),
        field(u"Caption", PROPERTY(RegExprCaption), Text{}),
        field(u"ClassName", PROPERTY(RegExprClassName), Text{}),
        field(SAME_NAME(CloseType), Enumeration{TWindowCloseType::wctWmClose}),
        field(SAME_NAME(WmCommandCloseId), Integer{-1}),
        section<Object>(u"", PART(ChildItems), childWindows()),
    };
}

Rules<TWindowSecurityItems> windowManager()
{
    using Object = TWindowSecurityItems;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(ShowBlockMsg), Boolean{false}),
        field(SAME_NAME(AllowDefault), Boolean{true}),
        items<Object>(u"", u"Window", Itself, window()),
    };
}

Rules<TSecurity> security()
{
    using Object = TSecurity;
    return {
        field(u"CDLock", PROPERTY(CdLock), Boolean{false}),
        field(SAME_NAME(BlockRemovableStorage), Boolean{false}),
        field(SAME_NAME(NoShowDrives), Integer{0}),
        field(SAME_NAME(DisabledDrives), Integer{0}),
        field(SAME_NAME(WinSecurityIds), Text{}),
        field(SAME_NAME(WinSecurityByAccountType), Integer{0}),
        section<Object>(u"KeyBlocking", PART(KeyBlocking), keyBlocking()),
        section<Object>(u"WindowManager", PART(WindowSecurityItems), windowManager()),
    };
}

Rules<TProgramRunAsItem> runAs()
{
    using Object = TProgramRunAsItem;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(u"UserName", PROPERTY(Username), Text{}),
        field(SAME_NAME(Password), Text{}),
        field(u"DomainName", PROPERTY(Domainname), Text{}),
    };
}

Rules<TProgramItem> program()
{
    using Object = TProgramItem;
    return {
        field(SAME_NAME(FileName), Text{}),
        section<Object>(u"RunAs", PART(RunAs), runAs()),
        lines<Object>(u"", u"AdditionalExe", PART(AdditionalExeList)),
    };
}

// The default printer and the named printers share their values but not their order.
Rules<TPrinterItem> printer(bool named)
{
    using Object = TPrinterItem;
    const auto canPrint = field(u"@enabled", PROPERTY(CanPrint), Boolean{false});
    const auto needConfirmation = field(SAME_NAME(NeedConfirmation), Boolean{false});
    const auto billable = field(SAME_NAME(Billable), Boolean{false});
    const auto monitoring = field(SAME_NAME(Monitoring), Boolean{false});
    const Rules<Object> limits{
        field(SAME_NAME(PagePrice), Money{}),
        field(SAME_NAME(LimitJobs), Boolean{false}),
        // 4 rather than the default document's 10 and 50.
        field(SAME_NAME(MaxJobs), Integer{4}),
        field(SAME_NAME(LimitPages), Boolean{false}),
        field(SAME_NAME(MaxPages), Integer{4}),
    };
    if (!named)
        return concat({canPrint, needConfirmation, billable, monitoring}, limits);
    return concat({canPrint, field(u"Name", PROPERTY(PrinterName), Text{}), billable, monitoring, needConfirmation}, limits);
}

Rules<TPageSetup> pageSetup()
{
    using Object = TPageSetup;
    return {
        field(SAME_NAME(Header), Text{}),
        field(SAME_NAME(Footer), Text{}),
        field(SAME_NAME(MarginTop), Integer{4}),
        field(SAME_NAME(MarginBottom), Integer{4}),
        field(SAME_NAME(MarginLeft), Integer{4}),
        field(SAME_NAME(MarginRight), Integer{4}),
    };
}

Rules<TPrinting> printing()
{
    using Object = TPrinting;
    return {
        field(u"@enabled", PROPERTY(CanPrint), Boolean{false}),
        field(SAME_NAME(Billable), Boolean{false}),
        field(SAME_NAME(Monitoring), Boolean{false}),
        field(SAME_NAME(NeedConfirmation), Boolean{false}),
        section<Object>(u"DefaultPrinter", PART(DefaultPrinterItem), printer(false)),
        items<Object>(u"PrinterList", u"Printer", PART(PrinterItems), printer(true)),
        section<Object>(u"PageSetup", PART(PageSetup), pageSetup()),
    };
}

Rules<TKorvane> korvane()
{
    using Object = TKorvane;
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
        section<Object>(u"Tallyra", PART(Tallyra), KorvaneRules::tallyra()),
    };
}

} // namespace

namespace KorvaneRules {

const Rules<TKorvane> &document()
{
    static const Rules<TKorvane> rules = korvane();
    return rules;
}

} // namespace KorvaneRules
