/*
 * Turns typed command lines into StationCommands. splitLine breaks a line into words,
 * splitArguments cuts program arguments at ';', and parse looks the first word up in the Commands
 * table. The entry's usage text sets the allowed argument count through Arguments, and its builder
 * reads and checks each value, either encoding a message for the server or naming a simulator
 * action such as wait or sleep. Every reader reports a bad value by throwing CommandError, which
 * parse turns into an error text followed by the command's usage. help renders the same table.
 */
#include "station/StationCommands.h"

#include "base/TextUtils.h"
#include "link/StationMessages.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

namespace StationCommands {

namespace {

// Thrown by the value readers below; parse() turns it into the error of the command.
struct CommandError
{
    QString message;
};

// Never returns, because control leaves through the exception; choiceValue therefore ends on a
// call to it without a return statement.
[[noreturn]] void fail(const QString &message)
{
    throw CommandError{message};
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// --- Values -----------------------------------------------------------------------------------

// A text must reach the server as typed: refused rather than cut or changed on the way.
template<int N>
void setText(Wire::String<N> &field, const QString &value, const QString &what)
{
    // The encoding is checked before the length, so that N is compared with a count of single-byte
    // Windows-1252 characters.
    if (!Windows1252::canEncode(value))
        fail(QStringLiteral("%1 %2 has characters that Windows-1252 cannot carry").arg(what, quoted(value)));
    if (Windows1252::encode(value).size() > N)
        fail(QStringLiteral("%1 %2 is longer than %3 characters").arg(what, quoted(value)).arg(N));
    field = value;
}

Currency amountValue(const QString &value, const QString &what)
{
    // The C locale is passed rather than the system's, which matches the point in the example 2.50
    // of the message.
    const auto amount = Currency::parse(value, QLocale::c());
    if (!amount)
        fail(QStringLiteral("%1 %2 is not an amount such as 2.50").arg(what, quoted(value)));
    return *amount;
}

qint32 integerValue(const QString &value, const QString &what)
{
    bool ok = false;
    // toInt fails on text that is not a decimal integer in the 32-bit range, so "2.0" and
    // "3000000000" are both refused.
    const qint32 number = value.toInt(&ok);
    if (!ok)
        fail(QStringLiteral("%1 %2 is not a whole number").arg(what, quoted(value)));
    return number;
}

int millisecondsValue(const QString &value, const QString &what)
{
    bool ok = false;
    const double seconds = QLocale::c().toDouble(value, &ok);
    // isfinite is needed because a NaN fails neither comparison. The upper bound keeps the result
    // within int: 2147483.647 seconds is the largest accepted. "0.5" gives 500, and "0.0004"
    // rounds to 0.
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds * 1000 > INT_MAX)
        fail(QStringLiteral("%1 %2 is not a number of seconds such as 5 or 0.5").arg(what, quoted(value)));
    return int(std::lround(seconds * 1000));
}

// "1990-04-01" or "2024-05-06T14:30:00", local time.
TDateTime dateTimeValue(const QString &value, const QString &what)
{
    // With Qt::ISODate, a date alone is read as midnight of that day.
    const QDateTime dateTime = QDateTime::fromString(value, Qt::ISODate);
    if (!dateTime.isValid())
        fail(QStringLiteral("%1 %2 is not a date such as 1990-04-01 or 2024-05-06T14:30").arg(what, quoted(value)));
    return DateTime::fromQDateTime(dateTime);
}

// The names by which the enumerations are typed: the value's name without its prefix
// ("print"), with it ("wtPrint"), in any letter case, or the ordinal.
template<typename E>
struct Choices;

template<>
struct Choices<TWareType>
{
    static constexpr const char *prefix = "wt";
    // choiceValue casts a name's index straight to the enumeration, so this order must follow
    // TWareType's declaration; the same holds for the two lists below.
    static constexpr std::array names{"product", "code", "print", "credit", "minutes", "application", "url", "another", "credit-transfer"};
};

template<>
struct Choices<TPayType>
{
    static constexpr const char *prefix = "pt";
    static constexpr std::array names{"cash", "credit", "debit", "machine-cash", "code", "paypal"};
};

template<>
struct Choices<TBreakType>
{
    static constexpr const char *prefix = "bt";
    static constexpr std::array names{"none", "pause", "service"};
};

QString normalisedName(QString name)
{
    // Dashes are dropped and letters lowered, so "Credit-Transfer" and "credittransfer" both match
    // "credit-transfer".
    return name.remove(u'-').toLower();
}

template<typename E>
E choiceValue(const QString &value, const QString &what)
{
    // Each name is tried plain, with the prefix, and as its index. For TPayType, "machine-cash",
    // "MachineCash", "ptMachineCash" and "3" all give the fourth value. The names are gathered as
    // the loop goes, but only for the error message after nothing matched.
    const QString typed = normalisedName(value);
    const QString prefix = QString::fromLatin1(Choices<E>::prefix);
    QStringList known;
    for (std::size_t ordinal = 0; ordinal < Choices<E>::names.size(); ++ordinal) {
        const QString name = QString::fromLatin1(Choices<E>::names[ordinal]);
        const QString plain = normalisedName(name);
        if (typed == plain || typed == prefix + plain || typed == QString::number(ordinal))
            return static_cast<E>(ordinal);
        known.append(name);
    }
    fail(QStringLiteral("%1 %2 is not one of %3").arg(what, quoted(value), known.join(QStringLiteral(", "))));
}

// A message type by its name ("smResult", "result", "Session-Status": any letter case, dashes
// ignored) or its number.
std::optional<quint8> messageTypeNamed(const QString &value)
{
    const QString typed = normalisedName(value);
    // Every byte value is scanned, and only those StationMessageTypeFromByte accepts are kept, so
    // the names come from the message definitions. mid(2) drops the first two letters, as in
    // smresult to result. The number is compared with the text as typed, so "024" does not match
    // 24.
    for (int byte = 0; byte <= 255; ++byte) {
        if (!StationMessageTypeFromByte(quint8(byte)))
            continue;
        const QString name = normalisedName(StationMessageTypeName(quint8(byte)));
        if (typed == name || typed == name.mid(2) || value == QString::number(byte))
            return quint8(byte);
    }
    return std::nullopt;
}

// --- Arguments --------------------------------------------------------------------------------

// What a command's usage text ("NAME PASSWORD [GUID]", "LINE...", "[FIELD=VALUE...]") says about
// the number of its arguments, and the name of each for the error messages.
struct Arity
{
    qsizetype required = 0;
    qsizetype optional = 0;
    // When set, any number of words beyond required plus optional is accepted.
    bool variadic = false;
    QStringList names;
};

// Each space-separated item counts as one argument, optional if it opens with '['. A trailing ...
// makes the command variadic, and the name is the leading run of capitals and dashes. "NAME
// PASSWORD [GUID]" gives 2 required, 1 optional, and the names NAME, PASSWORD, GUID.
// "TYPE[,TYPE...]" is one required argument named TYPE and not variadic, since it ends in "...]"
// without opening with '['.
Arity arityOf(const char *usage)
{
    Arity arity;
    for (const QString &item : QString::fromLatin1(usage).split(u' ', Qt::SkipEmptyParts)) {
        const bool optional = item.startsWith(u'[');
        arity.variadic |= optional ? item.endsWith(QStringLiteral("...]")) : item.endsWith(QStringLiteral("..."));
        (optional ? arity.optional : arity.required) += 1;
        QString name;
        for (const QChar c : QStringView(item).sliced(optional ? 1 : 0)) {
            if (!c.isUpper() && c != u'-')
                break;
            name += c;
        }
        arity.names.append(name);
    }
    return arity;
}

// Key=value arguments ("city=Berlin") after the positional ones, each key at most once.
class Fields
{
public:
    // A word without '=' or with a key not in keys is refused, and the error lists the allowed
    // keys. The value is everything after the first '=', so "mail=a=b" gives a=b, and "city="
    // counts as given with an empty value.
    Fields(const QStringList &words, const QList<QLatin1StringView> &keys)
    {
        for (const QString &word : words) {
            const qsizetype equals = word.indexOf(u'=');
            const QString key = word.left(equals);
            if (equals < 0 || !keys.contains(key)) {
                QStringList known;
                for (const QLatin1StringView k : keys)
                    known.append(k);
                fail(QStringLiteral("%1 is not one of %2=VALUE").arg(quoted(word), known.join(u'|')));
            }
            if (m_values.contains(key))
                fail(QStringLiteral("%1 is given twice").arg(key));
            m_values.insert(key, word.sliced(equals + 1));
        }
    }

