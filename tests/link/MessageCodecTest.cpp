/*
 * Checks the byte layout of payloads built by StationMessages and ServerMessages, and that the
 * other side's readers recover the records. The readers must also refuse short payloads and
 * out-of-range amounts, and keep string fields to their declared length. A record is written by
 * one side's builder and read back by the other side's reader, so each test checks a pair.
 * Payloads begin with a type byte, and some also carry a sub-code byte. sampleSale supplies a
 * populated sale record that several tests share.
 */
#include "base/TextScrambler.h"
#include "link/MessageCodec.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The name includes a euro sign to show that text beyond Latin-1 survives. fromRaw counts
// ten-thousandths, as the 12.34 case below shows (123400 raw), so 35000 raw is 3.50.
TSaleRec sampleSale(int id)
{
    TSaleRec sale;
    sale.Date = 46000.5;
    sale.WareName = QStringLiteral("Cola 0,5 l \u20AC");
    sale.WareType = TWareType::wtProduct;
    sale.PayType = TPayType::ptDebit;
    sale.WareID = id;
    sale.Quantity = 2;
    sale.PercentVAT = Currency::fromUnits(19);
    sale.Amount = Currency::fromRaw(35000);
    sale.PayAmount = Currency::fromRaw(35000);
    return sale;
}

TEST(MessageCodec, UserLoginRequestLayout)
{
    TLoginRec login;
    login.UserName = QStringLiteral("anna");
    login.Password = QStringLiteral("secret");
    const QByteArray payload = StationMessages::userLogin(login);
    // The size is 2 header bytes plus two 51-byte string fields, each a length byte followed by 50
    // characters. That is 2 + 51 + 51 = 104, and it puts the password at offset 53.
    ASSERT_EQ(payload.size(), 104);
    EXPECT_EQ(payload.left(2), QByteArray("\x00\x03", 2));
    EXPECT_EQ(payload.mid(2, 5), QByteArray("\x04" "anna"));
    EXPECT_EQ(payload.mid(2 + 51, 7), QByteArray("\x06" "secret"));

    const auto read = ServerMessages::readLogin(payload);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->UserName.text(), QStringLiteral("anna"));
    EXPECT_EQ(read->Password.text(), QStringLiteral("secret"));
}

TEST(MessageCodec, FixedPayloadsOfTheProtocol)
{
    struct Case
    {
        const char *name;
        QByteArray payload;
        QByteArray expected;
    };
    // In the cash credit case, 123400 raw is 0x1E208. It follows the type byte 0x12 as 8
    // little-endian bytes: 08 E2 01 00 00 00 00 00.
    const Case cases[] = {
        {"wrong password", ServerMessages::result(TLoginResult::lrWrongPassword), QByteArray("\x18\x02")},
        {"keep-alive", StationMessages::keepAlive(), QByteArray("\x1C")},
        {"tick", ServerMessages::tick(), QByteArray("\x1C")},
        {"admitted", ServerMessages::helloAccepted(), QByteArray("\x19")},
        {"no session", ServerMessages::session(TSessionType::stNone), QByteArray("\x00\x00", 2)},
        {"logged out", ServerMessages::loggedOut(true), QByteArray("\x03\x01")},
        {"restart", ServerMessages::command(TSystemActionType::satRestart), QByteArray("\x17\x02")},
        {"empty product list", ServerMessages::products({}), QByteArray("\x0B")},
        {"empty app names", ServerMessages::appNames({}), QByteArray("\x11")},
        {"guest start", StationMessages::guestStart(), QByteArray("\x00\x06", 2)},
        {"12.34 as cash credit", StationMessages::cashCredit(Currency::fromRaw(123400)),
         QByteArray("\x12\x08\xE2\x01\x00\x00\x00\x00\x00", 9)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.payload.toHex(' '), c.expected.toHex(' ')) << c.name;
}

TEST(MessageCodec, ListsHaveNoCountAndIgnoreATrailingPartialRecord)
{
    const TSaleRec sales[] = {sampleSale(1), sampleSale(2), sampleSale(3)};
    const QByteArray payload = ServerMessages::sales(sales);
    // A list has one type byte followed by fixed 144-byte records, with no count. The reader takes
    // as many whole records as fit after the type byte: 432 bytes give 3, and 431 give 2.
    ASSERT_EQ(payload.size(), 1 + 3 * 144);

    const QList<TSaleRec> read = StationMessages::readSales(payload);
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[2].WareID, 3);
    EXPECT_EQ(read[0].WareName.text(), QStringLiteral("Cola 0,5 l \u20AC"));
    EXPECT_EQ(read[0].PercentVAT.get(), Currency::fromUnits(19));
    EXPECT_EQ(read[0].WareType.value(), TWareType::wtProduct);
    EXPECT_EQ(read[0].PayType.value(), TPayType::ptDebit);

    EXPECT_EQ(StationMessages::readSales(payload.left(payload.size() - 1)).size(), 2);
    EXPECT_TRUE(StationMessages::readSales(QByteArray("\x0E")).isEmpty());
    // Less than one whole record after the type byte: nothing is read (and nothing is copied).
    EXPECT_TRUE(StationMessages::readSales(payload.left(1 + 143)).isEmpty());
    // With no type byte at all, the reader still returns an empty list.
    EXPECT_TRUE(ServerMessages::readOrder(QByteArray()).isEmpty());
}

