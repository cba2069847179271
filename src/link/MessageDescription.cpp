/*
 * Turns one message payload into a single log line: the message name from its type byte, then
 * name=value fields read through the ServerMessages or StationMessages readers. Each direction has
 * its own switch, because one type byte carries different records from a station and from the
 * server. Line collects the fields, and describeRecord and describeList add a too-short note when
 * a reader returns nothing, so a truncated payload still yields a line. Password fields are left
 * out, and a ticket station's password is cut from its name.
 */
#include "link/MessageDescription.h"

#include "base/Windows1252.h"
#include "link/LoginResultMeaning.h"
#include "link/MessageCodec.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QXmlStreamReader>

using enum TStationMessageType;

namespace {

// Collects "name=value" fields after the message name.
class Line
{
public:
    // The nameless form is for list items, whose str() then starts with the first field.
    Line() = default;
    // The type byte's name becomes the first word of str().
    explicit Line(quint8 type) : m_text(StationMessageTypeName(type)) {}

    Line &add(const char *name, const QString &value)
    {
        // The value is added as given; text() adds the quotes, while number(), money() and the
        // others format it first.
        m_fields.append(QString::fromLatin1(name) + u'=' + value);
        return *this;
    }
    Line &text(const char *name, const QString &value) { return add(name, u'"' + value + u'"'); }
    Line &number(const char *name, qint64 value) { return add(name, QString::number(value)); }
    // Formats through Currency::format with the pattern 0.00## and the C locale rather than the
    // system locale.
    Line &money(const char *name, Currency value) { return add(name, value.format(QStringLiteral("0.00##"), QLocale::c())); }
    Line &flag(const char *name, bool value) { return add(name, value ? QStringLiteral("yes") : QStringLiteral("no")); }
    Line &time(const char *name, TDateTime value)
    {
        // A TDateTime of 0 is shown as unset instead of being converted; any other value goes
        // through DateTime::toQDateTime to ISO 8601 with milliseconds.
        return add(name, value == 0 ? QStringLiteral("unset") : DateTime::toQDateTime(value).toString(Qt::ISODateWithMs));
    }
    Line &duration(const char *name, TDateTime value)
    {
        // The value counts days: 0.5 becomes half of DateTime::SecondsPerDay, rounded to whole
        // seconds by qRound64, followed by s.
        return add(name, QString::number(qRound64(value * DateTime::SecondsPerDay)) + u's');
    }
    Line &note(const QString &value)
    {
        // A note is added bare, with no name= prefix; it carries bracketed remarks and the joined
        // list items.
        m_fields.append(value);
        return *this;
    }