    bool has(const char *key) const { return m_values.contains(QLatin1StringView(key)); }
    QString text(const char *key) const { return m_values.value(QLatin1StringView(key)); }

    template<int N>
    void setText(const char *key, Wire::String<N> &field) const
    {
        if (has(key))
            StationCommands::setText(field, text(key), QString::fromLatin1(key));
    }
    TDateTime dateTime(const char *key, TDateTime fallback) const
    {
        return has(key) ? dateTimeValue(text(key), QString::fromLatin1(key)) : fallback;
    }

    Currency amount(const char *key, Currency fallback) const
    {
        return has(key) ? amountValue(text(key), QString::fromLatin1(key)) : fallback;
    }
    qint32 integer(const char *key, qint32 fallback) const
    {
        return has(key) ? integerValue(text(key), QString::fromLatin1(key)) : fallback;
    }
    template<typename E>
    E choice(const char *key, E fallback) const
    {
        return has(key) ? choiceValue<E>(text(key), QString::fromLatin1(key)) : fallback;
    }

private:
    // Keyed by the typed key, which the constructor has already matched against the allowed list.
    QHash<QString, QString> m_values;
};

class Arguments
{
public:
    // The word count is checked against the usage once, here. A builder may then read every
    // required position without a check, while optional ones need has.
    Arguments(const char *usage, QStringList words, const StationCommandContext &context)
        : m_arity(arityOf(usage))
        , m_words(std::move(words))
        , m_context(context)
    {
        if (m_words.size() < m_arity.required)
            fail(QStringLiteral("missing %1").arg(m_arity.names.at(m_words.size())));
        if (!m_arity.variadic && m_words.size() > m_arity.required + m_arity.optional)
            fail(QStringLiteral("too many arguments"));
    }