TEST(MessageCodec, StringFieldsReadOnlyTheirLength)
{
    QByteArray payload = StationMessages::codeCredit(TCodeRec{});
    // The code field is a length byte at offset 1 followed by its characters from offset 2.
    payload.replace(2, 5, "XXXXX"); // garbage after a length byte of 0
    EXPECT_EQ(ServerMessages::readCodeCredit(payload)->Code.text(), QString());

    // A length of 200 reads only the field's 50 characters, not bytes from beyond it.
    payload[1] = char(200); // a length beyond the field is cut to the field
    payload.replace(2, 50, QByteArray(50, 'z'));
    EXPECT_EQ(ServerMessages::readCodeCredit(payload)->Code.text(), QString(50, u'z'));

    TCodeRec code;
    code.Code = QString(80, u'k'); // longer than the field: cut to 50
    EXPECT_EQ(code.Code.text().size(), 50);
}

TEST(MessageCodec, OutOfRangeEnumerationBytesAreKeptButNotTrusted)
{
    TSaleRec sale = sampleSale(1);
    // 200 matches no enumerator. The raw byte is carried through unchanged, while value() reports
    // no value.
    sale.WareType.setRaw(200);
    const auto read = ServerMessages::readSale(StationMessages::sale(sale));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->WareType.raw(), 200);
    EXPECT_EQ(read->WareType.value(), std::nullopt);
}

