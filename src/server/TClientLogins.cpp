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
    // Stays at -1 unless the lookup fills it. LoadAccountFacts asks the data set for the account
    // state only when the loaded id is above 0; for any other id the state is left
    // default-constructed.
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
    // Copies only the members that TUserItem and TCodeItem both offer. The name, password and
    // credit limit differ between the two kinds, so LoadAccountFacts sets them after this returns.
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
    // The given name is trimmed before the lookup. CheckAccount later compares the stored name
    // with the given one using a case-sensitive QString comparison, so a stored "Anna" found by
    // "anna" still counts as a differing name.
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

// A null pointer stands for a login without a password, such as a console login by name. Callers
// pass password != nullptr on its own to pick the check set, so the empty string returned here is
// only a filler.
QString PasswordOf(const QString *password)
{
    return password ? *password : QString();
}

// The session of an account's flat rate.
std::unique_ptr<TSession> NewFlatSession(const Clock &clock, TAccountType kind, int accountId, TDateTime endTime)
{
    // The account kind chooses the session class; both are given the same clock, id and end time.
    if (kind == TAccountType::atUser)
        return TUserFlatSession::Create(clock, accountId, endTime);
    return TCodeFlatSession::Create(clock, accountId, endTime);
}

} // namespace

// --- Checks -----------------------------------------------------------------------------------

TLoginResult TClient::CheckAccount(TAccountType kind, const QString &givenName, const QString &password, LoginChecks checks,
                                   const QString *flatId)
{
    // Without the database, or the station's row in it, nothing can be checked or booked, whatever
    // the checks asked for.
    if (!HasDatabase() || !HasStationRow())
        return lrNoDatabase;
    // Set only when a flat id is given. It changes two things below: a blank name counts as
    // differing, and the closing credit test compares against the flat price instead of the
    // first-minute tariff cost.
    std::optional<Currency> flatPrice;
    if (flatId) {
        TFlatRateInfo flat;
        // An unknown flat id is refused before the account is loaded. The check set cannot switch
        // this refusal off.
        m_dataSet->LoadFlatRate(*flatId, flat);
        if (flat.Id == -1)
            return lrFlatRateNotFound;
        flatPrice = flat.Price;
    }
    const AccountFacts account = LoadAccountFacts(*m_dataSet, kind, givenName);
    // A refusal is returned only when its condition holds and the caller's check set contains that
    // result. Checks missing from the set are skipped. When several would refuse, the first in the
    // order below wins.
    const auto refuses = [checks](TLoginResult code, bool applies) { return applies && checks.contains(code); };

    if (refuses(lrStationHasSession, m_session != nullptr))
        return lrStationHasSession;
    // Booking a flat rate takes nobody's word for a blank name.
    const bool nameDiffers = account.Name.trimmed() != givenName.trimmed() || (flatPrice && givenName.trimmed().isEmpty());
    if (kind == TAccountType::atUser) {
        // The name test runs before the password test, so a wrong name never reaches hashing or
        // the attempt limiter.
        if (refuses(lrUnknownUser, nameDiffers))
            return lrUnknownUser;
        // Hashing is slow: only when the password counts.
        const auto store = [this, id = account.Id](const QString &stored) { m_dataSet->UpdateUserPassword(id, stored); };
        // The store callback captures this account's id. If RehashVerifiedPassword runs later, the
        // new hash is written to the row that was verified here.
        if (checks.contains(lrWrongPassword) && !VerifyPassword(password, account.Password, store))
            return lrWrongPassword;
        // For users, being inactive is reported before being expired.
        if (refuses(lrNotActive, !account.Active))
            return lrNotActive;
        if (refuses(lrExpired, account.State.Expired))
            return lrExpired;
    } else {
        // A code is tested for its expiry before its activity.
        if (refuses(lrUnknownCode, nameDiffers))
            return lrUnknownCode;
        // For codes the order is reversed: expiry is reported before inactivity.
        if (refuses(lrExpired, account.State.Expired))
            return lrExpired;
        if (refuses(lrNotActive, !account.Active))
            return lrNotActive;
    }
    // This is tested after the kind-specific checks and applies to users and codes alike.
    if (refuses(lrInUse, account.State.InUse))
        return lrInUse;
    // A credit of zero or less is refused whenever the set asks for it, even for accounts with
    // NoLimitCredit, because that flag is not looked at until after this test.
    if (refuses(lrNoCredit, account.Credit <= Currency()))
        return lrNoCredit;

    // The credit that can be spent before reaching the limit. For example, a credit of 10.00 with
    // a limit of 2.00 gives 8.00 usable.
    const Currency usable = account.Credit - account.CreditLimit;
    if (flatPrice) {
        if (account.NoLimitCredit)
            return lrSuccess;
        // The flat price has to fit within the usable credit; equal is enough. For example, a
        // price of 8.00 against 8.00 usable passes, while 8.01 is refused.
        return refuses(lrCreditBelowMinPrice, *flatPrice > usable) ? lrCreditBelowMinPrice : lrSuccess;
    }
    TSessionPricing tariff(&m_clock);
    // Uses the tariff linked through the account's PricingId. It is built on the client's clock so
    // the first-minute cost follows the same time source as Now().
    m_dataSet->LoadSessionPricing(account.PricingId, tariff);
    if (tariff.IsFree() || account.NoLimitCredit)
        return lrSuccess;
    // The cost of one minute starting now. With 8.00 usable, a first minute costing 8.00 passes
    // and one costing 8.50 is refused.
    const Currency firstMinute = tariff.CalcFirstMinuteCost(Now()).Total;
    return refuses(lrCreditBelowMinPrice, usable < firstMinute) ? lrCreditBelowMinPrice : lrSuccess;
}

