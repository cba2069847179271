// TClient: the account checks, the logins and the flat rates.

#include "server/TClient.h"

#include "base/Clock.h"
#include "billing/sales/FlatRateDuration.h"
#include "billing/sessions/TCodeFlatSession.h"
#include "billing/sessions/TUserFlatSession.h"
#include "data/TCodeItem.h"
#include "data/TEmployeeItem.h"
#include "data/TkxDataSet.h"
#include "data/TUserItem.h"
#include "server/LoginCheckSets.h"
#include "server/TServer.h"
#include "tariff/Moment.h"

#include <QtDebug>

#include <exception>
#include <optional>

using enum TLoginResult;

namespace {

// What the checks look at of a user account or a prepaid code.
struct AccountFacts
{
    int Id = -1;
    // The user name or the code as stored; empty when there is no such account.
    QString Name;
    // The password as stored; users only.
    QString Password;
    bool Active = false;
    AccountState State;
    bool NoLimitCredit = false;
    Currency Credit;
    // The lowest balance the credit may reach; 0 for codes.
    Currency CreditLimit;
    int PricingId = -1;
};

// The properties user accounts and codes share, and their state.
template<typename Account>
AccountFacts SharedFacts(const Account &account, AccountState state)
{
    AccountFacts facts;
    facts.Id = account.Id();
    facts.Active = account.Active();
    facts.State = state;
    facts.NoLimitCredit = account.NoLimitCredit();
    facts.Credit = account.Credit();
    facts.PricingId = account.PricingId();
    return facts;
}

// The account of the name (users) or the code, looked up without regard to letter case.
AccountFacts LoadAccountFacts(TkxDataSet &dataSet, TAccountType kind, const QString &name)
{
    if (kind == TAccountType::atUser) {
        TUserItem user;
        dataSet.LoadUserByName(name.trimmed(), user);
        AccountFacts facts = SharedFacts(user, user.Id() > 0 ? dataSet.CheckUserAccount(user.Id()) : AccountState());
        facts.Name = user.UserName();
        facts.Password = user.Password();
        facts.CreditLimit = user.CreditLimit();
        return facts;
    }
    TCodeItem code;
    dataSet.LoadCodeByCode(name.trimmed(), code);
    AccountFacts facts = SharedFacts(code, code.Id() > 0 ? dataSet.CheckCodeAccount(code.Id()) : AccountState());
    facts.Name = code.Code();
    return facts;
}

QString PasswordOf(const QString *Password)
{
    return Password ? *Password : QString();
}

// The session of an account's flat rate.
std::unique_ptr<TSession> NewFlatSession(const Clock &clock, TAccountType Kind, int AccountId, TDateTime EndTime)
{
    if (Kind == TAccountType::atUser)
        return TUserFlatSession::Create(clock, AccountId, EndTime);
    return TCodeFlatSession::Create(clock, AccountId, EndTime);
}

} // namespace

// --- Checks -----------------------------------------------------------------------------------

