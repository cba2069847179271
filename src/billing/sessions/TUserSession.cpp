/*
 * Runs a user account's session: the account row is loaded and saved through the data set, and
 * only its credit limit is taken into the session's own state. HandleMessage picks out the two
 * account-data message types and passes every other type to TAccountSession. Edits from the
 * console arrive through ApplyUserEdit and edits from the station through SaveAccountData. Both
 * change the session's copy of the account returned by UserItem and end with SaveAccount. The
 * station is sent the personal data with an empty password.
 */
#include "billing/sessions/TUserSession.h"

#include "base/PasswordHash.h"
#include "billing/sessions/SessionStation.h"
#include "data/TkxDataSet.h"
#include "link/ServerMessages.h"

TUserSession::TUserSession(const Clock &clock) : TAccountSession(clock, TSessionType::stUser) {}

std::unique_ptr<TUserSession> TUserSession::Create(const Clock &clock, int userId)
{
    return NewAccountSession<TUserSession>(clock, userId);
}

std::unique_ptr<TUserSession> TUserSession::CreateFromItem(const Clock &clock, const TSessionItem &stored)
{
    return RestoredSession<TUserSession>(clock, stored);
}

void TUserSession::LoadAccountRow(TkxDataSet &dataSet, TUserItem &target)
{
    // The row is looked up by the account id held in the session item.
    dataSet.LoadUser(Item().AccountId(), target);
}

void TUserSession::SaveAccountRow(TkxDataSet &dataSet, const TUserItem &source, AccountRowStamp &stamp)
{
    dataSet.UpdateUser(source, &stamp);
}

void TUserSession::TakeOverAccount(TUserItem &loaded)
{
    // Of the loaded row, only the credit limit becomes session state; the rest stays in the
    // account item.
    setCreditLimit(loaded.CreditLimit());
}

TAccountType TUserSession::AccountType() const
{
    return TAccountType::atUser;
}

QString TUserSession::AccountName() const
{
    return AccountItem().UserName();
}

void TUserSession::ApplyUserEdit(const TUserItem &edited)
{
    // This changes the session's own copy of the account, so the later save writes the edit
    // together with whatever the session holds.
    TUserItem &account = UserItem();
    account.setPricingId(edited.PricingId());
    account.setPricingType(edited.PricingType());
    account.setFlatPricingId(edited.FlatPricingId());
    account.setUserName(edited.UserName());
    account.setPassword(edited.Password());
    account.setFirstName(edited.FirstName());
    account.setLastName(edited.LastName());
    account.setBirthday(edited.Birthday());
    account.setAdress(edited.Adress());
    account.setZip(edited.Zip());
    account.setCity(edited.City());
    account.setPhone(edited.Phone());
    account.setMail(edited.Mail());
    account.setActive(edited.Active());
    account.setNoLimitCredit(edited.NoLimitCredit());
    account.setCreditLimit(edited.CreditLimit());
    // The expiry rules are taken over through TakeOverExpiryRules rather than field by field.
    TakeOverExpiryRules(account, edited);
    account.setComment(edited.Comment());
    SaveAccount();
}

void TUserSession::HandleMessage(QByteArrayView payload)
{
    // A payload whose type cannot be read gives nullopt, which matches neither comparison and so
    // goes to the base class.
    const std::optional<TStationMessageType> type = MessageType(payload);
    if (type == TStationMessageType::smAccountData) {
        SendAccountData();
    } else if (type == TStationMessageType::smAccountDataSave) {
        // A save whose payload cannot be read is dropped, with no reply to the station.
        if (const std::optional<TAccountDataRec> data = ServerMessages::readAccountData(payload))
            SaveAccountData(*data);
    } else {
        TAccountSession::HandleMessage(payload);
    }
}

void TUserSession::SendAccountData()
{
    const TUserItem &account = UserItem();
    // Value-initialized, so any field not set below keeps its default.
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
    // Together with the empty password, this reports the password as unchanged.
    data.PasswordChanged = false;
    Send(ServerMessages::accountData(data));
}

void TUserSession::SaveAccountData(const TAccountDataRec &data)
{
    // A new password is hashed slowly, on the thread every station's tick waits for: a station that
    // has had too many hashed gets nothing saved and no confirmation.
    if (data.PasswordChanged && Client() && !Client()->TakePasswordHash())
        return;
    // The password check above returns before any field is touched, so a refused station gets no
    // partial save.
    TUserItem &account = UserItem();
    // The name is how the account logs in: a blank one, or one that another account already has,
    // would lock one of them out, so the account keeps its name then.
    const QString name = data.UserName.text();
    // Without a data set the name cannot be checked, so the old name stays.
    if (!name.trimmed().isEmpty() && DataSet()) {
        const int holder = DataSet()->FindUserId(name);
        // -1 means no account holds the name. The account's own id means the name it already has,
        // so resending an unchanged name keeps it.
        if (holder == -1 || holder == account.Id())
            account.setUserName(name);
    }
    account.setFirstName(data.FirstName.text());
    account.setLastName(data.LastName.text());
    account.setBirthday(data.Birthday);
    account.setAdress(data.Adress.text());
    account.setZip(data.Zip.text());
    account.setCity(data.City.text());
    account.setPhone(data.Phone.text());
    account.setMail(data.Mail.text());
    // Without the flag, the stored hash stays and the empty password field is ignored.
    if (data.PasswordChanged)
        account.setPassword(PasswordHash::hash(data.Password.text()));
    SaveAccount();
    // The confirmation is sent only after the save, and never on the early return above.
    Send(ServerMessages::accountDataSaved());
}
