/*
 * Rebuilds a live session object from its stored row. The class is picked by session type and, for
 * user and code sessions, by whether the account has a flat rate booked in the data set.
 */
#include "billing/sessions/SessionFactory.h"

#include "billing/sessions/TCodeFlatSession.h"
#include "billing/sessions/TEmployeeSession.h"
#include "billing/sessions/TGuestSession.h"
#include "billing/sessions/TUserFlatSession.h"
#include "data/TkxDataSet.h"

namespace {

// The account's flat rate, if one is booked.
TFlatEndInfo FlatRateOf(TkxDataSet *dataSet, TAccountType kind, int accountId)
{
    TFlatEndInfo flat;
    // Without a data set the info stays as default-constructed.
    if (dataSet)
        dataSet->GetFlatEndTime(kind, accountId, flat);
    return flat;
}

} // namespace

namespace SessionFactory {

std::unique_ptr<TSession> CreateFromItem(const Clock &clock, TkxDataSet *dataSet, const TSessionItem &stored)
{
    switch (stored.SessionType()) {
    case TSessionType::stPostpaid:
        return TPostPaidSession::CreateFromItem(clock, stored);
    case TSessionType::stPrepaid:
        return TPrePaidSession::CreateFromItem(clock, stored);
    case TSessionType::stUser:
        // A booked flat rate turns the session into a flat one ending at the rate's stored end
        // time.
        if (const TFlatEndInfo flat = FlatRateOf(dataSet, TAccountType::atUser, stored.AccountId()); flat.HasFlat)
            return TUserFlatSession::CreateFromItem(clock, stored, flat.EndTime);
        return TUserSession::CreateFromItem(clock, stored);
    case TSessionType::stCode:
        if (const TFlatEndInfo flat = FlatRateOf(dataSet, TAccountType::atCode, stored.AccountId()); flat.HasFlat)
            return TCodeFlatSession::CreateFromItem(clock, stored, flat.EndTime);
        return TCodeSession::CreateFromItem(clock, stored);
    case TSessionType::stEmployee:
        return TEmployeeSession::CreateFromItem(clock, stored);
    case TSessionType::stGuest:
        return TGuestSession::CreateFromItem(clock, stored);
    case TSessionType::stNone:
        break;
    }
    // stNone and any value outside the listed types give no session.
    return nullptr;
}

} // namespace SessionFactory
