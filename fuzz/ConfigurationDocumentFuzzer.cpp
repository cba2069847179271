// The configuration document reader, on the document text itself and on a profile file (the same
// text, scrambled). Whatever the bytes, reading never fails hard; a document that was read writes
// out a text that reads back to the same configuration.

#include "base/Windows1252.h"
#include "FuzzSupport.h"
#include "profiles/TKorvaneDocument.h"

#include <QDir>
#include <QFile>

namespace {

// Written by one document, the text reads back into another that writes the same text again.
void expectStableWhenWrittenAndRead(const TKorvaneDocument &document)
{
    const QStringList written = document.XML();
    TKorvaneDocument reread(document.locale());
    FUZZ_REQUIRE(reread.setXML(written));
    FUZZ_REQUIRE(reread.XML() == written);
}

QStringList lines(QByteArrayView bytes)
{
    QStringList result = Windows1252::decode(bytes).split(QLatin1Char('\n'));
    for (QString &line : result) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return result;
}

QString profileFilePath()
{
    return QDir(scratchFolder()).filePath(QStringLiteral("Profile.dat"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = FuzzInput::bytes(data, size);
    // Numbers in a document follow the locale: both a decimal point and a decimal comma are read.
    const QLocale locale = size % 2 ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();

    TKorvaneDocument plain(locale);
    if (plain.setXML(lines(input)))
        expectStableWhenWrittenAndRead(plain);

    QFile file(profileFilePath());
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_REQUIRE(file.write(input.data(), input.size()) == input.size());
    file.close();
    TKorvaneDocument profile(locale);
    profile.LoadFromFile(file.fileName());
    // A file that could not be read gives the default document, which is read like any other.
    expectStableWhenWrittenAndRead(profile);
    return 0;
}