TLoginResult TClient::CheckAccount(TAccountType Kind, const QString &GivenName, const QString &Password, LoginChecks Checks,
                                   const QString *FlatId)
{
    // Without the database, or the station's row in it, nothing can be checked or booked, whatever
    // the checks asked for.
    if (!HasDatabase() || !HasStationRow())
        return lrNoDatabase;
    std::optional<Currency> flatPrice;
    if (FlatId) {
        TFlatRateInfo flat;
        m_dataSet->LoadFlatRate(*FlatId, flat);
        if (flat.Id == -1)
            return lrFlatRateNotFound;
        flatPrice = flat.Price;
    }
    const AccountFacts account = LoadAccountFacts(*m_dataSet, Kind, GivenName);
    const auto refuses = [Checks](TLoginResult code, bool applies) { return applies && Checks.contains(code); };

    if (refuses(lrStationHasSession, m_session != nullptr))
        return lrStationHasSession;
    // Booking a flat rate takes nobody's word for a blank name.
    const bool nameDiffers = account.Name.trimmed() != GivenName.trimmed() || (flatPrice && GivenName.trimmed().isEmpty());
    if (Kind == TAccountType::atUser) {
        if (refuses(lrUnknownUser, nameDiffers))
            return lrUnknownUser;
        // Hashing is slow: only when the password counts.
        const auto store = [this, id = account.Id](const QString &stored) { m_dataSet->UpdateUserPassword(id, stored); };
        if (Checks.contains(lrWrongPassword) && !VerifyPassword(Password, account.Password, store))
            return lrWrongPassword;
        if (refuses(lrNotActive, !account.Active))
            return lrNotActive;
        if (refuses(lrExpired, account.State.Expired))
            return lrExpired;
    } else {
        // A code is tested for its expiry before its activity.
        if (refuses(lrUnknownCode, nameDiffers))
            return lrUnknownCode;
        if (refuses(lrExpired, account.State.Expired))
            return lrExpired;
        if (refuses(lrNotActive, !account.Active))
            return lrNotActive;
    }
    if (refuses(lrInUse, account.State.InUse))
        return lrInUse;
    if (refuses(lrNoCredit, account.Credit <= Currency()))
        return lrNoCredit;

    const Currency usable = account.Credit - account.CreditLimit;
    if (flatPrice) {
        if (account.NoLimitCredit)
            return lrSuccess;
        return refuses(lrCreditBelowMinPrice, *flatPrice > usable) ? lrCreditBelowMinPrice : lrSuccess;
    }
    TSessionPricing tariff(&m_clock);
    m_dataSet->LoadSessionPricing(account.PricingId, tariff);
    if (tariff.IsFree() || account.NoLimitCredit)
        return lrSuccess;
    const Currency firstMinute = tariff.CalcFirstMinuteCost(Now()).Total;
    return refuses(lrCreditBelowMinPrice, usable < firstMinute) ? lrCreditBelowMinPrice : lrSuccess;
}

TLoginResult TClient::CheckUser(const QString &UserName, const QString &Password, LoginChecks Checks)
{
    return CheckAccount(TAccountType::atUser, UserName, Password, Checks, nullptr);
}

TLoginResult TClient::CheckCode(const QString &Code, LoginChecks Checks)
{
    return CheckAccount(TAccountType::atCode, Code, QString(), Checks, nullptr);
}

TLoginResult TClient::CheckUserFlat(const QString &UserName, const QString &Password, LoginChecks Checks, const QString &FlatId)
{
    return CheckAccount(TAccountType::atUser, UserName, Password, Checks, &FlatId);
}

TLoginResult TClient::CheckCodeFlat(const QString &Code, LoginChecks Checks, const QString &FlatId)
{
    return CheckAccount(TAccountType::atCode, Code, QString(), Checks, &FlatId);
}

TLoginResult TClient::CheckEmployee(const QString &UserName, const QString &Password)
{
    if (!HasDatabase() || !HasStationRow())
        return lrNoDatabase;
    if (m_session)
        return lrStationHasSession;
    TEmployeeItem employee;
    m_dataSet->LoadEmployeeByName(UserName.trimmed(), employee);
    if (employee.UserName().trimmed() != UserName.trimmed())
        return lrUnknownUser;
    const auto store = [this, id = employee.ID()](const QString &stored) { m_dataSet->UpdateEmployeePassword(id, stored); };
    return VerifyPassword(Password, employee.Password(), store) ? lrSuccess : lrWrongPassword;
}

bool TClient::VerifyPassword(const QString &Password, const QString &Stored, const std::function<void(const QString &)> &Store)
{
    if (m_verifiedPassword && m_verifiedPassword->Stored == Stored && m_verifiedPassword->Password == Password)
        return m_verifiedPassword->Verdict.Matches;
    if (!PasswordAttemptAllowed())
        return false;
    const PasswordHash::Verdict verdict = PasswordHash::verify(Password, Stored);
    m_verifiedPassword = {Stored, Password, verdict, Store};
    return verdict.Matches;
}

void TClient::RehashVerifiedPassword()
{
    if (!m_verifiedPassword || !m_verifiedPassword->Verdict.NeedsRehash)
        return;
    try {
        const QString stored = PasswordHash::hash(m_verifiedPassword->Password);
        m_verifiedPassword->Store(stored);
        m_verifiedPassword->Stored = stored;
        m_verifiedPassword->Verdict.NeedsRehash = false;
    } catch (const std::exception &error) {
        qWarning("station %d: a password could not be stored anew: %s", m_item.Id(), error.what());
    }
}

