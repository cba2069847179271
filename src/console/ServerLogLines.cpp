/*
 * Builds the English lines of the operator's log that tell of bookings, refusals and sessions, as
 * free functions with no state. Private helpers quote station text on one line, write amounts
 * through the server's settings, and name session kinds and ways of paying. The public functions
 * join those pieces into one line each, with a fallback wording for enum values outside the cases
 * they know.
 */
#include "console/ServerLogLines.h"

#include "link/LoginResultMeaning.h"

namespace {

// A station's text on one line, between quotes.
QString Quoted(const QString &text)
{
    // simplified collapses line breaks and runs of blanks: "a  b\n" becomes "a b" between quotes.
    return u'"' + text.simplified() + u'"';
}

// An amount as the console writes it; a format whose symbol is empty leaves a blank beside it.
QString Money(Currency amount, const TServerSettingRec &settings)
{
    // trimmed drops the blank an empty symbol leaves at either end.
    return settings.CurrencyText(amount).trimmed();
}

QString SessionKindName(TSessionType kind)
{
    switch (kind) {
    case TSessionType::stPostpaid: return QStringLiteral("pay-later");
    case TSessionType::stPrepaid: return QStringLiteral("prepaid");
    case TSessionType::stUser: return QStringLiteral("user");
    case TSessionType::stCode: return QStringLiteral("prepaid code");
    case TSessionType::stEmployee: return QStringLiteral("employee");
    case TSessionType::stGuest: return QStringLiteral("guest");
    case TSessionType::stNone: break;
    }
    // stNone and any value outside the enum give "no", hence "no session".
    return QStringLiteral("no");
}

// user session for "ann"
QString SessionName(TSessionType kind, const QString &accountName)
{
    const QString name = SessionKindName(kind) + QStringLiteral(" session");
    // Without an account name the line stops at the kind: "guest session".
    return accountName.isEmpty() ? name : name + QStringLiteral(" for ") + Quoted(accountName);
}

QString PaidText(TPayType payType)
{
    switch (payType) {
    case TPayType::ptCash: return QStringLiteral("paid in cash");
    case TPayType::ptCredit: return QStringLiteral("paid from the credit");
    case TPayType::ptDebit: return QStringLiteral("to be paid with the session");
    case TPayType::ptMachineCash: return QStringLiteral("paid in cash at the station");
    case TPayType::ptCode: return QStringLiteral("paid with a prepaid code");
    case TPayType::ptPayPal: return QStringLiteral("paid online");
    }
    // A pay type outside the listed ones still reads as paid.
    return QStringLiteral("paid");
}

// The account of a sale: ", for the account "ann"", nothing for a sale without one.
QString ForAccount(const QString &accountName)
{
    return accountName.isEmpty() ? QString() : QStringLiteral(", for the account ") + Quoted(accountName);
}

// Where credit went: to an account, else into the session it was paid into.
QString CreditDestination(const QString &accountName)
{
    return accountName.isEmpty() ? QStringLiteral("into the session") : QStringLiteral("to the account ") + Quoted(accountName);
}

} // namespace

namespace ServerLogLines {

QString Station(int id, const QString &name)
{
    return QStringLiteral("station %1 %2").arg(id).arg(Quoted(name));
}

QString Booked(const Booking &booked, const TServerSettingRec &settings)
{
    const QString amount = Money(booked.Amount, settings);
    const QString paid = PaidText(booked.PayType);
    switch (booked.Kind) {
    case BookingKind::CashTopUp:
        // "top-up of 2.50 paid in cash, into the session" when no account is named.
        return QStringLiteral("top-up of %1 %2, %3").arg(amount, paid, CreditDestination(booked.AccountName));
    case BookingKind::PrepaidStart:
        return QStringLiteral("prepaid session bought for %1 %2").arg(amount, paid);
    case BookingKind::AccountCreation:
        return QStringLiteral("user account %1 created with a credit of %2").arg(Quoted(booked.AccountName), amount);
    case BookingKind::Sale:
        // ForAccount begins with a comma, so it follows the paid text with no blank.
        return QStringLiteral("sale of %1 for %2 %3%4").arg(Quoted(booked.WareName), amount, paid, ForAccount(booked.AccountName));
    case BookingKind::CreditTransfer:
        return QStringLiteral("credit of %1 moved from the prepaid code %2 %3")
            .arg(amount, Quoted(booked.SourceCode), CreditDestination(booked.AccountName));
    case BookingKind::TicketSale:
        return QStringLiteral("ticket %1 sold for %2 %3").arg(Quoted(booked.AccountName), amount, paid);
    }
    // A booking kind outside the switch still names amount and payment.
    return QStringLiteral("booking of %1 %2").arg(amount, paid);
}

QString Refused(TLoginResult code, const QString &languageText, const QString &triedName)
{
    // A name of only blanks counts as no name.
    const QString request = triedName.trimmed().isEmpty() ? QStringLiteral("request") : QStringLiteral("request for ") + Quoted(triedName);
    // The language's text wins when it has one; otherwise LoginResultMeaning gives the meaning.
    const QString meaning = languageText.isEmpty() ? LoginResultMeaning(code) : languageText;
    // The code is written as its integer value.
    return QStringLiteral("%1 refused with code %2: %3").arg(request).arg(int(code)).arg(meaning);
}

QString SessionStarted(TSessionType kind, const QString &accountName, bool restored)
{
    return SessionName(kind, accountName) + (restored ? QStringLiteral(" restored") : QStringLiteral(" started"));
}

QString SessionEnded(const SessionSummary &summary, const TServerSettingRec &settings)
{
    return QStringLiteral("%1 ended after %2, cost %3")
        .arg(SessionName(summary.SessionType, summary.AccountName), Duration(summary.Seconds), Money(summary.Cost, settings));
}

QString Duration(qint64 seconds)
{
    // Negative input clamps to 0, giving "0:00:00".
    const qint64 whole = qMax<qint64>(0, seconds);
    // Hours do not wrap at a day: 90061 seconds gives 25 hours, 1 minute and 1 second, "25:01:01".
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600)
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace ServerLogLines
