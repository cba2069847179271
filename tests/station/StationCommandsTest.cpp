/*
 * Checks the station's command language from text to bytes. Lines are split into words and parsed
 * against a fixed station name and time. Each request must then equal, byte for byte, the payload
 * the message builders make for the same record. Simulator steps, error texts, the help text and
 * multi-command argument lists are checked separately. The file also covers server address
 * parsing, the hello record a station announces, and the GUID file that identifies a station. Most
 * tests loop over a table of cases and echo the input line in every failure message.
 */
#include "base/TextUtils.h"
#include "link/StationMessages.h"
#include "station/StationCommands.h"
#include "station/StationIdentity.h"
#include "station/StationSettings.h"

#include "common/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A well-formed GUID. When a line ends with a word of this form, flat logins and messages take it
// as their target rather than as text.
const QString FlatGuid = QStringLiteral("{0D8E4C51-8A2B-4E36-9C1F-2B7A5D3E9F10}");

// Fixed current time for every parse, so commands that stamp the time, such as sale, give a
// predictable record.
const TDateTime Now = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 6), QTime(14, 30)));
// Supplies the station name used as a message's sender and the time used as the default sale date;
// every parseLine call uses it.
const StationCommandContext Context{QStringLiteral("PC-07"), Now};

// Handles a line the way a script line is handled. A split error, such as an unterminated quote,
// comes back as the parse error with no command, and only a cleanly split line reaches parse.
StationCommandParse parseLine(const QString &line)
{
    QString error;
    const QStringList words = StationCommands::splitLine(line, &error);
    if (!error.isEmpty())
        return {std::nullopt, error};
    return StationCommands::parse(words, Context);
}

TLoginRec login(const QString &name, const QString &password)
{
    TLoginRec record;
    record.UserName = name;
    record.Password = password;
    return record;
}

TCodeRec code(const QString &text)
{
    TCodeRec record;
    record.Code = text;
    return record;
}

// Starts from a default-constructed R and lets the lambda set only the fields a case needs. Every
// other field keeps its default, so each expected payload also pins down which fields a command
// leaves alone.
template<typename R, typename Fill>
R record(Fill fill)
{
    R r;
    fill(r);
    return r;
}

TOrderRec orderLine(qint32 id, qint32 quantity, Currency price, Currency vat, const QString &name)
{
    TOrderRec line;
    line.ProdID = id;
    line.Quantity = quantity;
    line.Price = price;
    line.PercentVAT = vat;
    line.ProdName = name;
    return line;
}

// Currency's raw value carries four decimal places, as the cases show: 2.50 is raw 25000, 1.50 is
// 15000, 0.40 is 4000 and a VAT of 19 is 190000.
Currency amount(qint64 raw)
{
    return Currency::fromRaw(raw);
}