TLoginResult TClient::CheckUser(const QString &userName, const QString &password, LoginChecks checks)
{
    // A null flat pointer selects the metered-session path of CheckAccount.
    return CheckAccount(TAccountType::atUser, userName, password, checks, nullptr);
}

TLoginResult TClient::CheckCode(const QString &code, LoginChecks checks)
{
    // Codes carry no password. The empty string only fills the parameter, and the password check
    // runs only if the set contains lrWrongPassword.
    return CheckAccount(TAccountType::atCode, code, QString(), checks, nullptr);
}

TLoginResult TClient::CheckUserFlat(const QString &userName, const QString &password, LoginChecks checks, const QString &flatId)
{
    // The address of flatId lets CheckAccount load the flat rate and test its price instead of the
    // tariff.
    return CheckAccount(TAccountType::atUser, userName, password, checks, &flatId);
}

TLoginResult TClient::CheckCodeFlat(const QString &code, LoginChecks checks, const QString &flatId)
{
    return CheckAccount(TAccountType::atCode, code, QString(), checks, &flatId);
}

TLoginResult TClient::CheckEmployee(const QString &userName, const QString &password)
{
    // Employees take no check set: every test in this method applies on each call.
    if (!HasDatabase() || !HasStationRow())
        return lrNoDatabase;
    if (m_session)
        return lrStationHasSession;
    TEmployeeItem employee;
    m_dataSet->LoadEmployeeByName(userName.trimmed(), employee);
    // Trimmed on both sides and compared case-sensitively, as for users.
    if (employee.UserName().trimmed() != userName.trimmed())
        return lrUnknownUser;
    const auto store = [this, id = employee.Id()](const QString &stored) { m_dataSet->UpdateEmployeePassword(id, stored); };
    // A successful check leaves a store callback bound to this employee's row, for use by a later
    // rehash.
    return VerifyPassword(password, employee.Password(), store) ? lrSuccess : lrWrongPassword;
}

