/*
 * Runs a prepaid code's session: the code row is read by the session's AccountId and written back
 * through UpdateCode with the session's stamp.
 */
#include "billing/sessions/TCodeSession.h"

#include "data/TkxDataSet.h"

TCodeSession::TCodeSession(const Clock &clock) : TAccountSession(clock, TSessionType::stCode) {}

std::unique_ptr<TCodeSession> TCodeSession::Create(const Clock &clock, int codeId)
{
    return NewAccountSession<TCodeSession>(clock, codeId);
}

std::unique_ptr<TCodeSession> TCodeSession::CreateFromItem(const Clock &clock, const TSessionItem &stored)
{
    return RestoredSession<TCodeSession>(clock, stored);
}

void TCodeSession::LoadAccountRow(TkxDataSet &dataSet, TCodeItem &target)
{
    dataSet.LoadCode(Item().AccountId(), target);
}

void TCodeSession::SaveAccountRow(TkxDataSet &dataSet, const TCodeItem &source, AccountRowStamp &stamp)
{
    dataSet.UpdateCode(source, &stamp);
}

void TCodeSession::TakeOverAccount(TCodeItem &loaded)
{
    // Marked as soon as it is loaded, so the next save stores it as sold.
    loaded.setSold(true);
}

TAccountType TCodeSession::AccountType() const
{
    return TAccountType::atCode;
}

QString TCodeSession::AccountName() const
{
    return AccountItem().Code();
}

// Copies the tariff, code text, flags and expiry rules, but not the credit, which the session
// keeps in step itself.
void TCodeSession::ApplyCodeEdit(const TCodeItem &edited)
{
    TCodeItem &code = CodeItem();
    code.setPricingId(edited.PricingId());
    code.setPricingType(edited.PricingType());
    code.setFlatPricingId(edited.FlatPricingId());
    code.setCode(edited.Code());
    code.setActive(edited.Active());
    code.setSold(edited.Sold());
    code.setOneUsing(edited.OneUsing());
    TakeOverExpiryRules(code, edited);
    SaveAccount();
}