// Every line must parse to a Send command whose payload equals the builder's bytes for the
// expected record. This keeps the parser and StationMessages in agreement field by field.
TEST(StationCommands, EachRequestBecomesTheStationsMessage)
{
    const TDateTime morning = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
    // The first line sets all five order fields, and its name itself holds a colon, so the name
    // takes everything after the fourth field. The second line gives only ID, quantity and price,
    // so its VAT stays a default Currency and its name stays empty.
    const TOrderRec orderLines[] = {orderLine(3, 2, amount(15000), amount(190000), QStringLiteral("Cola: Zero")),
                                    orderLine(7, 1, amount(8000), Currency(), QString())};
    const struct Case
    {
        QString line;
        QByteArray expected;
    } cases[] = {
        {QStringLiteral("logout"), StationMessages::logoutRequest()},
        {QStringLiteral("postpaid"), StationMessages::postpaidStart()},
        {QStringLiteral("prepaid 2.50"), StationMessages::prepaidStart(amount(25000))},
        {QStringLiteral("login-user anna secret"), StationMessages::userLogin(login(QStringLiteral("anna"), QStringLiteral("secret")))},
        {QStringLiteral("login-code Xy7Kp2"), StationMessages::codeLogin(code(QStringLiteral("Xy7Kp2")))},
        {QStringLiteral("login-employee boss \"two words\""), StationMessages::employeeLogin(login(QStringLiteral("boss"), QStringLiteral("two words")))},
        {QStringLiteral("guest"), StationMessages::guestStart()},
        {QStringLiteral("flat-login-user anna secret ") + FlatGuid, StationMessages::userFlatLogin(record<TUserFlatLoginRec>([](auto &r) {
             r.UserName = QStringLiteral("anna");
             r.Password = QStringLiteral("secret");
             // The trailing GUID word becomes FlatId, after the two positional fields.
             r.FlatId = FlatGuid;
         }))},
        {QStringLiteral("flat-login-code Xy7Kp2 ") + FlatGuid, StationMessages::codeFlatLogin(record<TCodeFlatLoginRec>([](auto &r) {
             r.Code = QStringLiteral("Xy7Kp2");
             r.FlatId = FlatGuid;
         }))},
        {QStringLiteral("account-create anna pw first=Anna city=\"Bad T\u00F6lz\" birthday=1990-04-01"),
         StationMessages::accountCreate(record<TAccountDataRec>([](auto &r) {
             // After the two positional fields, named fields are KEY=VALUE words. A quoted value
             // may hold spaces and non-ASCII letters, and birthday is read as a plain date with no
             // time.
             r.UserName = QStringLiteral("anna");
             r.Password = QStringLiteral("pw");
             r.FirstName = QStringLiteral("Anna");
             r.City = QStringLiteral("Bad T\u00F6lz");
             r.Birthday = DateTime::fromDate(QDate(1990, 4, 1));
         }))},
        {QStringLiteral("account-data"), StationMessages::accountDataRequest()},
        {QStringLiteral("account-save city=Berlin password=new"), StationMessages::accountDataSave(record<TAccountDataRec>([](auto &r) {
             r.City = QStringLiteral("Berlin");
             r.Password = QStringLiteral("new");
             // Giving password= also sets PasswordChanged. The next case has no password, so it
             // leaves the flag false.
             r.PasswordChanged = true;
         }))},
        {QStringLiteral("account-save user=anna mail=anna@example.org"), StationMessages::accountDataSave(record<TAccountDataRec>([](auto &r) {
             // For account-save the user name is a named field, user=; account-create takes it
             // positionally.
             r.UserName = QStringLiteral("anna");
             r.Mail = QStringLiteral("anna@example.org");
         }))},
        {QStringLiteral("account-info anna secret"), StationMessages::accountInfo(record<TAccountInfoRec>([](auto &r) {
             r.UserName = QStringLiteral("anna");
             r.Password = QStringLiteral("secret");
         }))},
        {QStringLiteral("account-cash-credit 5 anna"), StationMessages::accountCashCredit(record<TAccountCashRec>([](auto &r) {
             // An amount without a fraction counts whole units, so 5 equals
             // Currency::fromUnits(5).
             r.Amount = Currency::fromUnits(5);
             r.UserName = QStringLiteral("anna");
         }))},
        {QStringLiteral("cash-credit -1.5"), StationMessages::cashCredit(amount(-15000))},
        {QStringLiteral("code-credit Xy7Kp2"), StationMessages::codeCredit(code(QStringLiteral("Xy7Kp2")))},
        {QStringLiteral("credit-transfer Xy7Kp2 anna secret"), StationMessages::creditTransfer(record<TCreditTransferRec>([](auto &r) {
             // credit-transfer takes its three words in the order code, user name, password.
             r.Code = QStringLiteral("Xy7Kp2");
             r.UserName = QStringLiteral("anna");
             r.Password = QStringLiteral("secret");
         }))},
        {QStringLiteral("session-info"), StationMessages::sessionInfoRequest()},
        {QStringLiteral("products"), StationMessages::productsRequest()},
        {QStringLiteral("sales"), StationMessages::salesRequest()},
        {QStringLiteral("history"), StationMessages::logHistoryRequest()},
        {QStringLiteral("history-and-sales"), StationMessages::historyAndSalesRequest()},
        {QStringLiteral("stations"), StationMessages::stationsRequest()},
        {QStringLiteral("configuration"), StationMessages::configurationRequest()},
        {QStringLiteral("order \"3:2:1.50:19:Cola: Zero\" 7:1:0.80"), StationMessages::order(orderLines)},
        {QStringLiteral("sale \"Print 2 pages\" 0.40"), StationMessages::sale(record<TSaleRec>([](auto &r) {
             // Given only a name and a price, sale fills the rest itself: the context's time,
             // print ware, debit payment, ware ID -1 and quantity 1. The paid amount equals the
             // price, 0.40 or raw 4000.
             r.Date = Now;
             r.WareName = QStringLiteral("Print 2 pages");
             r.WareType = TWareType::wtPrint;
             r.PayType = TPayType::ptDebit;
             r.WareID = -1;
             r.Quantity = 1;
             r.Amount = amount(4000);
             r.PayAmount = amount(4000);
         }))},
        {QStringLiteral("sale Cola 1.50 ware=product pay=ptCash id=12 quantity=2 vat=19 paid=2 date=2024-05-06T10:00"),
         StationMessages::sale(record<TSaleRec>([&](auto &r) {
             // Named words override each default: date= replaces the context time, and paid=2 sets
             // PayAmount apart from the 1.50 Amount.
             r.Date = morning;
             r.WareName = QStringLiteral("Cola");
             r.WareType = TWareType::wtProduct;
             r.PayType = TPayType::ptCash;
             r.WareID = 12;
             r.Quantity = 2;
             r.PercentVAT = Currency::fromUnits(19);
             r.Amount = amount(15000);
             r.PayAmount = Currency::fromUnits(2);
         }))},
        {QStringLiteral("message \"Need help at PC-07\""), StationMessages::message(record<TMessageRec>([](auto &r) {
             // With no GUID word the message goes to ServerGuid, and the sender is the context's
             // station name.
             r.Sender = QStringLiteral("PC-07");
             r.Guid = ServerGuid;
             r.Text = QStringLiteral("Need help at PC-07");
         }))},
        {QStringLiteral("message hello ") + FlatGuid, StationMessages::message(record<TMessageRec>([](auto &r) {
             r.Sender = QStringLiteral("PC-07");
             r.Guid = FlatGuid;
             r.Text = QStringLiteral("hello");
         }))},
        {QStringLiteral("message Hello there,  operator at PC-08"), StationMessages::message(record<TMessageRec>([](auto &r) {
             r.Sender = QStringLiteral("PC-07");
             r.Guid = ServerGuid;
             // Unquoted words are rejoined with single spaces, so the double space after the comma
             // is lost. The last word is not GUID-shaped, so it stays part of the text.
             r.Text = QStringLiteral("Hello there, operator at PC-08");
         }))},
        {QStringLiteral("message \"Hello  there\" operator ") + FlatGuid, StationMessages::message(record<TMessageRec>([](auto &r) {
             r.Sender = QStringLiteral("PC-07");
             r.Guid = FlatGuid;
             // A quoted word keeps its inner double space, and later words are appended after one
             // space each. Only the GUID-shaped last word is taken as the target.
             r.Text = QStringLiteral("Hello  there operator");
         }))},
        {QStringLiteral("sell-ticket 10"), StationMessages::sellTicket(Currency::fromUnits(10))},
        {QStringLiteral("break pause"), StationMessages::breakState(TBreakType::btPause)},
        {QStringLiteral("break btService"), StationMessages::breakState(TBreakType::btService)},
        {QStringLiteral("break 0"), StationMessages::breakState(TBreakType::btNone)},
    };
    // ASSERT stops at the first line that fails to parse, because the checks after it dereference
    // the command.
    for (const Case &c : cases) {
        const StationCommandParse parsed = parseLine(c.line);
        ASSERT_TRUE(parsed.command) << qPrintable(c.line) << ": " << qPrintable(parsed.error);
        EXPECT_EQ(parsed.command->action, StationCommand::Action::Send) << qPrintable(c.line);
        EXPECT_EQ(parsed.command->payload, c.expected) << qPrintable(c.line);
    }
}