    const StationCommandContext &context() const { return m_context; }
    bool has(qsizetype i) const { return i < m_words.size(); }
    const QString &word(qsizetype i) const { return m_words.at(i); }
    QStringList from(qsizetype i) const { return m_words.mid(i); }
    // Positions past the last named one, as in the later words of a variadic argument, take the
    // last name of the usage.
    QString name(qsizetype i) const { return m_arity.names.at(qMin(i, m_arity.names.size() - 1)); }

    template<int N>
    void setText(Wire::String<N> &field, qsizetype i) const { StationCommands::setText(field, word(i), name(i)); }
    Currency amount(qsizetype i) const { return amountValue(word(i), name(i)); }
    int milliseconds(qsizetype i) const { return millisecondsValue(word(i), name(i)); }

private:
    Arity m_arity;
    QStringList m_words;
    // Held by reference, so an Arguments must not outlive the context passed to parse.
    const StationCommandContext &m_context;
};

// --- Commands ---------------------------------------------------------------------------------

StationCommand sending(QByteArray payload)
{
    StationCommand command;
    // Only the payload is set; every other field keeps its default, as simulatorStep likewise sets
    // only the action.
    command.payload = std::move(payload);
    return command;
}

StationCommand simulatorStep(StationCommand::Action action)
{
    StationCommand command;
    command.action = action;
    return command;
}

// A record of text fields only, filled from the arguments in the order of the fields.
template<typename R, typename... Field>
R textRecord(const Arguments &a, Field R::*...fields)
{
    R record;
    qsizetype i = 0;
    (a.setText(record.*fields, i++), ...);
    return record;
}

TLoginRec login(const Arguments &a)
{
    return textRecord(a, &TLoginRec::UserName, &TLoginRec::Password);
}

TCodeRec code(const Arguments &a)
{
    return textRecord(a, &TCodeRec::Code);
}

// The personal fields of an account; the server takes over every one of them when it saves.
const QList<QLatin1StringView> AccountKeys = {"first"_L1, "last"_L1, "birthday"_L1, "address"_L1, "zip"_L1, "city"_L1, "phone"_L1, "mail"_L1};

// Called with account-create's keys too. There "user" and "password" cannot be given, so those two
// lines keep the values accountCreate took from the positional words. Birthday becomes 0 when
// absent instead of keeping the constructed value.
void setAccountFields(TAccountDataRec &account, const Fields &fields)
{
    fields.setText("user", account.UserName);
    fields.setText("first", account.FirstName);
    fields.setText("last", account.LastName);
    account.Birthday = fields.dateTime("birthday", 0);
    fields.setText("address", account.Adress);
    fields.setText("zip", account.Zip);
    fields.setText("city", account.City);
    fields.setText("phone", account.Phone);
    fields.setText("mail", account.Mail);
    fields.setText("password", account.Password);
}

StationCommand accountCreate(const Arguments &a)
{
    TAccountDataRec account;
    // The positional words are set first; setAccountFields below must not overwrite them, which
    // holds because AccountKeys lacks user and password.
    a.setText(account.UserName, 0);
    a.setText(account.Password, 1);
    setAccountFields(account, Fields(a.from(2), AccountKeys));
    return sending(StationMessages::accountCreate(account));
}

StationCommand accountSave(const Arguments &a)
{
    // Saving also allows user and password as fields, because there are no positional arguments
    // here.
    const Fields fields(a.from(0), AccountKeys + QList{"user"_L1, "password"_L1});
    TAccountDataRec account;
    setAccountFields(account, fields);
    // The server changes the password only when told so.
    account.PasswordChanged = fields.has("password");
    return sending(StationMessages::accountDataSave(account));
}

// "ID:QUANTITY:PRICE[:VAT[:NAME]]"; the name is last, so that it may hold colons itself.
TOrderRec orderLine(const QString &word)
{
    // "7:2:1.50:19:Tea: green" gives ID 7, quantity 2, price 1.50, VAT 19 and the name "Tea:
    // green" rejoined from the rest. "7:2" has too few parts.
    const QStringList parts = word.split(u':');
    if (parts.size() < 3)
        fail(QStringLiteral("order line %1 is not ID:QUANTITY:PRICE[:VAT[:NAME]]").arg(quoted(word)));
    const QString what = QStringLiteral("in order line %1,").arg(quoted(word));
    TOrderRec line;
    line.ProdID = integerValue(parts[0], what + QStringLiteral(" ID"));
    line.Quantity = integerValue(parts[1], what + QStringLiteral(" QUANTITY"));
    line.Price = amountValue(parts[2], what + QStringLiteral(" PRICE"));
    // Without VAT or NAME, those members keep their constructed values.
    if (parts.size() > 3)
        line.PercentVAT = amountValue(parts[3], what + QStringLiteral(" VAT"));
    if (parts.size() > 4)
        setText(line.ProdName, parts.mid(4).join(u':'), what + QStringLiteral(" NAME"));
    return line;
}

StationCommand order(const Arguments &a)
{
    QList<TOrderRec> lines;
    // LINE... is required, so at least one line is sent. The first bad line aborts the whole
    // command, and nothing is sent.
    for (const QString &word : a.from(0))
        lines.append(orderLine(word));
    return sending(StationMessages::order(lines));
}

StationCommand sale(const Arguments &a)
{
    // The fields start after NAME and AMOUNT, the two positional words.
    const Fields fields(a.from(2), {"ware"_L1, "pay"_L1, "id"_L1, "quantity"_L1, "vat"_L1, "paid"_L1, "date"_L1});
    TSaleRec sale;
    a.setText(sale.WareName, 0);
    sale.Amount = a.amount(1);
    // The default date is the context's time, supplied by the caller, not a clock read here.
    sale.Date = fields.dateTime("date", a.context().now);
    // A station books print jobs, which stay unpaid with the session.
    sale.WareType = fields.choice("ware", TWareType::wtPrint);
    sale.PayType = fields.choice("pay", TPayType::ptDebit);
    sale.WareID = fields.integer("id", -1);
    sale.Quantity = fields.integer("quantity", 1);
    sale.PercentVAT = fields.amount("vat", Currency());
    // Defaults to the amount just parsed, which is why Amount is set before this line.
    sale.PayAmount = fields.amount("paid", sale.Amount);
    return sending(StationMessages::sale(sale));
}

StationCommand message(const Arguments &a)
{
    QStringList words = a.from(0);
    // The text needs no quotes, so a last word in braces is taken for an addressee's GUID.
    const QString addressee = words.size() > 1 && words.last().startsWith(u'{') ? words.takeLast() : ServerGuid.toString();
    TMessageRec message;
    message.Sender = a.context().stationName;
    setText(message.Text, words.join(u' '), a.name(0));
    if (!IsGuidText(addressee))
        fail(QStringLiteral("GUID %1 is not a GUID such as %2").arg(quoted(addressee), ServerGuid));
    message.Guid = addressee;
    return sending(StationMessages::message(message));
}

using Builder = StationCommand (*)(const Arguments &);

struct CommandDefinition
{
    // parse matches this name exactly, but waitedTypes matches it in any letter case and ignoring
    // dashes.
    const char *name;
    const char *usage;
    const char *summary;
    Builder build;
    // The messages by which the server answers the command, as a wait names them; empty for
    // a command that gets no answer of its own.
    const char *answers;
};

// Needs the commands' answers, defined below.
StationCommand wait(const Arguments &a);

// The listing order of help, and the search order of parse and waitedTypes, which both take the
// first matching entry. Every name in an answers string must be one messageTypeNamed recognises,
// because waitedTypes takes its value.
const CommandDefinition Commands[] = {
    {"logout", "", "log out of the running session", [](const Arguments &) { return sending(StationMessages::logoutRequest()); },
     "smSession,smLoggedOut"},
    {"postpaid", "", "start a pay-later session", [](const Arguments &) { return sending(StationMessages::postpaidStart()); },
     "smSession,smResult"},
    {"prepaid", "AMOUNT", "start a prepaid session paid with cash inserted here",
     [](const Arguments &a) { return sending(StationMessages::prepaidStart(a.amount(0))); }, "smSession,smResult"},
    // Too little credit for a user login is answered with the account's credit.
    {"login-user", "NAME PASSWORD", "log in with a user account", [](const Arguments &a) { return sending(StationMessages::userLogin(login(a))); },
     "smSession,smResult,smAccountInfo"},
    {"login-code", "CODE", "log in with a prepaid code", [](const Arguments &a) { return sending(StationMessages::codeLogin(code(a))); },
     "smSession,smResult"},
    {"login-employee", "NAME PASSWORD", "log in as an employee",
     [](const Arguments &a) { return sending(StationMessages::employeeLogin(login(a))); }, "smSession,smResult"},
    {"guest", "", "start a guest session", [](const Arguments &) { return sending(StationMessages::guestStart()); }, "smSession,smResult"},
    {"flat-login-user", "NAME PASSWORD FLAT-ID", "book a flat rate on a user account and log in",
     [](const Arguments &a) {
         return sending(StationMessages::userFlatLogin(
             textRecord(a, &TUserFlatLoginRec::UserName, &TUserFlatLoginRec::Password, &TUserFlatLoginRec::FlatId)));
     },
     "smSession,smResult,smAccountInfo"},
    {"flat-login-code", "CODE FLAT-ID", "book a flat rate on a prepaid code and log in",
     [](const Arguments &a) { return sending(StationMessages::codeFlatLogin(textRecord(a, &TCodeFlatLoginRec::Code, &TCodeFlatLoginRec::FlatId))); },
     "smSession,smResult"},
    {"account-create", "NAME PASSWORD [FIELD=VALUE...]",
     "create a user account; fields first, last, birthday (1990-04-01), address, zip, city, phone, mail", accountCreate,
     "smAccountCreate,smResult"},
    {"account-data", "", "ask for the logged-in user's personal data", [](const Arguments &) { return sending(StationMessages::accountDataRequest()); },
     "smAccountData"},
    {"account-save", "[FIELD=VALUE...]",
     "save the logged-in user's data; fields as account-create and user, password; a field not given is saved empty",
     accountSave, "smAccountDataSave"},
    {"account-info", "NAME PASSWORD", "ask for a user account's credit",
     [](const Arguments &a) { return sending(StationMessages::accountInfo(textRecord(a, &TAccountInfoRec::UserName, &TAccountInfoRec::Password))); },
     "smAccountInfo,smResult"},
    // A booking onto an account shows the account's credit first; the booking confirms it.
    {"account-cash-credit", "AMOUNT NAME [PASSWORD]", "buy credit for a user account with cash inserted here",
     [](const Arguments &a) {
         // AMOUNT comes first, so the user name is word 1 and the optional password is word 2,
         // read only when present.
         TAccountCashRec record;
         record.Amount = a.amount(0);
         a.setText(record.UserName, 1);
         if (a.has(2))
             a.setText(record.Password, 2);
         return sending(StationMessages::accountCashCredit(record));
     },
     "smCreditBooked,smResult"},
    {"cash-credit", "AMOUNT", "top up the running prepaid session with cash",
     [](const Arguments &a) { return sending(StationMessages::cashCredit(a.amount(0))); }, "smCreditBooked,smResult"},
    {"code-credit", "CODE", "top up the running prepaid session with a prepaid code",
     [](const Arguments &a) { return sending(StationMessages::codeCredit(code(a))); }, "smCreditBooked,smResult"},
    {"credit-transfer", "CODE NAME PASSWORD", "move a prepaid code's credit to a user account",
     [](const Arguments &a) {
         return sending(StationMessages::creditTransfer(
             textRecord(a, &TCreditTransferRec::Code, &TCreditTransferRec::UserName, &TCreditTransferRec::Password)));
     },
     "smCreditBooked,smResult"},
    {"session-info", "", "ask for the running session's figures", [](const Arguments &) { return sending(StationMessages::sessionInfoRequest()); },
     "smSessionInfo"},
    {"products", "", "ask for the product list", [](const Arguments &) { return sending(StationMessages::productsRequest()); }, "smProducts"},
    {"sales", "", "ask for the session's or account's sales", [](const Arguments &) { return sending(StationMessages::salesRequest()); }, "smSales"},
    {"history", "", "ask for the account's past sessions", [](const Arguments &) { return sending(StationMessages::logHistoryRequest()); },
     "smLogHistory"},
    // The sales come last: waiting for them waits for the whole answer.
    {"history-and-sales", "", "ask for the past sessions, then the sales",
     [](const Arguments &) { return sending(StationMessages::historyAndSalesRequest()); }, "smSales"},
    {"stations", "", "ask for the connected stations", [](const Arguments &) { return sending(StationMessages::stationsRequest()); }, "smStations"},
    {"order", "LINE...", "order products; each LINE is ID:QUANTITY:PRICE[:VAT[:NAME]]", order, ""},
    {"sale", "NAME AMOUNT [FIELD=VALUE...]",
     "book one item; fields ware (print), pay (debit), id (-1), quantity (1), vat (0), paid (AMOUNT), date (now)", sale, ""},
    {"message", "TEXT... [GUID]", "send a text (no quotes needed) to the operator, or to another addressee's GUID ({...})", message, ""},
    {"sell-ticket", "AMOUNT", "sell a prepaid code worth the amount (ticket stations)",
     [](const Arguments &a) { return sending(StationMessages::sellTicket(a.amount(0))); }, "smTicket,smResult"},
    // The flat rates come first, but the configuration is what was asked for.
    {"configuration", "", "ask for the flat rates and the configuration again",
     [](const Arguments &) { return sending(StationMessages::configurationRequest()); }, "smConfiguration"},
    {"break", "STATE", "report the break state: none, pause or service",
     [](const Arguments &a) { return sending(StationMessages::breakState(choiceValue<TBreakType>(a.word(0), a.name(0)))); }, ""},
    {"wait", "TYPE[,TYPE...] [SECONDS]",
     "wait for the next message of one of these types not waited for yet, 10 s unless told; a TYPE is named as smResult, "
     "result or 24 (any letter case), or by a command's name for the messages that answer it",
     wait, ""},
    {"sleep", "SECONDS", "let time pass",
     [](const Arguments &a) {
         // SECONDS is required; a negative value or one too large for int milliseconds is refused.
         StationCommand command = simulatorStep(StationCommand::Action::Sleep);
         command.milliseconds = a.milliseconds(0);
         return command;
     },
     ""},
    {"print", "[TEXT...]", "print the text",
     [](const Arguments &a) {
         StationCommand command = simulatorStep(StationCommand::Action::Print);
         // The words are rejoined with single spaces, so runs of spaces between unquoted words
         // collapse, while quoted words keep theirs. With no words, the text is empty.
         command.text = a.from(0).join(u' ');
         return command;
     },
     ""},
    {"help", "", "list the commands", [](const Arguments &) { return simulatorStep(StationCommand::Action::Help); }, ""},
    {"quit", "", "disconnect and end", [](const Arguments &) { return simulatorStep(StationCommand::Action::Quit); }, ""},
};

// The types that the names of a wait stand for: a command's name (any letter case) stands for the
// messages that answer it, and takes precedence over a type of the same name.
QList<quint8> waitedTypes(const QString &names, const QString &what)
{
    // "login-code,smSales" gives smSession and smResult from the command, then smSales. A repeated
    // type is dropped, and the first-seen order is kept.
    QList<quint8> types;
    const auto add = [&types](quint8 type) {
        if (!types.contains(type))
            types.append(type);
    };
    for (const QString &name : names.split(u',')) {
        const auto command = std::find_if(std::begin(Commands), std::end(Commands), [&name](const CommandDefinition &c) {
            // An entry with an empty answers string is never matched as a command, so a name such
            // as "order" is looked up as a message type instead.
            return *c.answers && normalisedName(QString::fromLatin1(c.name)) == normalisedName(name);
        });
        if (command != std::end(Commands)) {
            for (const QString &answer : QString::fromLatin1(command->answers).split(u','))
                add(messageTypeNamed(answer).value());
        } else if (const auto type = messageTypeNamed(name)) {
            add(*type);
        } else {
            fail(QStringLiteral("%1 %2 is not a message type such as smResult or 24, nor a command the server answers").arg(what, quoted(name)));
        }
    }
    return types;
}

StationCommand wait(const Arguments &a)
{
    StationCommand command = simulatorStep(StationCommand::Action::Wait);
    command.messageTypes = waitedTypes(a.word(0), a.name(0));
    // Without SECONDS, the default applies; given SECONDS is checked like sleep's.
    command.milliseconds = a.has(1) ? a.milliseconds(1) : DefaultWaitMilliseconds;
    return command;
}

// Shared by the error messages and help, so a command without arguments shows its name without a
// trailing space.
QString usageLine(const CommandDefinition &command)
{
    const QString usage = QString::fromLatin1(command.usage);
    return usage.isEmpty() ? QString::fromLatin1(command.name) : QString::fromLatin1(command.name) + u' ' + usage;
}

} // namespace

QStringList splitLine(QStringView line, QString *error)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == u'\\' && i + 1 < line.size() && (line[i + 1] == u'"' || line[i + 1] == u'\\'))
                word += line[++i];
            else if (c == u'"')
                inQuotes = false;
            else
                word += c;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(std::exchange(word, QString()));
            inWord = false;
        } else if (c == u'#' && !inWord) {
            break;
        } else {
            inWord = true;
            // Quotes mark the word as started, so "" yields an empty word rather than nothing.
            if (c == u'"')
                inQuotes = true;
            else
                word += c;
        }
    }
    // The words read so far are discarded. A blank or comment-only line also gives an empty list,
    // so only the error text tells the two apart.
    if (inQuotes) {
        *error = QStringLiteral("unterminated quote");
        return {};
    }
    if (inWord)
        words.append(word);
    return words;
}

