// Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/ from the message builders
// and the shipped resources, so that every seed is a real frame, message, document or language
// file and can be made again after a format change:
//
//     build-sanitize/fuzz/quillon_fuzz_seeds <source directory>

#include "base/Windows1252.h"
#include "FuzzSupport.h"
#include "link/FrameAssembler.h"
#include "link/MessageRecords.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "profiles/TKorvaneDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstdio>
#include <initializer_list>

namespace {

// Set by main before any seed is written; every seed path is built under it.
QDir corpusRoot;
// Any read or write error sets this, yet the remaining seeds are still written; main then exits
// with 1.
bool failed = false;

// The target's folder is made first, so that opening the file can succeed. The conditions
// short-circuit, so a failed mkpath skips the open and the write. Every failure is reported by
// file name.
void writeSeed(const QString &target, const QString &name, QByteArrayView bytes)
{
    const QString folder = corpusRoot.filePath(target);
    QFile file(QDir(folder).filePath(name));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        failed = true;
    }
}

// Gives each part the 16-bit little-endian length prefix PieceReader expects. For example, a
// 12-byte part becomes 14 input bytes, and a part longer than 0xFFFF keeps only its first 65535
// bytes.
QByteArray pieces(std::initializer_list<QByteArray> parts)
{
    QByteArray input;
    for (const QByteArray &part : parts)
        FuzzInput::appendPiece(input, part);
    return input;
}

// With the default of -1 the counter, which starts at 0 and only grows, never matches, so the
// whole file is read. With 60, reading stops after 60 lines, and readLine keeps each line's
// ending. An unreadable file gives an empty text, which is still written as a seed.
QByteArray readFile(const QString &path, qsizetype maxLines = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        failed = true;
        return {};
    }
    QByteArray text;
    for (qsizetype line = 0; !file.atEnd() && line != maxLines; ++line)
        text += file.readLine();
    return text;
}

// The Guid is the same text the station dispatch fuzzer uses as its station's Guid.
THelloRec hello()
{
    // Value-initialised, so fields not set here start from their defaults and the built bytes are
    // the same on every run.
    THelloRec record{};
    record.Name = QStringLiteral("PC-01");
    record.Guid = QStringLiteral("{2E1C5A0B-77D4-4C8F-9A31-5B6E0D4F8C21}");
    return record;
}

TLoginRec login(const QString &name, const QString &password)
{
    TLoginRec record{};
    record.UserName = name;
    record.Password = password;
    return record;
}

TSaleRec sale()
{
    TSaleRec record{};
    record.WareName = QStringLiteral("Coffee");
    record.WareType = TWareType::wtProduct;
    record.PayType = TPayType::ptDebit;
    record.WareID = 1;
    record.Quantity = 2;
    record.Amount = Currency::fromDouble(3.0);
    record.PayAmount = Currency::fromDouble(3.0);
    return record;
}

// Each line costs 1.5 × 3 = 4.5, which is the product the server's order reader checks against one
// transaction's range. The two lines are equal, so the list holds two whole records.
QList<TOrderRec> order()
{
    TOrderRec line{};
    line.ProdID = 1;
    line.Quantity = 3;
    line.Price = Currency::fromDouble(1.5);
    line.ProdName = QStringLiteral("Cola");
    return {line, line};
}

TAccountDataRec account()
{
    TAccountDataRec record{};
    record.UserName = QStringLiteral("anna");
    record.FirstName = QStringLiteral("Anna");
    record.City = QStringLiteral("Köln");
    record.Password = QStringLiteral("secret");
    record.PasswordChanged = true;
    return record;
}

void frameAssemblySeeds()
{
    namespace S = StationMessages;
    const QByteArray keepAlive = FrameAssembler::frame(S::keepAlive());
    const QByteArray helloFrame = FrameAssembler::frame(S::hello(hello()));
    writeSeed(QStringLiteral("frame_assembly"), QStringLiteral("keep-alive"), pieces({keepAlive}));
    writeSeed(QStringLiteral("frame_assembly"), QStringLiteral("two-frames-one-chunk"), pieces({helloFrame + keepAlive}));
    QByteArray byteWise;
    // Each byte becomes its own piece of 3 input bytes, so the assembler has to keep a partial
    // header across many chunks.
    for (char byte : keepAlive)
        FuzzInput::appendPiece(byteWise, QByteArray(1, byte));
    writeSeed(QStringLiteral("frame_assembly"), QStringLiteral("frame-in-single-bytes"), byteWise);
    // Split exactly at HeaderSize: the first chunk completes the header and the second brings the
    // whole payload.
    writeSeed(QStringLiteral("frame_assembly"), QStringLiteral("header-then-payload"),
              pieces({helloFrame.first(FrameAssembler::HeaderSize), helloFrame.sliced(FrameAssembler::HeaderSize)}));
    QByteArray wrongSignature = keepAlive;
    // When the changed byte lies in the signature, the cutter drops the whole buffer, including
    // the good frame appended in the same piece. Only the keep-alive of the second piece is then
    // delivered.
    wrongSignature[5] = 'X';
    writeSeed(QStringLiteral("frame_assembly"), QStringLiteral("wrong-signature-then-frame"), pieces({wrongSignature + keepAlive, keepAlive}));
    QByteArray huge = FrameAssembler::frame(QByteArray(1, char(TStationMessageType::smTick)));
    // The length is read as a little-endian qint64 after the signature. Byte 6 set to 0x10 adds
    // 0x10 × 2^48 = 2^52, far beyond any payload limit, so the frame reaches the invalid-length
    // path.
    huge[FrameAssembler::SignatureSize + 6] = 0x10;
    writeSeed(QStringLiteral("frame_assembly"), QStringLiteral("oversized-length"), pieces({huge}));
}

