// The language file reader: an INI file parsed from arbitrary bytes, written out and parsed again,
// and the texts the console looks up in it when it is the current language.

#include "base/Clock.h"
#include "base/MessageMonitorList.h"
#include "FuzzSupport.h"
#include "texts/IniFile.h"
#include "texts/Languages.h"

#include <QDir>
#include <QFile>

namespace {

const QString LanguageName = QStringLiteral("Fuzz");
// The sections and keys looked up: a few of the numbers the shipped files use.
constexpr int LookedUpSections = 4;
constexpr int LookedUpIds = 8;

const QString &languagesFolder()
{
    static const QString path = scratchFolder();
    static const bool stored = Languages::storeCurrentLanguage(path, LanguageName);
    FUZZ_REQUIRE(stored);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = FuzzInput::bytes(data, size);
    const IniFile parsed = IniFile::fromBytes(input);

    // What is written reads back as the same file.
    const QByteArray written = parsed.toBytes();
    FUZZ_REQUIRE(IniFile::fromBytes(written).toBytes() == written);

    const QString &folder = languagesFolder();
    QFile file(QDir(folder).filePath(LanguageName));
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_REQUIRE(file.write(input.data(), input.size()) == input.size());
    file.close();

    MessageMonitorList notifications;
    const ManualClock clock;
    const Languages languages(folder, notifications, clock);
    FUZZ_REQUIRE(languages.currentLanguage() == LanguageName);
    for (int section = 0; section < LookedUpSections; ++section) {
        for (int id = 0; id < LookedUpIds; ++id) {
            QString expected = parsed.value(QString::number(section), QString::number(id));
            expected.replace(QStringLiteral("~n~"), QStringLiteral("\n"));
            FUZZ_REQUIRE(languages.languageText(section, id) == expected);
        }
    }
    return 0;
}