// Checks the password against the stored hash. The verdict is remembered so that a repeat check of
// the same pair within one login costs nothing.
bool TClient::VerifyPassword(const QString &password, const QString &stored, const std::function<void(const QString &)> &store)
{
    // Login paths call CheckUser more than once; for example, ResumeUserFlat checks first and
    // LoginUserAccount then checks again. The same stored hash and password return the remembered
    // verdict without hashing or consulting the attempt limiter.
    if (m_verifiedPassword && m_verifiedPassword->Stored == stored && m_verifiedPassword->Password == password)
        return m_verifiedPassword->Verdict.Matches;
    // When the limiter refuses, the result looks like a mismatch, so callers report
    // lrWrongPassword. This method only asks the limiter; it does not count the attempt.
    if (!PasswordAttemptAllowed())
        return false;
    const PasswordHash::Verdict verdict = PasswordHash::verify(password, stored);
    // Replaces any earlier verdict. It keeps the callback so RehashVerifiedPassword can write back
    // without knowing the account kind.
    m_verifiedPassword = {stored, password, verdict, store};
    return verdict.Matches;
}

void TClient::RehashVerifiedPassword()
{
    // Does nothing unless the last verification flagged the stored hash as needing a rehash.
    if (!m_verifiedPassword || !m_verifiedPassword->Verdict.NeedsRehash)
        return;
    try {
        const QString stored = PasswordHash::hash(m_verifiedPassword->Password);
        m_verifiedPassword->Store(stored);
        // Remembering the new stored hash keeps the cache in step with the database. The next
        // check, which loads the new hash, still matches the cached entry.
        m_verifiedPassword->Stored = stored;
        // Cleared only after a successful store, so a failure leaves the flag set and a later call
        // tries again.
        m_verifiedPassword->Verdict.NeedsRehash = false;
    } catch (const std::exception &error) {
        // The exception is logged and not passed on; the login that led here stands.
        qWarning("station %d: a password could not be stored anew: %s", m_item.Id(), error.what());
    }
}

bool TClient::PasswordAttemptAllowed() const
{
    // Asks the limiter at the current moment on the client's clock.
    return m_passwordAttempts.allows(Moment::fromDateTime(Now()));
}

bool TClient::TakePasswordHash()
{
    // Unlike VerifyPassword, this also counts the attempt. It is used where every call hashes,
    // such as account creation.
    if (!PasswordAttemptAllowed())
        return false;
    CountPasswordAttempt();
    return true;
}

void TClient::CountPasswordAttempt()
{
    // The log line appears when count reports that the limit has been reached. It names the limit
    // and the pause in seconds.
    if (m_passwordAttempts.count(Moment::fromDateTime(Now())))
        qWarning("station %d: %d password checks without a login or new accounts in a row; its password checks and new accounts are "
                 "refused for %lld s",
                 m_item.Id(), PasswordAttempts::Limit, qint64(std::chrono::duration_cast<std::chrono::seconds>(PasswordAttempts::Pause).count()));
}

// --- Logins -----------------------------------------------------------------------------------

TLoginResult TClient::LoginUser(const QString &userName, const QString &password)
{
    // The station sends a password, so the station check set will apply.
    return LoginUserAccount(userName, &password);
}

TLoginResult TClient::LoginUserByName(const QString &userName)
{
    // Without a password the console check set applies, and no password is verified.
    return LoginUserAccount(userName, nullptr);
}

TLoginResult TClient::LoginUserAccount(const QString &userName, const QString *password)
{
    // A flat rate that is still running is taken up before anything else. When it is, no credit
    // check or new booking happens.
    if (ResumeUserFlat(userName, PasswordOf(password), password != nullptr))
        return lrSuccess;
    // Reached also when the resume's own check failed for lack of a database; this turns that case
    // into an explicit result.
    if (!HasDatabase())
        return lrNoDatabase;
    TAccountFlatId flat;
    // An account with a flat rate id on record books that flat rate instead of starting a metered
    // session.
    m_dataSet->GetAccountFlatId(TAccountType::atUser, m_dataSet->FindUserId(userName.trimmed()), flat);
    if (flat.Found)
        return BookUserFlat(userName, password, flat.FlatId);
    const TLoginResult result = CheckUser(userName, PasswordOf(password),
                                          password ? LoginCheckSets::StationUserLogin : LoginCheckSets::ConsoleUserLogin);
    // The id is looked up again by the trimmed name, the same key the check used.
    if (result == lrSuccess)
        StartUser(m_dataSet->FindUserId(userName.trimmed()));
    return result;
}