// A ';' separates commands only as an argument of its own, so "a;" stays a word. Empty commands
// from leading, doubled or trailing separators are dropped, and no arguments give an empty list.
QList<QStringList> splitArguments(const QStringList &arguments)
{
    QList<QStringList> commands(1);
    for (const QString &argument : arguments) {
        if (argument == u";")
            commands.append(QStringList());
        else
            commands.last().append(argument);
    }
    commands.removeIf([](const QStringList &words) { return words.isEmpty(); });
    return commands;
}

StationCommandParse parse(const QStringList &words, const StationCommandContext &context)
{
    if (words.isEmpty())
        return {std::nullopt, QStringLiteral("no command")};
    const QString &name = words.first();
    for (const CommandDefinition &command : Commands) {
        // Names match exactly and case-sensitively here, unlike the command names in a wait.
        if (name != QLatin1StringView(command.name))
            continue;
        try {
            // Arguments' constructor may throw as well, so count errors get the same usage suffix
            // as the builders' value errors.
            return {command.build(Arguments(command.usage, words.mid(1), context)), QString()};
        } catch (const CommandError &error) {
            return {std::nullopt, QStringLiteral("%1: %2 (usage: %3)").arg(name, error.message, usageLine(command))};
        }
    }
    return {std::nullopt, QStringLiteral("unknown command %1; help lists the commands").arg(quoted(name))};
}

QString help()
{
    // Every usage line is padded to the longest, so the summaries form one column; a command with
    // answers gets them appended, as in "; answered by smSession or smResult".
    qsizetype width = 0;
    for (const CommandDefinition &command : Commands)
        width = qMax(width, usageLine(command).size());
    QStringList lines;
    for (const CommandDefinition &command : Commands) {
        QString summary = QString::fromLatin1(command.summary);
        if (*command.answers)
            summary += QStringLiteral("; answered by ") + QString::fromLatin1(command.answers).split(u',').join(QStringLiteral(" or "));
        lines.append(QStringLiteral("  %1  %2").arg(usageLine(command).leftJustified(width), summary));
    }
    return lines.join(u'\n');
}

} // namespace StationCommands
