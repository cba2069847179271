#pragma once

#include "billing/sessions/TAccountSession.h"
#include "data/TUserItem.h"

// A customer logged in with a user account: the session runs down the account's credit, down to
// its credit limit, and the customer may read and change the account's personal data at the
// station.
class TUserSession : public TAccountSession<TUserItem>
{
public:
    static std::unique_ptr<TUserSession> Create(const Clock &clock, int UserId);
    static std::unique_ptr<TUserSession> CreateFromItem(const Clock &clock, const TSessionItem &Stored);

    TUserItem &UserItem() { return AccountItem(); }

    // Takes over what the user window changed on the account while it is online, and saves it.
    // The credit stays the session's: an edit never overwrites credit that the session consumes.
    void ApplyUserEdit(const TUserItem &Edited);

    void HandleMessage(QByteArrayView Payload) override;
    TAccountType AccountType() const override;
    QString AccountName() const override;

protected:
    friend class TSession;
    explicit TUserSession(const Clock &clock);

    void LoadAccountRow(TkxDataSet &DataSet, TUserItem &Target) override;
    void SaveAccountRow(TkxDataSet &DataSet, const TUserItem &Source, AccountRowStamp &Stamp) override;
    void TakeOverAccount(TUserItem &Loaded) override;

private:
    void SendAccountData();
    void SaveAccountData(const TAccountDataRec &Data);
};