// Every reader of a message the server receives, with a full payload: one byte short, each refuses.
TEST(MessageCodec, ReadersRefuseShortPayloads)
{
    using Reader = std::function<bool(QByteArrayView)>;
    struct Case
    {
        const char *name;
        QByteArray payload;
        Reader read;
    };
    const Case cases[] = {
        {"hello", StationMessages::hello({}), [](QByteArrayView p) { return bool(ServerMessages::readHello(p)); }},
        {"prepaid start", StationMessages::prepaidStart(Currency::fromUnits(5)), [](QByteArrayView p) { return bool(ServerMessages::readPrepaidStart(p)); }},
        {"user login", StationMessages::userLogin({}), [](QByteArrayView p) { return bool(ServerMessages::readLogin(p)); }},
        {"code login", StationMessages::codeLogin({}), [](QByteArrayView p) { return bool(ServerMessages::readCodeLogin(p)); }},
        {"break", StationMessages::breakState(TBreakType::btPause), [](QByteArrayView p) { return bool(ServerMessages::readBreak(p)); }},
        {"account data", StationMessages::accountCreate({}), [](QByteArrayView p) { return bool(ServerMessages::readAccountData(p)); }},
        {"message", StationMessages::message({}), [](QByteArrayView p) { return bool(ServerMessages::readMessage(p)); }},
        {"sale", StationMessages::sale({}), [](QByteArrayView p) { return bool(ServerMessages::readSale(p)); }},
        {"cash credit", StationMessages::cashCredit({}), [](QByteArrayView p) { return bool(ServerMessages::readCashCredit(p)); }},
        {"code credit", StationMessages::codeCredit({}), [](QByteArrayView p) { return bool(ServerMessages::readCodeCredit(p)); }},
        {"account cash", StationMessages::accountCashCredit({}), [](QByteArrayView p) { return bool(ServerMessages::readAccountCashCredit(p)); }},
        {"credit transfer", StationMessages::creditTransfer({}), [](QByteArrayView p) { return bool(ServerMessages::readCreditTransfer(p)); }},
        {"account info", StationMessages::accountInfo({}), [](QByteArrayView p) { return bool(ServerMessages::readAccountInfo(p)); }},
        {"sell ticket", StationMessages::sellTicket({}), [](QByteArrayView p) { return bool(ServerMessages::readSellTicket(p)); }},
        {"user flat login", StationMessages::userFlatLogin({}), [](QByteArrayView p) { return bool(ServerMessages::readUserFlatLogin(p)); }},
        {"code flat login", StationMessages::codeFlatLogin({}), [](QByteArrayView p) { return bool(ServerMessages::readCodeFlatLogin(p)); }},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.read(c.payload)) << c.name;
        // Checks three payloads each reader must refuse: one byte short, the type byte alone, and
        // nothing at all.
        EXPECT_FALSE(c.read(c.payload.chopped(1))) << c.name;
        EXPECT_FALSE(c.read(c.payload.left(1))) << c.name;
        EXPECT_FALSE(c.read(QByteArrayView())) << c.name;
    }
}

