#include "billing/sessions/SessionFactory.h"

#include "billing/sessions/TCodeFlatSession.h"
#include "billing/sessions/TEmployeeSession.h"
#include "billing/sessions/TGuestSession.h"
#include "billing/sessions/TUserFlatSession.h"
#include "data/TkxDataSet.h"

namespace {

// The account's flat rate, if one is booked.
TFlatEndInfo FlatRateOf(TkxDataSet *DataSet, TAccountType Kind, int AccountId)
{
    TFlatEndInfo flat;
    if (DataSet)
        DataSet->GetFlatEndTime(Kind, AccountId, flat);
    return flat;
}

} // namespace

namespace SessionFactory {

std::unique_ptr<TSession> CreateFromItem(const Clock &clock, TkxDataSet *DataSet, const TSessionItem &Stored)
{
    switch (Stored.SessionType()) {
    case TSessionType::stPostpaid:
        return TPostPaidSession::CreateFromItem(clock, Stored);
    case TSessionType::stPrepaid:
        return TPrePaidSession::CreateFromItem(clock, Stored);
    case TSessionType::stUser:
        if (const TFlatEndInfo flat = FlatRateOf(DataSet, TAccountType::atUser, Stored.AccountId()); flat.HasFlat)
            return TUserFlatSession::CreateFromItem(clock, Stored, flat.EndTime);
        return TUserSession::CreateFromItem(clock, Stored);
    case TSessionType::stCode:
        if (const TFlatEndInfo flat = FlatRateOf(DataSet, TAccountType::atCode, Stored.AccountId()); flat.HasFlat)
            return TCodeFlatSession::CreateFromItem(clock, Stored, flat.EndTime);
        return TCodeSession::CreateFromItem(clock, Stored);
    case TSessionType::stEmployee:
        return TEmployeeSession::CreateFromItem(clock, Stored);
    case TSessionType::stGuest:
        return TGuestSession::CreateFromItem(clock, Stored);
    case TSessionType::stNone:
        break;
    }
    return nullptr;
}

} // namespace SessionFactory
