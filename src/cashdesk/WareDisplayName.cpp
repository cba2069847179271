/*
 * Names a sold line for display. Products get their quantity, the other known ware types a prefix
 * text in the current language, and any other line its bare name.
 */
#include "cashdesk/WareDisplayName.h"

#include "texts/Languages.h"
#include "texts/Texts.h"

#include <optional>

namespace {

// The text a ware type's lines are named after; none for the wares shown by their name alone.
std::optional<TextId> PrefixOf(TWareType wareType)
{
    using namespace Texts::CashDesk;
    switch (wareType) {
    case TWareType::wtCode: return CodeWarePrefix;
    case TWareType::wtPrint: return PrintWarePrefix;
    case TWareType::wtCredit: return CreditWarePrefix;
    case TWareType::wtMinutes: return MinutesWarePrefix;
    case TWareType::wtApplication: return ApplicationWarePrefix;
    case TWareType::wtUrl: return UrlWarePrefix;
    case TWareType::wtCreditTransfer: return CreditTransferWarePrefix;
    // Products are handled before PrefixOf is asked; they are listed here so that the switch names
    // every ware type.
    case TWareType::wtProduct:
    case TWareType::wtAnother: break;
    }
    return std::nullopt;
}

} // namespace

QString WareDisplayName(const Languages &languages, TWareType wareType, int quantity, const QString &wareName)
{
    if (wareType == TWareType::wtProduct)
        return QString::number(quantity) + QStringLiteral("x ") + wareName;
    if (const std::optional<TextId> prefix = PrefixOf(wareType))
        return languages.languageText(*prefix) + u' ' + wareName;
    return wareName;
}

QString WareDisplayName(const Languages &languages, const TSaleRec &line)
{
    // A missing or unknown ware type falls back to wtAnother, which shows the bare name.
    return WareDisplayName(languages, line.WareType.value().value_or(TWareType::wtAnother), line.Quantity, line.WareName.text());
}
