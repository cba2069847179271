#include "cashdesk/BillingCommands.h"

#include "texts/Languages.h"
#include "texts/Texts.h"

std::optional<TBillType> TopUpBillType(TSessionType SessionType)
{
    switch (SessionType) {
    case TSessionType::stPrepaid: return TBillType::bltMinutes;
    case TSessionType::stUser:
    case TSessionType::stCode: return TBillType::bltCredit;
    default: return std::nullopt;
    }
}

QString BillCaption(const Languages &languages, TBillType BillType, const QString &StationName)
{
    const TextId title = BillType == TBillType::bltEnd ? Texts::Main::FinalBillTitle : Texts::Main::BillTitle;
    return languages.LanguageText(title) + u' ' + StationName;
}