    QString str() const
    {
        // Works on a copy so str() can be called more than once. The name, when set, goes in front
        // and all parts are joined by single spaces: a named line with number("count", 2) gives
        // the name, a space, then count=2.
        QStringList parts = m_fields;
        if (!m_text.isEmpty())
            parts.prepend(m_text);
        return parts.join(u' ');
    }

private:
    QString m_text;
    QStringList m_fields;
};

QString shortPayload(QByteArrayView payload)
{
    // Gives the real size, for example (3 bytes, too short), in place of the fields that could not
    // be read.
    return QStringLiteral("(%1 bytes, too short)").arg(payload.size());
}

template<typename R, typename Describe>
QString describeRecord(Line line, const std::optional<R> &record, QByteArrayView payload, Describe describe)
{
    // A reader that returned nothing means the payload ended before the record did; the line then
    // carries only the name and the size note.
    if (!record)
        return line.note(shortPayload(payload)).str();
    // describe gets the line by reference and chains its fields onto it.
    describe(line, *record);
    return line.str();
}

template<typename R, typename Describe>
QString describeList(Line line, const QList<R> &records, Describe describe)
{
    // The count is always written, even for zero records, and the bracketed items are added only
    // when there are any. For example, two records give count=2 followed by [first; second], each
    // item built on its own nameless Line.
    line.number("count", records.size());
    QStringList items;
    for (const R &record : records) {
        Line item;
        describe(item, record);
        items.append(item.str());
    }
    if (!items.isEmpty())
        line.note(u'[' + items.join(QStringLiteral("; ")) + u']');
    return line.str();
}

QString sessionKindName(quint8 kind)
{
    // The byte indexes this table directly. A value past its end, such as 9, gives unknown 9
    // instead of reading outside the array.
    static const char *const names[] = {"none", "postpaid", "prepaid", "user", "code", "employee", "guest"};
    return kind < std::size(names) ? QString::fromLatin1(names[kind]) : QStringLiteral("unknown %1").arg(kind);
}

void describeAccountData(Line &line, const TAccountDataRec &account)
{
    // Password is the one field of the record that is not shown.
    line.text("user", account.UserName).text("first", account.FirstName).text("last", account.LastName)
        .time("birthday", account.Birthday).text("address", account.Adress).text("zip", account.Zip)
        .text("city", account.City).text("phone", account.Phone).text("mail", account.Mail)
        .flag("passwordChanged", account.PasswordChanged);
}

void describeMessage(Line &line, const TMessageRec &message)
{
    line.number("kind", message.Kind).text("sender", message.Sender).text("guid", message.Guid).text("text", message.Text);
}

void describeSale(Line &line, const TSaleRec &sale)
{
    // WareType and PayType are shown as their raw numbers, not as names.
    line.time("date", sale.Date).text("ware", sale.WareName).number("wareType", sale.WareType.raw())
        .number("payType", sale.PayType.raw()).number("wareId", sale.WareID).number("quantity", sale.Quantity)
        .money("vat", sale.PercentVAT).money("amount", sale.Amount).money("paid", sale.PayAmount);
}

QString describeSessionRequest(Line line, QByteArrayView payload)
{
    // The sub-code byte picks the session kind, and with it which record follows.
    const auto subCode = ServerMessages::readSubCode(payload);
    if (!subCode)
        return line.note(shortPayload(payload)).str();
    line.add("request", sessionKindName(*subCode));
    switch (*subCode) {
    case quint8(TSessionType::stPrepaid): {
        // A prepaid request carries an amount, not a login record.
        const auto amount = ServerMessages::readPrepaidStart(payload);
        return amount ? line.money("amount", *amount).str() : line.note(shortPayload(payload)).str();
    }
    case quint8(TSessionType::stUser):
    case quint8(TSessionType::stEmployee):
        // User and employee logins show the user name only; the record's password is left out.
        return describeRecord(line, ServerMessages::readLogin(payload), payload,
                              [](Line &l, const TLoginRec &r) { l.text("user", r.UserName); });
    case quint8(TSessionType::stCode):
        return describeRecord(line, ServerMessages::readCodeLogin(payload), payload,
                              [](Line &l, const TCodeRec &r) { l.text("code", r.Code); });
    // Other kinds carry nothing that is read here, so only the request name is shown.
    default:
        return line.str();
    }
}

QString describeFlatLogin(Line line, QByteArrayView payload)
{
    const auto subCode = ServerMessages::readSubCode(payload);
    // Comparing the optional sub-code with a value is false when it is absent, so a payload
    // without a sub-code falls through both branches to the last line.
    if (subCode == quint8(TFlatLoginKind::flUser)) {
        return describeRecord(line, ServerMessages::readUserFlatLogin(payload), payload,
                              [](Line &l, const TUserFlatLoginRec &r) { l.text("user", r.UserName).text("flat", r.FlatId); });
    }
    if (subCode == quint8(TFlatLoginKind::flCode)) {
        return describeRecord(line, ServerMessages::readCodeFlatLogin(payload), payload,
                              [](Line &l, const TCodeFlatLoginRec &r) { l.text("code", r.Code).text("flat", r.FlatId); });
    }
    // Tells an unknown sub-code apart from a payload too short to hold one.
    return subCode ? line.number("subCode", *subCode).note(QStringLiteral("(unknown sub-code)")).str()
                   : line.note(shortPayload(payload)).str();
}

QString describeAmount(Line line, const std::optional<Currency> &amount, QByteArrayView payload)
{
    return amount ? line.money("amount", *amount).str() : line.note(shortPayload(payload)).str();
}

QString describeByte(Line line, const char *name, const std::optional<quint8> &value, QByteArrayView payload)
{
    return value ? line.number(name, *value).str() : line.note(shortPayload(payload)).str();
}

// The facts that tell one configuration document from another, in place of its hundreds of lines:
// the format version and the station name and state it carries.
QString describeConfiguration(Line line, const QByteArray &document)
{
    // The size is taken in bytes, which in Windows-1252 are one per character.
    line.number("chars", document.size());
    QXmlStreamReader xml(Windows1252::decode(document));
    // Only the root element's version attribute and the root's direct children ClientName and
    // Active are read. Every other child is skipped whole, so elements of the same names nested
    // deeper are never picked up.
    if (xml.readNextStartElement()) {
        if (const QStringView version = xml.attributes().value(QLatin1StringView("version")); !version.isEmpty())
            line.text("version", version.toString());
        while (xml.readNextStartElement()) {
            if (xml.name() == u"ClientName")
                line.text("station", xml.readElementText());
            else if (xml.name() == u"Active")
                line.text("active", xml.readElementText());
            else
                xml.skipCurrentElement();
        }
    }
    // A parse error is added as a note after whatever fields were read before it, with the
    // reader's line number.
    if (xml.hasError())
        line.note(QStringLiteral("(not well-formed XML: %1 at line %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    return line.str();
}

} // namespace

QString DescribeStationMessage(QByteArrayView payload)
{
    // An empty payload has no type byte and gets a fixed text instead of a line.
    const auto type = MessageCodec::typeByte(payload);
    if (!type)
        return QStringLiteral("empty payload");
    Line line(*type);
    // A byte that StationMessageTypeFromByte does not recognise is still cast to the enumeration,
    // so it reaches the default case.
    switch (StationMessageTypeFromByte(*type).value_or(TStationMessageType(*type))) {
    case smSession: return describeSessionRequest(line, payload);
    case smBreak: return describeByte(line, "break", ServerMessages::readBreak(payload), payload);
    case smAccountDataSave:
    // Saving and creating an account share one record and one description.
    case smAccountCreate: return describeRecord(line, ServerMessages::readAccountData(payload), payload, describeAccountData);
    case smMessage: return describeRecord(line, ServerMessages::readMessage(payload), payload, describeMessage);
    case smOrder:
        // The count shown is the size of the list the reader returned.
        return describeList(line, ServerMessages::readOrder(payload), [](Line &l, const TOrderRec &r) {
            l.number("product", r.ProdID).text("name", r.ProdName).number("quantity", r.Quantity).money("price", r.Price).money("vat", r.PercentVAT);
        });
    case smSale: return describeRecord(line, ServerMessages::readSale(payload), payload, describeSale);
    case smCashCredit: return describeAmount(line, ServerMessages::readCashCredit(payload), payload);
    case smCodeCredit:
        return describeRecord(line, ServerMessages::readCodeCredit(payload), payload, [](Line &l, const TCodeRec &r) { l.text("code", r.Code); });
    case smAccountCashCredit:
        return describeRecord(line, ServerMessages::readAccountCashCredit(payload), payload,
                              [](Line &l, const TAccountCashRec &r) { l.money("amount", r.Amount).text("user", r.UserName); });
    case smCreditTransfer:
        return describeRecord(line, ServerMessages::readCreditTransfer(payload), payload,
                              [](Line &l, const TCreditTransferRec &r) { l.text("code", r.Code).text("user", r.UserName); });
    case smHello:
        // section with SectionCaseInsensitiveSeps keeps what comes before the first separator,
        // matched without regard to case; a name without it is shown whole.
        return describeRecord(line, ServerMessages::readHello(payload), payload, [](Line &l, const THelloRec &r) {
            // A ticket station's name carries its password after "§(pwd)": show the name only.
            l.text("name", r.Name.text().section(QStringLiteral("\u00A7(pwd)"), 0, 0, QString::SectionCaseInsensitiveSeps))
                .number("kind", r.Kind).text("guid", r.Guid);
        });
    case smAccountInfo:
        return describeRecord(line, ServerMessages::readAccountInfo(payload), payload,
                              [](Line &l, const TAccountInfoRec &r) { l.text("user", r.UserName); });
    case smSellTicket: return describeAmount(line, ServerMessages::readSellTicket(payload), payload);
    case smFlatLogin: return describeFlatLogin(line, payload);
    // From a station these types get their name only; no fields are read for them.
    case smConfiguration:
    case smAccountData:
    case smSessionInfo:
    case smProducts:
    case smHistoryAndSales:
    case smLogHistory:
    case smSales:
    case smStations:
    case smTick: return line.str();
    // Any other byte, known or not, is marked as not expected from a station.
    default: return line.note(QStringLiteral("(not a station's message)")).str();
    }
}

QString DescribeServerMessage(QByteArrayView payload)
{
    const auto type = MessageCodec::typeByte(payload);
    if (!type)
        return QStringLiteral("empty payload");
    Line line(*type);
    // Unrecognised bytes fall through to the default case here too.
    switch (StationMessageTypeFromByte(*type).value_or(TStationMessageType(*type))) {
    case smSession: {
        // From the server, the session message carries the running kind as one byte rather than a
        // login request.
        const auto kind = StationMessages::readSession(payload);
        return kind ? line.add("running", sessionKindName(*kind)).str() : line.note(shortPayload(payload)).str();
    }
    // The configuration text is summed up by describeConfiguration instead of being printed.
    case smConfiguration: return describeConfiguration(line, StationMessages::readConfiguration(payload));
    case smLoggedOut: {
        const auto waiting = StationMessages::readLoggedOut(payload);
        // The one-byte Boolean is shown as loggedOut=yes or loggedOut=no.
        return waiting ? line.flag("loggedOut", *waiting).str() : line.note(shortPayload(payload)).str();
    }
    case smAccountData: return describeRecord(line, StationMessages::readAccountData(payload), payload, describeAccountData);
    case smSessionStatus:
        return describeRecord(line, StationMessages::readSessionStatus(payload), payload, [](Line &l, const TSessionStatusRec &r) {
            // Times show as ISO text or unset, TimeValue as whole seconds, and the amounts through
            // money().
            l.time("start", r.StartTime).money("startCredit", r.StartCredit).flag("timeFree", r.TimeFree)
                .duration("time", r.TimeValue).money("cost", r.Cost).money("creditLeft", r.CreditLeft)
                .flag("creditLimited", r.CreditLimited).money("aboveLimit", r.CreditAboveLimit);
        });
    case smSessionInfo:
        return describeRecord(line, StationMessages::readSessionInfo(payload), payload, [](Line &l, const TSessionInfoRec &r) {
            l.text("account", r.AccountName).time("start", r.StartTime).duration("used", r.Duration).flag("timeFree", r.TimeFree)
                .duration("left", r.TimeLeft).money("startCredit", r.StartCredit).money("creditLeft", r.CreditLeft)
                .money("salesTotal", r.SalesTotal).money("timeCost", r.TimeCost).money("cost", r.Cost);
        });
    case smMessage: return describeRecord(line, StationMessages::readMessage(payload), payload, describeMessage);
    case smProducts:
        return describeList(line, StationMessages::readProducts(payload), [](Line &l, const TProductRec &r) {
            l.number("id", r.ProdID).text("name", r.ProdName).text("group", r.ProdGroup).money("price", r.Price)
                .number("stock", r.Quantity).money("vat", r.PercentVAT).flag("show", r.Show);
        });
    case smLogHistory:
        return describeList(line, StationMessages::readLogHistory(payload), [](Line &l, const TLogHistoryRec &r) {
            // The session kind's raw byte is named through the same table as session requests.
            l.number("session", r.SessionID).number("station", r.ClientID).add("kind", sessionKindName(r.SessionType.raw()))
                .time("start", r.StartTime).time("end", r.EndTime).number("minutes", r.TactDuration).money("cost", r.Cost);
        });
    case smSales:
    // Sales lists and a session's sales share one reader and one per-sale description.
    case smSessionSales: return describeList(line, StationMessages::readSales(payload), describeSale);
    case smStations:
        return describeList(line, StationMessages::readStations(payload),
                            [](Line &l, const TClientRec &r) { l.text("name", r.Name).text("guid", r.Guid); });
    case smAppNames:
        return describeList(line, StationMessages::readAppNames(payload), [](Line &l, const TAppNameRec &r) { l.text("name", r.Name); });
    case smCreditBooked:
        return describeRecord(line, StationMessages::readCreditBooked(payload), payload, [](Line &l, const TCreditBookedRec &r) {
            l.number("payType", r.PayType.raw()).money("amount", r.Amount);
        });
    case smCommand: return describeByte(line, "action", StationMessages::readCommand(payload), payload);
    case smResult: {
        const auto code = StationMessages::readResult(payload);
        // The numeric code stays next to its meaning from LoginResultMeaning, so a byte that is no
        // known code still shows its value.
        return code ? line.number("code", *code).note(u'(' + LoginResultMeaning(*code) + u')').str() : line.note(shortPayload(payload)).str();
    }
    case smAccountInfo:
        return describeRecord(line, StationMessages::readAccountInfo(payload), payload,
                              [](Line &l, const TAccountInfoRec &r) { l.text("user", r.UserName).money("credit", r.Credit); });
    case smTicket:
        return describeRecord(line, StationMessages::readTicket(payload), payload, [](Line &l, const TTicketRec &r) { l.text("code", r.Code); });
    case smFlatRates:
        return describeList(line, StationMessages::readFlatRates(payload), [](Line &l, const TFlatPricingRec &r) {
            // Duration is labelled as seconds.
            l.text("id", r.FlatId).text("name", r.FlatName).money("price", r.FlatPrice).number("seconds", r.Duration);
        });
    // From the server these types get their name only; no fields are read for them.
    case smHello:
    case smAccountDataSave:
    case smAccountCreate:
    case smTick: return line.str();
    // Any other byte, known or not, is marked as not expected from the server.
    default: return line.note(QStringLiteral("(not a server's message)")).str();
    }
}
