#pragma once

#include "billing/sessions/TAccountSession.h"
#include "data/TUserItem.h"

// A customer logged in with a user account: the session runs down the account's credit, down to
// its credit limit, and the customer may read and change the account's personal data at the
// station.
class TUserSession : public TAccountSession<TUserItem>
{
public:
    static std::unique_ptr<TUserSession> Create(const Clock &clock, int userId);
    static std::unique_ptr<TUserSession> CreateFromItem(const Clock &clock, const TSessionItem &stored);

    TUserItem &UserItem() { return AccountItem(); }

    // Takes over what the user window changed on the account while it is online, and saves it.
    // The credit stays the session's: an edit never overwrites credit that the session consumes.
    void ApplyUserEdit(const TUserItem &edited);

    void HandleMessage(QByteArrayView payload) override;
    TAccountType AccountType() const override;
    QString AccountName() const override;

protected:
    friend class TSession;
    explicit TUserSession(const Clock &clock);

    void LoadAccountRow(TkxDataSet &dataSet, TUserItem &target) override;
    void SaveAccountRow(TkxDataSet &dataSet, const TUserItem &source, AccountRowStamp &stamp) override;
    void TakeOverAccount(TUserItem &loaded) override;

private:
    void SendAccountData();
    void SaveAccountData(const TAccountDataRec &data);
};
