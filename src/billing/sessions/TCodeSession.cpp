#include "billing/sessions/TCodeSession.h"

#include "data/TkxDataSet.h"

TCodeSession::TCodeSession(const Clock &clock) : TAccountSession(clock, TSessionType::stCode) {}

std::unique_ptr<TCodeSession> TCodeSession::Create(const Clock &clock, int CodeId)
{
    return NewAccountSession<TCodeSession>(clock, CodeId);
}

std::unique_ptr<TCodeSession> TCodeSession::CreateFromItem(const Clock &clock, const TSessionItem &Stored)
{
    return RestoredSession<TCodeSession>(clock, Stored);
}

void TCodeSession::LoadAccountRow(TkxDataSet &DataSet, TCodeItem &Target)
{
    DataSet.LoadCode(Item().AccountId(), Target);
}

void TCodeSession::SaveAccountRow(TkxDataSet &DataSet, const TCodeItem &Source, AccountRowStamp &Stamp)
{
    DataSet.UpdateCode(Source, &Stamp);
}

void TCodeSession::TakeOverAccount(TCodeItem &Loaded)
{
    Loaded.setSold(true);
}

TAccountType TCodeSession::AccountType() const
{
    return TAccountType::atCode;
}

QString TCodeSession::AccountName() const
{
    return AccountItem().Code();
}

void TCodeSession::ApplyCodeEdit(const TCodeItem &Edited)
{
    TCodeItem &code = CodeItem();
    code.setPricingId(Edited.PricingId());
    code.setPricingType(Edited.PricingType());
    code.setFlatPricingId(Edited.FlatPricingId());
    code.setCode(Edited.Code());
    code.setActive(Edited.Active());
    code.setSold(Edited.Sold());
    code.setOneUsing(Edited.OneUsing());
    TakeOverExpiryRules(code, Edited);
    SaveAccount();
}