// A station's amount is booked, summed and added to balances: one beyond a transaction's range
// would carry those sums out of the range of their integers, so its record is refused whole.
TEST(MessageCodec, ReadersRefuseAmountsBeyondOneTransaction)
{
    const Currency largest = Currency::fromUnits(Currency::LargestTransactionUnits);
    // One raw unit, a ten-thousandth, past the largest amount a single transaction may hold.
    const Currency beyond = largest + Currency::fromRaw(1);
    const auto saleWith = [](Currency amount, Currency payAmount) {
        TSaleRec sale = sampleSale(1);
        sale.Amount = amount;
        sale.PayAmount = payAmount;
        // The record is refused when either amount is out of range, and a refund is checked in
        // both directions. The most negative qint64 is refused because its magnitude has no
        // positive counterpart.
        return ServerMessages::readSale(StationMessages::sale(sale)).has_value();
    };
    const auto orderOf = [](Currency price, int quantity) {
        TOrderRec cola;
        cola.Price = Currency::fromUnits(1);
        cola.Quantity = 1;
        TOrderRec line;
        line.Price = price;
        line.Quantity = quantity;
        const TOrderRec lines[] = {cola, line};
        // The reader returns 2 when both lines are accepted and 0 when either is refused. One bad
        // line therefore drops the whole order, including the valid cola line.
        return ServerMessages::readOrder(StationMessages::order(lines)).size();
    };
    struct Case
    {
        const char *name;
        bool read;
        bool expected;
    };
    const Case cases[] = {
        {"sale at the largest amount", saleWith(largest, largest), true},
        {"refund at the largest amount", saleWith(-largest, -largest), true},
        {"sale beyond it", saleWith(beyond, Currency()), false},
        {"pay amount beyond it", saleWith(Currency(), -beyond), false},
        {"most negative sale", saleWith(Currency::fromRaw(std::numeric_limits<qint64>::min()), Currency()), false},
        {"order line at the largest amount", orderOf(largest, 1) == 2, true},
        {"order line whose count carries it beyond", orderOf(largest, 2) == 0, true},
        {"order line whose product overflows", orderOf(largest, std::numeric_limits<qint32>::min()) == 0, true},
        {"cash credit at the largest amount", ServerMessages::readCashCredit(StationMessages::cashCredit(largest)).has_value(), true},
        {"cash credit beyond it", ServerMessages::readCashCredit(StationMessages::cashCredit(beyond)).has_value(), false},
        {"prepaid start beyond it", ServerMessages::readPrepaidStart(StationMessages::prepaidStart(-beyond)).has_value(), false},
        {"ticket beyond it", ServerMessages::readSellTicket(StationMessages::sellTicket(beyond)).has_value(), false},
        {"account cash beyond it", ServerMessages::readAccountCashCredit(StationMessages::accountCashCredit({beyond, {}, {}, {}})).has_value(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.read, c.expected) << c.name;
}

TEST(MessageCodec, RecordsSurviveTheTripThroughTheWire)
{
    TSessionStatusRec status;
    status.StartTime = 46000.25;
    status.StartCredit = Currency::fromRaw(20000);
    status.TimeFree = false;
    status.TimeValue = 3540.0 / 86400;
    status.Cost = Currency::fromRaw(-1);
    // These extremes, and -1 for Cost, make the round trip carry qint64 bounds. The station-side
    // reader keeps them rather than applying the transaction limit.
    status.CreditLeft = Currency::fromRaw(std::numeric_limits<qint64>::min());
    status.CreditLimited = true;
    status.CreditAboveLimit = Currency::fromRaw(std::numeric_limits<qint64>::max());
    const auto read = StationMessages::readSessionStatus(ServerMessages::sessionStatus(status));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->StartTime.get(), 46000.25);
    // The doubles are compared exactly, so they must cross the wire bit for bit.
    EXPECT_EQ(read->TimeValue.get(), 3540.0 / 86400);
    EXPECT_EQ(read->Cost.get(), Currency::fromRaw(-1));
    EXPECT_EQ(read->CreditLeft.get().raw(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(read->CreditAboveLimit.get().raw(), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(read->CreditLimited);
    EXPECT_FALSE(read->TimeFree);

    TUserFlatLoginRec flat;
    flat.UserName = QStringLiteral("J\u00FCrgen");
    flat.Password = QStringLiteral("pw");
    flat.FlatId = QStringLiteral("{6B10F972-7F82-427B-85D8-F9870820E591}");
    const QByteArray payload = StationMessages::userFlatLogin(flat);
    // The sub-code byte tells a user flat login from the other flat-login kind before the full
    // record is read.
    EXPECT_EQ(ServerMessages::readSubCode(payload), quint8(TFlatLoginKind::flUser));
    const auto flatRead = ServerMessages::readUserFlatLogin(payload);
    ASSERT_TRUE(flatRead);
    EXPECT_EQ(flatRead->UserName.text(), QStringLiteral("J\u00FCrgen"));
    EXPECT_EQ(flatRead->FlatId.text(), QStringLiteral("{6B10F972-7F82-427B-85D8-F9870820E591}"));
}

TEST(MessageCodec, ConfigurationTextIsScrambledAfterTheTypeByte)
{
    // The CR LF and tab check that control characters pass through the scrambling unchanged.
    const QByteArray document("<?xml version=\"1.0\"?>\r\n<Korvane>\t{x}</Korvane>");
    const QByteArray payload = ServerMessages::configuration(document);
    ASSERT_EQ(payload.size(), 1 + document.size());
    EXPECT_EQ(payload[0], '\x01');
    // The scrambled text keeps the document's length, and only the bytes after the type byte 0x01
    // are scrambled.
    EXPECT_EQ(payload.mid(1), TextScrambler(TextScrambler::ConfigurationMessageSeed).scramble(document));
    EXPECT_EQ(StationMessages::readConfiguration(payload), document);
}

} // namespace