bool TClient::PasswordAttemptAllowed() const
{
    return m_passwordAttempts.allows(Moment::fromDateTime(Now()));
}

bool TClient::TakePasswordHash()
{
    if (!PasswordAttemptAllowed())
        return false;
    CountPasswordAttempt();
    return true;
}

void TClient::CountPasswordAttempt()
{
    if (m_passwordAttempts.count(Moment::fromDateTime(Now())))
        qWarning("station %d: %d password checks without a login or new accounts in a row; its password checks and new accounts are "
                 "refused for %lld s",
                 m_item.Id(), PasswordAttempts::Limit, qint64(std::chrono::duration_cast<std::chrono::seconds>(PasswordAttempts::Pause).count()));
}

// --- Logins -----------------------------------------------------------------------------------

TLoginResult TClient::LoginUser(const QString &UserName, const QString &Password)
{
    return LoginUserAccount(UserName, &Password);
}

TLoginResult TClient::LoginUserByName(const QString &UserName)
{
    return LoginUserAccount(UserName, nullptr);
}

TLoginResult TClient::LoginUserAccount(const QString &UserName, const QString *Password)
{
    if (ResumeUserFlat(UserName, PasswordOf(Password), Password != nullptr))
        return lrSuccess;
    if (!HasDatabase())
        return lrNoDatabase;
    TAccountFlatId flat;
    m_dataSet->GetAccountFlatId(TAccountType::atUser, m_dataSet->FindUserId(UserName.trimmed()), flat);
    if (flat.Found)
        return BookUserFlat(UserName, Password, flat.FlatId);
    const TLoginResult result = CheckUser(UserName, PasswordOf(Password),
                                          Password ? LoginCheckSets::StationUserLogin : LoginCheckSets::ConsoleUserLogin);
    if (result == lrSuccess)
        StartUser(m_dataSet->FindUserId(UserName.trimmed()));
    return result;
}

TLoginResult TClient::LoginCode(const QString &Code)
{
    if (ResumeCodeFlat(Code))
        return lrSuccess;
    if (!HasDatabase())
        return lrNoDatabase;
    TAccountFlatId flat;
    m_dataSet->GetAccountFlatId(TAccountType::atCode, m_dataSet->FindCodeId(Code.trimmed()), flat);
    if (flat.Found)
        return LoginCodeFlat(Code, flat.FlatId);
    const TLoginResult result = CheckCode(Code, LoginCheckSets::CodeLogin);
    if (result == lrSuccess)
        StartCode(m_dataSet->FindCodeId(Code.trimmed()));
    return result;
}

TLoginResult TClient::LoginEmployee(const QString &UserName, const QString &Password)
{
    const TLoginResult result = CheckEmployee(UserName, Password);
    if (result == lrSuccess)
        StartEmployee(m_dataSet->FindEmployeeId(UserName.trimmed()));
    return result;
}

// --- Flat rates -------------------------------------------------------------------------------

void TClient::StartUserFlat(int AccountId, TDateTime EndTime)
{
    StartFlat(TAccountType::atUser, AccountId, EndTime);
}

void TClient::StartCodeFlat(int CodeId, TDateTime EndTime)
{
    StartFlat(TAccountType::atCode, CodeId, EndTime);
}

void TClient::StartFlat(TAccountType Kind, int AccountId, TDateTime EndTime)
{
    // A flat rate stored for a session that then cannot start would be taken up later unpaid.
    if (m_session || !HasDatabase() || !HasStationRow())
        return;
    try {
        m_dataSet->SetFlatEndTime(Kind, AccountId, {true, EndTime});
    } catch (const std::exception &error) {
        qWarning("the flat rate of account %d could not be stored: %s", AccountId, error.what());
        return;
    }
    StartSessionObject(NewFlatSession(m_clock, Kind, AccountId, EndTime));
}