// Simulator steps send nothing. Each is checked by its action, the message types awaited, its
// duration in milliseconds and its text.
TEST(StationCommands, SimulatorSteps)
{
    using Action = StationCommand::Action;
    const struct Case
    {
        QString line;
        Action action;
        QList<quint8> types;
        int milliseconds;
        QString text;
    } cases[] = {
        {QStringLiteral("wait smResult"), Action::Wait, {24}, StationCommands::DefaultWaitMilliseconds, {}},
        {QStringLiteral("wait result,SMSESSION 0.25"), Action::Wait, {24, 0}, 250, {}},
        {QStringLiteral("wait 43 2"), Action::Wait, {43}, 2000, {}},
        // A command's name waits for its answers; type names may be spelt as commands are.
        {QStringLiteral("wait account-create"), Action::Wait, {6, 24}, StationCommands::DefaultWaitMilliseconds, {}},
        {QStringLiteral("wait AccountCreate,smResult,session-status 3"), Action::Wait, {6, 24, 7}, 3000, {}},
        {QStringLiteral("wait login-user"), Action::Wait, {0, 24, 27}, StationCommands::DefaultWaitMilliseconds, {}},
        {QStringLiteral("wait message"), Action::Wait, {9}, StationCommands::DefaultWaitMilliseconds, {}},
        {QStringLiteral("sleep 1.5"), Action::Sleep, {}, 1500, {}},
        {QStringLiteral("print   two  words # not printed"), Action::Print, {}, 0, QStringLiteral("two words")},
        {QStringLiteral("quit"), Action::Quit, {}, 0, {}},
    };
    for (const Case &c : cases) {
        const StationCommandParse parsed = parseLine(c.line);
        ASSERT_TRUE(parsed.command) << qPrintable(c.line) << ": " << qPrintable(parsed.error);
        EXPECT_EQ(parsed.command->action, c.action) << qPrintable(c.line);
        // Type names match regardless of case and with or without the sm prefix, so
        // result,SMSESSION gives 24 then 0. Seconds are scaled to milliseconds: 0.25 gives 250, 2
        // gives 2000 and 1.5 gives 1500. With no SECONDS word, DefaultWaitMilliseconds applies.
        EXPECT_EQ(parsed.command->messageTypes, c.types) << qPrintable(c.line);
        EXPECT_EQ(parsed.command->milliseconds, c.milliseconds) << qPrintable(c.line);
        // print joins its words with single spaces and drops the comment that starts at a
        // word-initial '#'.
        EXPECT_EQ(parsed.command->text, c.text) << qPrintable(c.line);
    }
}

