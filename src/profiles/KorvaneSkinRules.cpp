/*
 * Builds the rule tables that bind the skin section of a station configuration document to TSkin
 * and its six parts. Each table is a list of entries that pair an element path with a property's
 * getter and setter and a typed value. skin() gathers the part tables as sections of the TSkin
 * table and reaches each owned part through PART. The start bar and the desktop share one list of
 * shell buttons, appended with concat, so a button added there reaches both classes.
 */
#include "profiles/KorvaneRules.h"

#include "profiles/RuleTableMacros.h"

using namespace XmlRules;

namespace {

Rules<TTaskBarSkin> taskBar()
{
    using Object = TTaskBarSkin;
    // Every task bar flag is given true. The two TaskBarNotificationArea paths share one element
    // name: the @enabled path and the /Restricted path feed two separate properties.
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
    // Three element names differ from their property names only in letter case (SessionInfo
    // against Sessioninfo, TransInfo, FileManager). These entries therefore spell out the path,
    // because SAME_NAME takes the element name from the property. Every Object used here must
    // declare all eight properties, or the template fails to compile.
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
    // The start bar's own ShowIEBrowser entry comes first, and the shared buttons follow it.
    return concat({field(SAME_NAME(ShowIEBrowser), Boolean{true})}, shellButtons<Object>());
}

Rules<TDesktopSkin> desktop()
{
    using Object = TDesktopSkin;
    // TextColor and TextOverColor are given 0 and TextOverBGColor 16777215, which are black and
    // white in the 0xBBGGRR encoding of TColor.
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
    // The entries come out in the order TDesktopSkin declares its properties: the desktop's own
    // settings, then the shared shell buttons, then ShowLanguageBox.
    return concat(concat(std::move(rules), shellButtons<Object>()), {field(SAME_NAME(ShowLanguageBox), Boolean{true})});
}

Rules<TLogonPageSkin> logonPage()
{
    using Object = TLogonPageSkin;
    // Every logon page flag is given false, unlike the task bar, start bar and desktop.
    // ShowTermsOfUse needs an explicit path because the property is spelled showTermsOfUse, with a
    // lower-case s.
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
    // The terminal page lists its buttons itself instead of using shellButtons. Its class spells
    // ShowSessionInfoButton and ShowTransInfoButton in the element's own case, has no file manager
    // button, and adds message, add-credit and edit-user buttons.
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
    // MaxBrowserWindows, given 5, is the only number in this table. The two start pages take an
    // empty Text{}.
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

} // namespace

namespace KorvaneRules {

Rules<TSkin> skin()
{
    using Object = TSkin;
    // The Language lines pass an empty container name, where the file manager's VisiblePaths
    // passes one, and they are kept in the LanguageList part. Each section binds an element name
    // to a TSkin part and to the table built above.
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

} // namespace KorvaneRules
