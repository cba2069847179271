/*
 * Element tables for the security, program and printing sections: key blocking with its barred
 * shortcuts, the window manager's rules with their child windows, the programs' run-as accounts,
 * and printers with their page limits. printer() builds the default printer and the named printers
 * from the same field entries in two orders, and concat appends the shared limits to either.
 */
#include "profiles/KorvaneRules.h"

#include "profiles/RuleTableMacros.h"

using namespace XmlRules;

namespace {

Rules<THotKeyItem> hotKey()
{
    using Object = THotKeyItem;
    // Each NoHotKey element's text is its shortcut, read as an integer of type TShortCut.
    return {field(u"", PROPERTY(ShortCut), Integer<TShortCut>{0})};
}

Rules<TKeyBlocking> keyBlocking()
{
    using Object = TKeyBlocking;
    // The empty container path puts the NoHotKey elements directly in KeyBlocking, after the
    // single switches.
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
    // Itself instead of a part: the Childwindow list is the TChildWindowSecurityItems object the
    // table describes, beside its IdentType.
    return {
        field(u"ChildWindowsIdentType", PROPERTY(IdentType), Enumeration{TWindowChildWindowsIdentType::wciOne}),
        items<Object>(u"", u"Childwindow", Itself, childWindow()),
    };
}

Rules<TWindowSecurityItem> window()
{
    using Object = TWindowSecurityItem;
    // The empty path of the last section reads the child windows' entries from the Window element
    // itself, with no wrapper between. Action, FileName, Caption and ClassName feed properties
    // with other names.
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
    // Window elements sit directly in WindowManager and form the TWindowSecurityItems object
    // itself.
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(ShowBlockMsg), Boolean{false}),
        field(SAME_NAME(AllowDefault), Boolean{true}),
        items<Object>(u"", u"Window", Itself, window()),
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

// The default printer and the named printers share their values but not their order.
Rules<TPrinterItem> printer(bool named)
{
    using Object = TPrinterItem;
    // Built once and used in both orders below.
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
    // The default printer: the enabled attribute, NeedConfirmation, Billable and Monitoring, then
    // the five limits, nine entries in all.
    if (!named)
        return concat({canPrint, needConfirmation, billable, monitoring}, limits);
    // A named printer adds its Name after the attribute and moves NeedConfirmation behind
    // Monitoring, then takes the same five limits: ten entries.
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

} // namespace

namespace KorvaneRules {

Rules<TSecurity> security()
{
    using Object = TSecurity;
    // CDLock is spelled out because the property is CdLock; the other single values use element
    // names that match their properties.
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

Rules<TProgramItem> program()
{
    using Object = TProgramItem;
    // AdditionalExe elements sit directly in the Program element as lines of text, after FileName
    // and the RunAs section.
    return {
        field(SAME_NAME(FileName), Text{}),
        section<Object>(u"RunAs", PART(RunAs), runAs()),
        lines<Object>(u"", u"AdditionalExe", PART(AdditionalExeList)),
    };
}

Rules<TPrinting> printing()
{
    using Object = TPrinting;
    // Printing's own switches come first, then one DefaultPrinter section, a PrinterList wrapper
    // of Printer items, and the PageSetup section.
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

} // namespace KorvaneRules