// A comma is not a decimal separator, and a bare number is accepted as a type only if it names a
// known message type. Lengths are limited, for example to 50 characters for a user name, and text
// must fit Windows-1252.
TEST(StationCommands, BadInputGetsAClearError)
{
    const struct Case
    {
        QString line;
        QString error;
    } cases[] = {
        {QStringLiteral("dance"), QStringLiteral("unknown command \"dance\"")},
        {QStringLiteral("login-user anna"), QStringLiteral("login-user: missing PASSWORD")},
        {QStringLiteral("prepaid"), QStringLiteral("prepaid: missing AMOUNT")},
        {QStringLiteral("order"), QStringLiteral("order: missing LINE")},
        {QStringLiteral("guest now"), QStringLiteral("guest: too many arguments")},
        {QStringLiteral("prepaid 2,50"), QStringLiteral("AMOUNT \"2,50\" is not an amount")},
        {QStringLiteral("sell-ticket ten"), QStringLiteral("AMOUNT \"ten\" is not an amount")},
        {QStringLiteral("login-code \"Xy7"), QStringLiteral("unterminated quote")},
        {QStringLiteral("login-user %1 pw").arg(QString(51, u'a')), QStringLiteral("is longer than 50 characters")},
        {QStringLiteral("message \u65E5\u672C"), QStringLiteral("Windows-1252")},
        {QStringLiteral("message hi {PC-08}"), QStringLiteral("GUID \"{PC-08}\" is not a GUID")},
        {QStringLiteral("message %1").arg(QString(256, u'a')), QStringLiteral("TEXT \"aaa")},
        {QStringLiteral("order 3:2"), QStringLiteral("order line \"3:2\" is not ID:QUANTITY:PRICE")},
        {QStringLiteral("order 3:x:1"), QStringLiteral("QUANTITY \"x\" is not a whole number")},
        {QStringLiteral("sale Cola 1 colour=red"), QStringLiteral("\"colour=red\" is not one of")},
        {QStringLiteral("sale Cola 1 id=1 id=2"), QStringLiteral("id is given twice")},
        {QStringLiteral("sale Cola 1 pay=bitcoin"), QStringLiteral("pay \"bitcoin\" is not one of cash, credit, debit")},
        {QStringLiteral("account-create anna pw birthday=yesterday"), QStringLiteral("birthday \"yesterday\" is not a date")},
        {QStringLiteral("account-create anna pw password=x"), QStringLiteral("\"password=x\" is not one of")},
        {QStringLiteral("break lunch"), QStringLiteral("is not one of none, pause, service")},
        {QStringLiteral("wait smNothing"), QStringLiteral("TYPE \"smNothing\" is not a message type")},
        {QStringLiteral("wait 30"), QStringLiteral("TYPE \"30\" is not a message type")},
        {QStringLiteral("wait smResult,sleep"), QStringLiteral("TYPE \"sleep\" is not a message type such as smResult or 24, nor a command")},
        {QStringLiteral("wait smResult -1"), QStringLiteral("SECONDS \"-1\" is not a number of seconds")},
        {QStringLiteral("sleep forever"), QStringLiteral("SECONDS \"forever\" is not a number of seconds")},
    };
    for (const Case &c : cases) {
        const StationCommandParse parsed = parseLine(c.line);
        EXPECT_FALSE(parsed.command) << qPrintable(c.line);
        // Each expected string is a fragment matched with contains, so a case pins only the part
        // of the message it names.
        EXPECT_TRUE(parsed.error.contains(c.error)) << qPrintable(c.line) << " gave: " << qPrintable(parsed.error);
    }
}

