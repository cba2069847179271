/*
 * Maps a session type to the bill type its top-up sells, and builds the cash desk's caption from a
 * bill title and the station's name.
 */
#include "cashdesk/BillingCommands.h"

#include "texts/Languages.h"
#include "texts/Texts.h"

std::optional<TBillType> TopUpBillType(TSessionType sessionType)
{
    switch (sessionType) {
    case TSessionType::stPrepaid: return TBillType::bltMinutes;
    case TSessionType::stUser:
    case TSessionType::stCode: return TBillType::bltCredit;
    // Any other session type has nothing to top up.
    default: return std::nullopt;
    }
}

QString BillCaption(const Languages &languages, TBillType billType, const QString &stationName)
{
    const TextId title = billType == TBillType::bltEnd ? Texts::Main::FinalBillTitle : Texts::Main::BillTitle;
    return languages.languageText(title) + u' ' + stationName;
}
