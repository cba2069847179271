#include "billing/sessions/TUserSession.h"

#include "base/PasswordHash.h"
#include "billing/sessions/SessionStation.h"
#include "data/TkxDataSet.h"
#include "link/ServerMessages.h"

TUserSession::TUserSession(const Clock &clock) : TAccountSession(clock, TSessionType::stUser) {}

std::unique_ptr<TUserSession> TUserSession::Create(const Clock &clock, int UserId)
{
    return NewAccountSession<TUserSession>(clock, UserId);
}

std::unique_ptr<TUserSession> TUserSession::CreateFromItem(const Clock &clock, const TSessionItem &Stored)
{
    return RestoredSession<TUserSession>(clock, Stored);
}

void TUserSession::LoadAccountRow(TkxDataSet &DataSet, TUserItem &Target)
{
    DataSet.LoadUser(Item().AccountId(), Target);
}

void TUserSession::SaveAccountRow(TkxDataSet &DataSet, const TUserItem &Source, AccountRowStamp &Stamp)
{
    DataSet.UpdateUser(Source, &Stamp);
}

void TUserSession::TakeOverAccount(TUserItem &Loaded)
{
    setCreditLimit(Loaded.CreditLimit());
}

TAccountType TUserSession::AccountType() const
{
    return TAccountType::atUser;
}

QString TUserSession::AccountName() const
{
    return AccountItem().UserName();
}

void TUserSession::ApplyUserEdit(const TUserItem &Edited)
{
    TUserItem &account = UserItem();
    account.setPricingId(Edited.PricingId());
    account.setPricingType(Edited.PricingType());
    account.setFlatPricingId(Edited.FlatPricingId());
    account.setUserName(Edited.UserName());
    account.setPassword(Edited.Password());
    account.setFirstName(Edited.FirstName());
    account.setLastName(Edited.LastName());
    account.setBirthday(Edited.Birthday());
    account.setAdress(Edited.Adress());
    account.setZip(Edited.Zip());
    account.setCity(Edited.City());
    account.setPhone(Edited.Phone());
    account.setMail(Edited.Mail());
    account.setActive(Edited.Active());
    account.setNoLimitCredit(Edited.NoLimitCredit());
    account.setCreditLimit(Edited.CreditLimit());
    TakeOverExpiryRules(account, Edited);
    account.setComment(Edited.Comment());
    SaveAccount();
}

void TUserSession::HandleMessage(QByteArrayView Payload)
{
    const std::optional<TStationMessageType> type = MessageType(Payload);
    if (type == TStationMessageType::smAccountData) {
        SendAccountData();
    } else if (type == TStationMessageType::smAccountDataSave) {
        if (const std::optional<TAccountDataRec> data = ServerMessages::readAccountData(Payload))
            SaveAccountData(*data);
    } else {
        TAccountSession::HandleMessage(Payload);
    }
}

void TUserSession::SendAccountData()
{
    const TUserItem &account = UserItem();
    TAccountDataRec data{};
    data.UserName = account.UserName();
    data.FirstName = account.FirstName();
    data.LastName = account.LastName();
    data.Birthday = account.Birthday();
    data.Adress = account.Adress();
    data.Zip = account.Zip();
    data.City = account.City();
    data.Phone = account.Phone();
    data.Mail = account.Mail();
    // The stored hash is no business of the station's: it would only serve to guess the password.
    data.Password = QString();
    data.PasswordChanged = false;
    Send(ServerMessages::accountData(data));
}

void TUserSession::SaveAccountData(const TAccountDataRec &Data)
{
    // A new password is hashed slowly, on the thread every station's tick waits for: a station that
    // has had too many hashed gets nothing saved and no confirmation.
    if (Data.PasswordChanged && Client() && !Client()->TakePasswordHash())
        return;
    TUserItem &account = UserItem();
    // The name is how the account logs in: a blank one, or one that another account already has,
    // would lock one of them out, so the account keeps its name then.
    const QString name = Data.UserName.text();
    if (!name.trimmed().isEmpty() && DataSet()) {
        const int holder = DataSet()->FindUserId(name);
        if (holder == -1 || holder == account.Id())
            account.setUserName(name);
    }
    account.setFirstName(Data.FirstName.text());
    account.setLastName(Data.LastName.text());
    account.setBirthday(Data.Birthday);
    account.setAdress(Data.Adress.text());
    account.setZip(Data.Zip.text());
    account.setCity(Data.City.text());
    account.setPhone(Data.Phone.text());
    account.setMail(Data.Mail.text());
    if (Data.PasswordChanged)
        account.setPassword(PasswordHash::hash(Data.Password.text()));
    SaveAccount();
    Send(ServerMessages::accountDataSaved());
}