void messageReaderSeeds()
{
    namespace S = StationMessages;
    const QList<TOrderRec> lines = order();
    TSessionStatusRec status{};
    status.Cost = Currency::fromDouble(1.0);
    TFlatPricingRec flat{};
    flat.FlatName = QStringLiteral("Evening");
    // 3 * 3600 = 10800.
    flat.Duration = 3 * 3600;
    const QList<TFlatPricingRec> flats{flat};
    // Lines are joined with CRLF and encoded to single bytes.
    const QByteArray document = Windows1252::encode(TKorvaneDocument::DefaultDocument(QLocale::c()).join(u"\r\n"));
    // These seeds are bare payloads, not pieces, because the message reader fuzzer takes its whole
    // input as one payload.
    for (const auto &[name, payload] : std::initializer_list<std::pair<QString, QByteArray>>{
             {QStringLiteral("hello"), S::hello(hello())},
             {QStringLiteral("user-login"), S::userLogin(login(QStringLiteral("anna"), QStringLiteral("secret")))},
             {QStringLiteral("account-data"), S::accountDataSave(account())},
             {QStringLiteral("order"), S::order(lines)},
             {QStringLiteral("sale"), S::sale(sale())},
             {QStringLiteral("session-status"), ServerMessages::sessionStatus(status)},
             {QStringLiteral("flat-rates"), ServerMessages::flatRates(flats)},
             {QStringLiteral("configuration"), ServerMessages::configuration(document.first(600))},
         })
        writeSeed(QStringLiteral("message_reader"), name, payload);
}

void stationDispatchSeeds()
{
    namespace S = StationMessages;
    // Empty, so its piece is just a zero length prefix; the dispatch fuzzer reads an empty piece
    // as one minute passing and a server tick.
    const QByteArray tick;
    TMessageRec message{};
    message.Kind = 1;
    message.Text = QStringLiteral("Coffee, please");
    TAccountCashRec cash{};
    cash.Amount = Currency::fromDouble(5.0);
    cash.UserName = QStringLiteral("anna");
    TUserFlatLoginRec flat{};
    flat.UserName = QStringLiteral("anna");
    flat.FlatId = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
    TCodeRec code{};
    code.Code = QStringLiteral("ABC123");
    const QList<TOrderRec> lines = order();
    writeSeed(QStringLiteral("station_dispatch"), QStringLiteral("requests"),
              pieces({S::keepAlive(), S::sessionInfoRequest(), S::productsRequest(), S::salesRequest(), S::stationsRequest(),
                      S::historyAndSalesRequest(), tick, S::configurationRequest()}));
    writeSeed(QStringLiteral("station_dispatch"), QStringLiteral("order-sale-logout"),
              pieces({S::order(lines), S::sale(sale()), tick, S::message(message), S::breakState(TBreakType::btPause), tick,
                      S::logoutRequest(), tick}));
    writeSeed(QStringLiteral("station_dispatch"), QStringLiteral("accounts"),
              pieces({S::accountCreate(account()), S::accountCashCredit(cash), S::userLogin(login(QStringLiteral("anna"), QStringLiteral("secret"))),
                      S::accountDataRequest(), S::accountDataSave(account()), S::userFlatLogin(flat), S::codeLogin(code),
                      S::employeeLogin(login(QStringLiteral("Administrator"), QStringLiteral("admin"))), tick}));
    writeSeed(QStringLiteral("station_dispatch"), QStringLiteral("credit"),
              pieces({S::cashCredit(Currency::fromDouble(2.0)), S::codeCredit(code), S::sellTicket(Currency::fromDouble(5.0)),
                      S::prepaidStart(Currency::fromDouble(1.0)), S::guestStart(), tick, tick}));
}

void documentSeeds(const QDir &source)
{
    // The default document is stored unchanged as one seed, then parsed and saved in the profile
    // file form that LoadFromFile reads.
    const QByteArray document = readFile(source.filePath(QStringLiteral("resources/profiles/DefaultConfiguration.xml")));
    writeSeed(QStringLiteral("configuration_document"), QStringLiteral("default-document"), document);
    TKorvaneDocument profile(QLocale::c());
    profile.setXMLText(QString::fromUtf8(document));
    // SaveToFile bypasses writeSeed and relies on the folder that the writeSeed call just above
    // created with mkpath. If that call failed, this save fails too.
    const QString profileFile = corpusRoot.filePath(QStringLiteral("configuration_document/default-profile-file"));
    if (!profile.SaveToFile(profileFile)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(profileFile));
        failed = true;
    }
    // Only the first 60 lines of each shipped language file are kept.
    writeSeed(QStringLiteral("language_file"), QStringLiteral("english-excerpt"), readFile(source.filePath(QStringLiteral("resources/languages/English")), 60));
    writeSeed(QStringLiteral("language_file"), QStringLiteral("deutsch-excerpt"), readFile(source.filePath(QStringLiteral("resources/languages/Deutsch")), 60));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exit status 2 means wrong usage, kept apart from 1 for failed seeds.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOURCE_DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    // The corpus lies under the given source directory, in fuzz/corpus/<target>.
    corpusRoot = QDir(source.filePath(QStringLiteral("fuzz/corpus")));
    frameAssemblySeeds();
    messageReaderSeeds();
    stationDispatchSeeds();
    documentSeeds(source);
    return failed ? 1 : 0;
}
