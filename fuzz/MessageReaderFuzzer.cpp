// Every message reader of both ends of the link on an arbitrary payload. A reader either refuses a
// payload too short for its record or yields a record whose builder gives back exactly the bytes
// it was read from; texts survive their round trip through the code page. The server's readers of
// a station's amounts also refuse a record whose amount lies beyond one transaction's range, and
// only such a record.

#include "FuzzSupport.h"
#include "link/MessageCodec.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <span>

namespace {

constexpr qsizetype TypeSize = 1;

// The builder writes its own type (and sub-code) byte; what follows must be the payload's bytes.
template<typename Record, typename Build>
void expectRoundTrip(QByteArrayView payload, const std::optional<Record> &record, Build build, qsizetype offset = TypeSize)
{
    const qsizetype size = qsizetype(sizeof(Record));
    if (!record) {
        FUZZ_REQUIRE(payload.size() < offset + size);
        return;
    }
    FUZZ_REQUIRE(payload.size() >= offset + size);
    const QByteArray built = build(*record);
    FUZZ_REQUIRE(built.size() == offset + size);
    FUZZ_REQUIRE(QByteArrayView(built).sliced(offset) == payload.sliced(offset, size));
}

// A reader of amounts yields the record as read unchecked when its amounts fit, and nothing else.
template<typename Record, typename Build, typename Fits>
void expectCheckedRoundTrip(QByteArrayView payload, const std::optional<Record> &record, const std::optional<Record> &unchecked,
                            Fits fits, Build build, qsizetype offset = TypeSize)
{
    FUZZ_REQUIRE(record.has_value() == (unchecked && fits(*unchecked)));
    expectRoundTrip(payload, unchecked, build, offset);
}

std::optional<Currency> uncheckedAmount(QByteArrayView payload, qsizetype offset)
{
    const auto amount = MessageCodec::decode<TAmountRec>(payload, offset);
    return amount ? std::optional<Currency>(amount->Amount) : std::nullopt;
}

bool amountFits(Currency amount)
{
    return amount.fitsOneTransaction();
}

// A list holds every whole record after the type byte; a partial one at the end is left out.
template<typename Record, typename Build>
void expectListRoundTrip(QByteArrayView payload, const QList<Record> &records, Build build)
{
    const qsizetype size = qsizetype(sizeof(Record));
    const qsizetype data = qMax<qsizetype>(payload.size() - TypeSize, 0);
    FUZZ_REQUIRE(records.size() == data / size);
    const QByteArray built = build(std::span<const Record>(records.constData(), size_t(records.size())));
    FUZZ_REQUIRE(QByteArrayView(built).sliced(TypeSize) == payload.sliced(qMin(payload.size(), TypeSize), records.size() * size));
}

// A text read from a string field and written back gives the field's bytes again.
template<int N>
void expectTextRoundTrip(const Wire::String<N> &field)
{
    Wire::String<N> copy;
    copy.setText(field.text());
    FUZZ_REQUIRE(copy.bytes() == field.bytes());
}

void readAsServer(QByteArrayView payload)
{
    namespace S = ServerMessages;
    namespace Built = StationMessages;
    (void)S::readSubCode(payload);
    (void)S::readBreak(payload);
    expectCheckedRoundTrip(payload, S::readPrepaidStart(payload), uncheckedAmount(payload, TypeSize + 1), amountFits, Built::prepaidStart, TypeSize + 1);
    const std::optional<TLoginRec> login = S::readLogin(payload);
    expectRoundTrip(payload, login, Built::userLogin, TypeSize + 1);
    if (login) {
        expectTextRoundTrip(login->UserName);
        expectTextRoundTrip(login->Password);
    }
    expectRoundTrip(payload, S::readCodeLogin(payload), Built::codeLogin, TypeSize + 1);
    expectRoundTrip(payload, S::readAccountData(payload), Built::accountDataSave);
    const std::optional<TMessageRec> message = S::readMessage(payload);
    expectRoundTrip(payload, message, Built::message);
    if (message)
        expectTextRoundTrip(message->Text);
    const QList<TOrderRec> order = MessageCodec::decodeList<TOrderRec>(payload);
    const bool orderFits = std::ranges::all_of(order, [](const TOrderRec &line) { return amountFits(line.Price.get().multipliedBy(line.Quantity)); });
    FUZZ_REQUIRE(S::readOrder(payload).size() == (orderFits ? order.size() : 0));
    expectListRoundTrip(payload, order, Built::order);
    const std::optional<TSaleRec> sale = S::readSale(payload);
    const auto saleFits = [](const TSaleRec &record) { return amountFits(record.Amount) && amountFits(record.PayAmount); };
    expectCheckedRoundTrip(payload, sale, MessageCodec::decode<TSaleRec>(payload), saleFits, Built::sale);
    if (sale)
        expectTextRoundTrip(sale->WareName);
    expectCheckedRoundTrip(payload, S::readCashCredit(payload), uncheckedAmount(payload, TypeSize), amountFits, Built::cashCredit);
    expectRoundTrip(payload, S::readCodeCredit(payload), Built::codeCredit);
    const auto cashFits = [](const TAccountCashRec &record) { return amountFits(record.Amount); };
    expectCheckedRoundTrip(payload, S::readAccountCashCredit(payload), MessageCodec::decode<TAccountCashRec>(payload), cashFits,
                           Built::accountCashCredit);
    expectRoundTrip(payload, S::readCreditTransfer(payload), Built::creditTransfer);
    const std::optional<THelloRec> hello = S::readHello(payload);
    expectRoundTrip(payload, hello, Built::hello);
    if (hello) {
        expectTextRoundTrip(hello->Name);
        expectTextRoundTrip(hello->Guid);
    }
    expectRoundTrip(payload, S::readAccountInfo(payload), Built::accountInfo);
    expectCheckedRoundTrip(payload, S::readSellTicket(payload), uncheckedAmount(payload, TypeSize), amountFits, Built::sellTicket);
    expectRoundTrip(payload, S::readUserFlatLogin(payload), Built::userFlatLogin, TypeSize + 1);
    expectRoundTrip(payload, S::readCodeFlatLogin(payload), Built::codeFlatLogin, TypeSize + 1);
}

void readAsStation(QByteArrayView payload)
{
    namespace S = StationMessages;
    namespace Built = ServerMessages;
    (void)S::readSession(payload);
    (void)S::readLoggedOut(payload);
    (void)S::readCommand(payload);
    (void)S::readResult(payload);
    // Unscrambling and scrambling again gives the text as it arrived.
    const QByteArray configuration = Built::configuration(S::readConfiguration(payload));
    FUZZ_REQUIRE(QByteArrayView(configuration).sliced(TypeSize) == payload.sliced(qMin(payload.size(), TypeSize)));
    expectRoundTrip(payload, S::readAccountData(payload), Built::accountData);
    expectRoundTrip(payload, S::readSessionStatus(payload), Built::sessionStatus);
    expectRoundTrip(payload, S::readSessionInfo(payload), Built::sessionInfo);
    expectRoundTrip(payload, S::readMessage(payload), Built::message);
    expectListRoundTrip(payload, S::readProducts(payload), Built::products);
    expectListRoundTrip(payload, S::readLogHistory(payload), Built::logHistory);
    expectListRoundTrip(payload, S::readSales(payload), Built::sales);
    expectListRoundTrip(payload, S::readStations(payload), Built::stations);
    expectListRoundTrip(payload, S::readAppNames(payload), Built::appNames);
    expectRoundTrip(payload, S::readCreditBooked(payload), Built::creditBooked);
    expectRoundTrip(payload, S::readAccountInfo(payload), Built::accountInfo);
    expectRoundTrip(payload, S::readTicket(payload), Built::ticket);
    expectListRoundTrip(payload, S::readFlatRates(payload), Built::flatRates);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView payload = FuzzInput::bytes(data, size);
    readAsServer(payload);
    readAsStation(payload);
    return 0;
}
