/*
 * Builds the XML rule tables of the billing section: each field ties an element or attribute path
 * to a property and to the fallback used when its value does not convert, sections map a nested
 * part to a child element, and items map a list to repeated elements. The helpers below assemble
 * the nested tables, and tallyra() joins them.
 */
#include "profiles/KorvaneRules.h"

#include "profiles/RuleTableMacros.h"

using namespace XmlRules;

namespace {

Rules<TBasicPricingItem> basicPricing()
{
    using Object = TBasicPricingItem;
    return {
        field(u"HourlyRate", PROPERTY(HourRate), Money{}),
        field(SAME_NAME(RoundEvery), Integer<quint32>{60}),
    };
}

Rules<TBulkPricingItem> block()
{
    using Object = TBulkPricingItem;
    return {
        field(u"Time", PROPERTY(BlockTime), Integer{0}),
        field(u"Rate", PROPERTY(BlockRate), Money{}),
    };
}

// A pricing rule: the tariff's default rule, and the rule of each window.
Rules<TPricingItem> pricingRule()
{
    using Object = TPricingItem;
    return {
        field(u"Type", PROPERTY(PricingType), Enumeration{TPricingType::ptBasic}),
        section<Object>(u"BasicPricing", PART(BasicPricingItem), basicPricing()),
        items<Object>(u"BulkPricing", u"Block", PART(BulkPricingItems), block()),
    };
}

Rules<TDayPricingItem> daysBlock()
{
    using Object = TDayPricingItem;
    // The table is built once and kept, because the range constructor needs begin and end of one
    // and the same object; two calls of pricingRule() would give iterators into two different
    // temporaries.
    const Rules<TPricingItem> rule = pricingRule();
    // A day block is its start time, end time and weekdays followed by a complete pricing rule,
    // Type, BasicPricing and BulkPricing included.
    return concat(
        {
            field(SAME_NAME(StartTime), Time{}),
            field(SAME_NAME(EndTime), Time{}),
            field(u"Days", PROPERTY(WeekDays), Weekdays{}),
        },
        Rules<Object>(rule.begin(), rule.end()));
}

Rules<TSessionPricing> sessionPricing()
{
    using Object = TSessionPricing;
    return {
        field(u"@enabled", PROPERTY(Billable), Boolean{false}),
        field(SAME_NAME(MinPrice), Money{}),
        field(SAME_NAME(BasicFee), Money{}),
        section<Object>(u"", PART(DefaultPricing), pricingRule()),
        items<Object>(u"DayPricing", u"DaysBlock", PART(DayPricing), daysBlock()),
    };
}

Rules<TAppPricingItem> application(bool named)
{
    using Object = TAppPricingItem;
    Rules<Object> rules{field(u"@enabled", PROPERTY(Billable), Boolean{false})};
    // Only named entries carry a Filename element; the DefaultApplication entry has none.
    if (named)
        rules.push_back(field(u"Filename", PROPERTY(FileName), Text{}));
    rules.push_back(field(SAME_NAME(OncePrice), Money{}));
    return rules;
}

Rules<TAppPricing> applicationPricing()
{
    using Object = TAppPricing;
    return {
        field(u"@enabled", PROPERTY(Billable), Boolean{false}),
        field(SAME_NAME(NeedConfirmation), Boolean{false}),
        section<Object>(u"DefaultApplication", PART(DefaultItem), application(false)),
        items<Object>(u"", u"Application", PART(Items), application(true)),
    };
}

Rules<TDisplayFormat> displayFormat()
{
    using Object = TDisplayFormat;
    return {
        field(u"Currency/Symbol", PROPERTY(CurrSymbol), Text{}),
        field(u"Currency/IsoSymbol", PROPERTY(CurrIsoSymbol), Text{}),
        field(u"Currency/Placement", PROPERTY(CurrPlacement), Integer{3}),
        field(u"Currency/Digits", PROPERTY(CurrDigits), Integer{2}),
        field(u"TimeFormat", PROPERTY(TimeFomat), Integer{0}),
    };
}

} // namespace

namespace KorvaneRules {

Rules<TTallyra> tallyra()
{
    using Object = TTallyra;
    return {
        field(u"@enabled", PROPERTY(Enabled), Boolean{false}),
        field(SAME_NAME(Tax), Money{}),
        field(u"WarningSeconds@enabled", PROPERTY(WarningEnabled), Boolean{false}),
        field(SAME_NAME(WarningSeconds), Integer{60}),
        field(u"MailPrice@enabled", PROPERTY(MailPriceEnabled), Boolean{false}),
        field(SAME_NAME(MailPrice), Money{}),
        section<Object>(u"DisplayFormat", PART(DisplayFormat), displayFormat()),
        section<Object>(u"ApplicationPricing", PART(AppPricing), applicationPricing()),
        section<Object>(u"SessionPricing", PART(SessionPricing), sessionPricing()),
    };
}

} // namespace KorvaneRules
