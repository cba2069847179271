#pragma once

#include "billing/sessions/TPrePaidSession.h"
#include "data/RowStamp.h"

#include <memory>

// The prepaid kinds that run down the credit of an account: a user account (TUserItem) or a
// prepaid code (TCodeItem), whose items name their shared properties alike. The account is loaded
// when the session starts and its Credit follows the session's LastCredit on every change, so that
// the account row always holds what is left.
template<typename Account>
class TAccountSession : public TPrePaidSession
{
public:
    Account &AccountItem() { return *m_account; }
    const Account &AccountItem() const { return *m_account; }

    // Loads the account, marks the login, takes over its tariff and credit rules, and adds to the
    // session whatever was paid into the account while the session was not running.
    void LoadAccount() override;
    // The minutes actually used, at most the paid ones: the account keeps the rest of its credit.
    int BillableMinutes() override;
    // An account is topped up with credit, not with time.
    TWareTypes GetWareTypes() override;
    void HandleMessage(QByteArrayView payload) override;

protected:
    using TPrePaidSession::TPrePaidSession;

    void InitObjects() override;
    // Then the account's Credit := LastCredit, saved.
    void SaveState() override;

    // The account's row: read by the session's AccountId, written when a value differs (the stamp
    // is the session's, for every save of this account).
    virtual void LoadAccountRow(TkxDataSet &dataSet, Account &target) = 0;
    virtual void SaveAccountRow(TkxDataSet &dataSet, const Account &source, AccountRowStamp &stamp) = 0;
    // What the kind of account adds once it is loaded.
    virtual void TakeOverAccount(Account &loaded) = 0;
    void SaveAccount();

    // The expiry rules an account window edits.
    static void TakeOverExpiryRules(Account &target, const Account &edited)
    {
        target.setCanExpireFromFirstLogin(edited.CanExpireFromFirstLogin());
        target.setCanExpireFromLastLogin(edited.CanExpireFromLastLogin());
        target.setCanExpireFromDate(edited.CanExpireFromDate());
        target.setFirstLoginExpireDays(edited.FirstLoginExpireDays());
        target.setLastLoginExpireDays(edited.LastLoginExpireDays());
        target.setExpireDate(edited.ExpireDate());
    }

private:
    std::unique_ptr<Account> m_account;
    AccountRowStamp m_accountStamp;
};

class TUserItem;
class TCodeItem;
extern template class TAccountSession<TUserItem>;
extern template class TAccountSession<TCodeItem>;