// Scans the help text for lines holding '; answered by '. The command name is the first word after
// simplified() trims the indent. 'wait NAME' must expand to exactly the listed types, in the
// listed order, joined by ' or '.
TEST(StationCommands, EveryAnswerTheHelpNamesIsWhatTheCommandsNameWaitsFor)
{
    const QString answeredBy = QStringLiteral("; answered by ");
    int answered = 0;
    for (const QString &line : StationCommands::help().split(u'\n')) {
        const qsizetype at = line.indexOf(answeredBy);
        if (at < 0)
            continue;
        ++answered;
        const QString name = line.simplified().section(u' ', 0, 0);
        const StationCommandParse parsed = parseLine(QStringLiteral("wait ") + name);
        ASSERT_TRUE(parsed.command) << qPrintable(name) << ": " << qPrintable(parsed.error);
        QStringList names;
        for (const quint8 type : parsed.command->messageTypes)
            names.append(StationMessageTypeName(type));
        EXPECT_EQ(names.join(QStringLiteral(" or ")), line.mid(at + answeredBy.size())) << qPrintable(name);
    }
    // Guards against a scan that matches no help line, which would let the loop pass without
    // checking anything.
    EXPECT_GT(answered, 0);
}

TEST(StationCommands, ArgumentsHoldSeveralCommands)
{
    const QStringList arguments = {QStringLiteral("login-user"), QStringLiteral("anna"), QStringLiteral("two words"), QStringLiteral(";"),
                                   QStringLiteral(";"), QStringLiteral("wait"), QStringLiteral("smResult")};
    const QList<QStringList> expected = {{QStringLiteral("login-user"), QStringLiteral("anna"), QStringLiteral("two words")},
                                         {QStringLiteral("wait"), QStringLiteral("smResult")}};
    // A ';' argument ends a command, and consecutive separators leave no empty command between
    // them. An argument that holds a space stays one word and is not split again.
    EXPECT_EQ(StationCommands::splitArguments(arguments), expected);
}

TEST(StationCommands, LinesSplitIntoWords)
{
    const struct Case
    {
        QString line;
        QStringList words;
    } cases[] = {
        {QStringLiteral("   # a comment"), {}},
        {QString(), {}},
        {QStringLiteral("print a#b # the rest"), {QStringLiteral("print"), QStringLiteral("a#b")}},
        {QStringLiteral("message \"say \\\"hi\\\"\" x\"y z\""), {QStringLiteral("message"), QStringLiteral("say \"hi\""), QStringLiteral("xy z")}},
        {QStringLiteral("login-user anna \"\""), {QStringLiteral("login-user"), QStringLiteral("anna"), QString()}},
        {QStringLiteral("print\ttab\r"), {QStringLiteral("print"), QStringLiteral("tab")}},
    };
    for (const Case &c : cases) {
        QString error;
        // '#' starts a comment only at the start of a word, so a#b stays whole. Inside quotes a
        // backslash escapes a quote. Quoted and unquoted text in one word join, so x"y z" gives xy
        // z. An empty pair of quotes yields an empty word, and tab and carriage return separate
        // words like spaces.
        EXPECT_EQ(StationCommands::splitLine(c.line, &error), c.words) << qPrintable(c.line);
        // Blank and comment-only lines give no words, and none of these lines is an error.
        EXPECT_TRUE(error.isEmpty()) << qPrintable(c.line);
    }
}

