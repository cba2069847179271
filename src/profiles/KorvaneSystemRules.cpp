/*
 * Builds the rule tables for the station's system sections, one function per section class. Each
 * table is a list of entries binding an element path to a property's getter and setter and a typed
 * value. The shutdown entry table stays local to this file and serves as the per-item table of the
 * system events' ShutdownList. The other tables are exposed in the KorvaneRules namespace.
 */
#include "profiles/KorvaneRules.h"

#include "profiles/RuleTableMacros.h"

using namespace XmlRules;

namespace {

Rules<TSystemActionItem> shutdownEntry()
{
    using Object = TSystemActionItem;
    // Each ShutdownEntry item is read through this table: an action given satNone, a Weekdays
    // value and a Time.
    return {
        field(SAME_NAME(Action), Enumeration{TSystemActionType::satNone}),
        field(SAME_NAME(Weekdays), Weekdays{}),
        field(SAME_NAME(Time), Time{}),
    };
}

} // namespace

namespace KorvaneRules {

Rules<TWatchdog> watchdog()
{
    using Object = TWatchdog;
    // The MemCheck paths bind one element name to three properties: the @enabled path feeds the
    // MemCheck flag, and the MaxMemUsage and MaxPageFile children feed two numbers.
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
    // The SMTPAuthorization paths put the authorization flag and the POP and login settings under
    // one element name. Signature nests CustomerSignature the same way, and its @enabled path and
    // its text feed two separate properties.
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
    // VisiblePaths is a list of lines named Url under a VisiblePaths element, kept in the owned
    // QStringList part.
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
    // PrintJobsAction and SystemAction are enumerations given patNone and satNone. The Text paths
    // pair an @enabled flag with a child in the same way as mail's signature.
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

Rules<TSystemEvents> systemEvents()
{
    using Object = TSystemEvents;
    // The ShutdownList items use shutdownEntry() as their table and are kept in the
    // SystemActionList part. ClearCacheMidnight needs an explicit path because the property spells
    // MidNight. RestartTime feeds a property with a different name, AutomaticRestartMinutes.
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
    // The element is Hotkey but the property is HotKey, hence the explicit path. The TShortCut
    // value 0 carries no key code and no Shift, Ctrl or Alt bit.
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

} // namespace KorvaneRules