bool TClient::ResumeUserFlat(const QString &UserName, const QString &Password, bool WithPassword)
{
    const TLoginResult checked = WithPassword
        ? CheckUser(UserName, Password, LoginCheckSets::UserWithPassword)
        : CheckUser(UserName, QString(), LoginCheckSets::UserWithoutPassword);
    if (checked != lrSuccess || m_session || !HasDatabase())
        return false;
    return ResumeFlat(TAccountType::atUser, m_dataSet->FindUserId(UserName.trimmed()));
}

bool TClient::ResumeCodeFlat(const QString &Code)
{
    if (CheckCode(Code, LoginCheckSets::CodeFlatResume) != lrSuccess || m_session || !HasDatabase())
        return false;
    return ResumeFlat(TAccountType::atCode, m_dataSet->FindCodeId(Code.trimmed()));
}

bool TClient::ResumeFlat(TAccountType Kind, int AccountId)
{
    TFlatEndInfo flat;
    m_dataSet->GetFlatEndTime(Kind, AccountId, flat);
    if (!flat.HasFlat)
        return false;
    // Still running, to the millisecond.
    if (!Moment::fromDateTime(flat.EndTime).isBefore(Moment::fromDateTime(Now()))) {
        StartSessionObject(NewFlatSession(m_clock, Kind, AccountId, flat.EndTime));
        return m_session != nullptr;
    }
    // It has run out: the login goes on as if none had been booked.
    m_dataSet->SetFlatEndTime(Kind, AccountId, TFlatEndInfo());
    return false;
}

TLoginResult TClient::LoginUserFlat(const QString &UserName, const QString &Password, const QString &FlatId)
{
    return BookUserFlat(UserName, &Password, FlatId);
}

TLoginResult TClient::LoginUserFlatByName(const QString &UserName, const QString &FlatId)
{
    return BookUserFlat(UserName, nullptr, FlatId);
}

TLoginResult TClient::BookUserFlat(const QString &UserName, const QString *Password, const QString &FlatId)
{
    return GuardedBooking([&] {
        if (ResumeUserFlat(UserName, PasswordOf(Password), Password != nullptr))
            return lrSuccess;
        const TLoginResult result = CheckUserFlat(UserName, PasswordOf(Password),
                                                  Password ? LoginCheckSets::StationUserLogin : LoginCheckSets::ConsoleUserLogin, FlatId);
        if (result != lrSuccess)
            return result;
        return BookFlat(TAccountType::atUser, m_dataSet->FindUserId(UserName.trimmed()), FlatId);
    });
}

TLoginResult TClient::LoginCodeFlat(const QString &Code, const QString &FlatId)
{
    return GuardedBooking([&] {
        if (ResumeCodeFlat(Code))
            return lrSuccess;
        const TLoginResult result = CheckCodeFlat(Code, LoginCheckSets::CodeLogin, FlatId);
        if (result != lrSuccess)
            return result;
        return BookFlat(TAccountType::atCode, m_dataSet->FindCodeId(Code.trimmed()), FlatId);
    });
}

TLoginResult TClient::GuardedBooking(const std::function<TLoginResult()> &Booking)
{
    try {
        return Booking();
    } catch (const std::exception &error) {
        qWarning("a flat rate booking on station %d failed: %s", m_item.Id(), error.what());
        // Success only when the customer really got a session.
        return m_session ? lrSuccess : lrNoDatabase;
    }
}

TLoginResult TClient::BookFlat(TAccountType Kind, int AccountId, const QString &FlatId)
{
    TFlatRateInfo flat;
    m_dataSet->LoadFlatRate(FlatId, flat);
    if (flat.Id == -1)
        return lrFlatRateNotFound;
    StartFlat(Kind, AccountId, flat.EndTime);
    if (!m_session)
        return lrNoDatabase;
    // Paid from the account's credit through the session, which lowers its start credit.
    const SessionCall call(*this);
    const Currency vat = m_server ? m_server->Settings().Tax : Currency();
    const TSaleRec line = FlatRateSaleLine(flat.Seconds, flat.Price, vat, Now());
    // Named before the sale, which may end the session.
    const QString account = m_session->AccountName();
    if (m_session->Sales().SellOne(line))
        ReportBooking(Booking::ofSale(line, account));
    return lrSuccess;
}