TEST(StationSettings, ServerAddresses)
{
    const struct Case
    {
        QString text;
        std::optional<QString> host;
        quint16 port;
    } cases[] = {
        {QStringLiteral("192.168.0.10:7470"), QStringLiteral("192.168.0.10"), 7470},
        {QStringLiteral("cafe-server"), QStringLiteral("cafe-server"), 7469},
        {QStringLiteral("[::1]:8000"), QStringLiteral("::1"), 8000},
        {QStringLiteral("::1"), QStringLiteral("::1"), 7469},
        {QStringLiteral("host:0"), std::nullopt, 0},
        {QStringLiteral("host:70000"), std::nullopt, 0},
        {QStringLiteral("host:"), std::nullopt, 0},
        {QStringLiteral(":7469"), std::nullopt, 0},
        {QStringLiteral("[::1"), std::nullopt, 0},
    };
    for (const Case &c : cases) {
        // A missing port means 7469. A bracketed IPv6 host may carry a port, while a bare IPv6
        // address is taken whole as the host with the default port. Port 0, a port above 65535, an
        // empty port, an empty host or an unclosed bracket give no address.
        const auto address = ParseServerAddress(c.text);
        ASSERT_EQ(address.has_value(), c.host.has_value()) << qPrintable(c.text);
        if (address) {
            // Host and port are only checked when an address is expected; the port column of
            // rejected cases is never read.
            EXPECT_EQ(address->host, *c.host);
            EXPECT_EQ(address->port, c.port);
        }
    }
}

TEST(StationSettings, ATicketStationAnnouncesItsPasswordOnlyWhenItFitsWhole)
{
    const QString guid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    QString error;
    const auto kiosk = MakeStationHello(QStringLiteral("KIOSK-1"), guid, QStringLiteral("pw"), &error);
    ASSERT_TRUE(kiosk) << qPrintable(error);
    // A password travels inside the name field after a fixed marker and raises Kind to 1. The name
    // is compared as raw bytes.
    EXPECT_EQ(kiosk->Name.bytes(), QByteArrayView("KIOSK-1\xA7(pwd)pw"));
    EXPECT_EQ(kiosk->Kind, 1);
    EXPECT_EQ(kiosk->Guid.text(), guid);

    const auto station = MakeStationHello(QStringLiteral("PC-07"), guid, std::nullopt, &error);
    ASSERT_TRUE(station);
    // Without a password the name is unchanged and Kind stays 0.
    EXPECT_EQ(station->Name.text(), QStringLiteral("PC-07"));
    EXPECT_EQ(station->Kind, 0);

    // 90 name characters together with the marker and the password exceed the 100-character limit,
    // so no hello is made and the error gives the limit.
    EXPECT_FALSE(MakeStationHello(QString(90, u'K'), guid, QStringLiteral("password"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("exceed 100 characters"))) << qPrintable(error);
}

TEST(StationIdentity, AGuidFileIsMadeOnceAndNeverReplacedSilently)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stored = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    const struct Case
    {
        const char *name;
        QString path;
        std::optional<QByteArray> content; // written before, when given
        QString error; // empty: the GUID is kept and read back
    } cases[] = {
        {"a new file", dir.filePath(QStringLiteral("guid")), std::nullopt, {}},
        {"a kept GUID", dir.filePath(QStringLiteral("kept")), stored.toLatin1() + '\n', {}},
        {"a missing folder", dir.filePath(QStringLiteral("missing/guid")), std::nullopt,
         QStringLiteral("cannot keep the station's GUID in \"%1\": the folder \"%2\" does not exist")
             .arg(dir.filePath(QStringLiteral("missing/guid")), dir.filePath(QStringLiteral("missing")))},
        {"a file without a GUID", dir.filePath(QStringLiteral("other")), QByteArray("hello\n"), QStringLiteral("it holds no GUID")},
    };
    // The cases run in order in one temporary folder, each with its own file name, so no case
    // reads a file another case made.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The prepared content is written before loading, and the QFile closes at the end of this
        // block, before the load reads it.
        if (c.content) {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.content);
        }
        QString error;
        const std::optional<QString> guid = LoadOrCreateStationGuid(c.path, &error);
        // A failed load returns no GUID. The "missing" folder must still not exist, whichever case
        // failed.
        if (!c.error.isEmpty()) {
            EXPECT_FALSE(guid);
            EXPECT_TRUE(error.contains(c.error)) << qPrintable(error);
            // Nothing is made or replaced.
            EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
            // A file that held something other than a GUID must still hold exactly its old bytes.
            if (c.content) {
                QFile file(c.path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), *c.content);
            }
            continue;
        }
        ASSERT_TRUE(guid) << qPrintable(error);
        // A created GUID must be well-formed, and a kept one must equal what was written, without
        // its trailing newline.
        EXPECT_TRUE(IsGuidText(*guid));
        if (c.content) {
            EXPECT_EQ(*guid, stored);
        }
        // Loading the same path again must return the same GUID, so a created one was stored
        // rather than made anew on each call.
        EXPECT_EQ(LoadOrCreateStationGuid(c.path, &error), guid);
    }
}

} // namespace