TLoginResult TClient::LoginCode(const QString &code)
{
    // Same order as for users: resume, then a stored flat rate, then a metered code session.
    if (ResumeCodeFlat(code))
        return lrSuccess;
    if (!HasDatabase())
        return lrNoDatabase;
    TAccountFlatId flat;
    m_dataSet->GetAccountFlatId(TAccountType::atCode, m_dataSet->FindCodeId(code.trimmed()), flat);
    if (flat.Found)
        return LoginCodeFlat(code, flat.FlatId);
    const TLoginResult result = CheckCode(code, LoginCheckSets::CodeLogin);
    if (result == lrSuccess)
        StartCode(m_dataSet->FindCodeId(code.trimmed()));
    return result;
}

TLoginResult TClient::LoginEmployee(const QString &userName, const QString &password)
{
    const TLoginResult result = CheckEmployee(userName, password);
    // The employee id is looked up by the trimmed name only after the check has succeeded.
    if (result == lrSuccess)
        StartEmployee(m_dataSet->FindEmployeeId(userName.trimmed()));
    return result;
}

// --- Flat rates -------------------------------------------------------------------------------

void TClient::StartUserFlat(int accountId, TDateTime endTime)
{
    // Thin wrapper that fixes the account kind.
    StartFlat(TAccountType::atUser, accountId, endTime);
}

void TClient::StartCodeFlat(int codeId, TDateTime endTime)
{
    StartFlat(TAccountType::atCode, codeId, endTime);
}

void TClient::StartFlat(TAccountType kind, int accountId, TDateTime endTime)
{
    // A flat rate stored for a session that then cannot start would be taken up later unpaid.
    if (m_session || !HasDatabase() || !HasStationRow())
        return;
    try {
        // The end time is stored before the session starts; a failed store leaves no session
        // behind.
        m_dataSet->SetFlatEndTime(kind, accountId, {true, endTime});
    } catch (const std::exception &error) {
        qWarning("the flat rate of account %d could not be stored: %s", accountId, error.what());
        return;
    }
    // StartSessionObject may leave m_session empty, which is why callers test m_session
    // afterwards.
    StartSessionObject(NewFlatSession(m_clock, kind, accountId, endTime));
}

bool TClient::ResumeUserFlat(const QString &userName, const QString &password, bool withPassword)
{
    // The check set depends on whether a password came with the login.
    const TLoginResult checked = withPassword
        ? CheckUser(userName, password, LoginCheckSets::UserWithPassword)
        : CheckUser(userName, QString(), LoginCheckSets::UserWithoutPassword);
    // Any refused check, an existing session or a missing database means there is nothing to
    // resume. The caller then goes on with an ordinary login.
    if (checked != lrSuccess || m_session || !HasDatabase())
        return false;
    return ResumeFlat(TAccountType::atUser, m_dataSet->FindUserId(userName.trimmed()));
}

bool TClient::ResumeCodeFlat(const QString &code)
{
    if (CheckCode(code, LoginCheckSets::CodeFlatResume) != lrSuccess || m_session || !HasDatabase())
        return false;
    return ResumeFlat(TAccountType::atCode, m_dataSet->FindCodeId(code.trimmed()));
}

bool TClient::ResumeFlat(TAccountType kind, int accountId)
{
    TFlatEndInfo flat;
    m_dataSet->GetFlatEndTime(kind, accountId, flat);
    if (!flat.HasFlat)
        return false;
    // Still running, to the millisecond.
    if (!Moment::fromDateTime(flat.EndTime).isBefore(Moment::fromDateTime(Now()))) {
        StartSessionObject(NewFlatSession(m_clock, kind, accountId, flat.EndTime));
        // Reports success only if the session object was actually started.
        return m_session != nullptr;
    }
    // It has run out: the login goes on as if none had been booked.
    m_dataSet->SetFlatEndTime(kind, accountId, TFlatEndInfo());
    return false;
}

TLoginResult TClient::LoginUserFlat(const QString &userName, const QString &password, const QString &flatId)
{
    return BookUserFlat(userName, &password, flatId);
}

TLoginResult TClient::LoginUserFlatByName(const QString &userName, const QString &flatId)
{
    return BookUserFlat(userName, nullptr, flatId);
}

TLoginResult TClient::BookUserFlat(const QString &userName, const QString *password, const QString &flatId)
{
    // Any exception from the resume, check or booking is handled by GuardedBooking instead of
    // escaping the message handler.
    return GuardedBooking([&] {
        // A flat rate already running for this user is resumed rather than sold a second time.
        if (ResumeUserFlat(userName, PasswordOf(password), password != nullptr))
            return lrSuccess;
        // CheckUserFlat tests the credit against the flat price, not against the tariff.
        const TLoginResult result = CheckUserFlat(userName, PasswordOf(password),
                                                  password ? LoginCheckSets::StationUserLogin : LoginCheckSets::ConsoleUserLogin, flatId);
        if (result != lrSuccess)
            return result;
        // The id comes from the trimmed name, matching the check just passed.
        return BookFlat(TAccountType::atUser, m_dataSet->FindUserId(userName.trimmed()), flatId);
    });
}

TLoginResult TClient::LoginCodeFlat(const QString &code, const QString &flatId)
{
    // Follows the same steps as BookUserFlat, with the code check set.
    return GuardedBooking([&] {
        if (ResumeCodeFlat(code))
            return lrSuccess;
        const TLoginResult result = CheckCodeFlat(code, LoginCheckSets::CodeLogin, flatId);
        if (result != lrSuccess)
            return result;
        return BookFlat(TAccountType::atCode, m_dataSet->FindCodeId(code.trimmed()), flatId);
    });
}

TLoginResult TClient::GuardedBooking(const std::function<TLoginResult()> &booking)
{
    try {
        // Runs the whole booking inside the try block, so failures in the middle are caught here.
        return booking();
    } catch (const std::exception &error) {
        qWarning("a flat rate booking on station %d failed: %s", m_item.Id(), error.what());
        // Success only when the customer really got a session.
        return m_session ? lrSuccess : lrNoDatabase;
    }
}

TLoginResult TClient::BookFlat(TAccountType kind, int accountId, const QString &flatId)
{
    TFlatRateInfo flat;
    // Loaded again here because CheckAccount keeps only the price, while the booking also needs
    // the end time and the number of seconds.
    m_dataSet->LoadFlatRate(flatId, flat);
    if (flat.Id == -1)
        return lrFlatRateNotFound;
    // Stores the end time and starts the session. It returns without doing anything if a session
    // already exists or the database is unavailable.
    StartFlat(kind, accountId, flat.EndTime);
    // StartFlat gives no result, so an absent session is the only sign that it failed.
    if (!m_session)
        return lrNoDatabase;
    // Paid from the account's credit through the session, which lowers its start credit.
    const SessionCall call(*this);
    // Without a server, the tax is a default-constructed Currency.
    const Currency vat = m_server ? m_server->Settings().Tax : Currency();
    // The sale line is built from the flat rate's seconds, its price and the tax, dated now.
    const TSaleRec line = FlatRateSaleLine(flat.Seconds, flat.Price, vat, Now());
    // Named before the sale, which may end the session.
    const QString account = m_session->AccountName();
    // A booking is reported only when the session's sale succeeds. Either way the login succeeds,
    // because the session is already running.
    if (m_session->Sales().SellOne(line))
        ReportBooking(Booking::ofSale(line, account));
    return lrSuccess;
}
