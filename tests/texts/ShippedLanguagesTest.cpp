/*
 * Tests InstallShippedLanguages, which writes the built-in Deutsch and English files into a
 * languages folder and picks the first language from a QLocale. Files that are already there are
 * never replaced. It also checks that every text in Texts::Catalogue has a non-blank value in each
 * shipped file. Each file must also define exactly the catalogue's section and key pairs, compared
 * through a separate plain line reader.
 */
#include "common/QtPrinters.h"
#include "LanguageFolder.h"
#include "texts/ShippedLanguages.h"
#include "texts/Texts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace {

// Listed in the order languageList returns, which is alphabetical.
const QStringList ShippedLanguageNames{QStringLiteral("Deutsch"), QStringLiteral("English")};

// Gathers the catalogue's section and key pairs, and fails the test for each entry whose pair is
// already taken.
std::set<std::pair<int, int>> catalogueKeys()
{
    std::set<std::pair<int, int>> keys;
    for (const Texts::CatalogueEntry &entry : Texts::Catalogue())
        EXPECT_TRUE(keys.insert({entry.text.section, entry.text.id}).second) << entry.name << " repeats a number";
    return keys;
}

// The (section, key) pairs a language file defines, read the plain way so that a file the INI
// reader would misread shows up as a difference.
std::set<std::pair<int, int>> fileKeys(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // A header only matches when it is digits with no blanks, and a key line only when it has
    // digits and a non-empty value. Other lines add nothing, and keys before any header fall under
    // section 0.
    static const QRegularExpression sectionLine(QStringLiteral("^\\[(\\d+)\\]$"));
    static const QRegularExpression keyLine(QStringLiteral("^(\\d+)=.+$"));
    std::set<std::pair<int, int>> keys;
    int section = 0;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (const auto match = sectionLine.match(line); match.hasMatch()) {
            section = match.captured(1).toInt();
        } else if (const auto key = keyLine.match(line); key.hasMatch()) {
            // A key that appears twice in one section fails the test for that line.
            EXPECT_TRUE(keys.insert({section, key.captured(1).toInt()}).second) << line.toStdString();
        }
    }
    return keys;
}

TEST(ShippedLanguages, InstallIntoAFreshFolder)
{
    LanguageFolder folder;
    const QString languagesFolder = folder.path(QStringLiteral("Languages"));
    // The Languages subfolder does not exist yet, so the install has to create it.
    ASSERT_TRUE(InstallShippedLanguages(languagesFolder, QLocale(QLocale::English)).ok());

    MessageMonitorList notifications;
    Languages languages(languagesFolder, notifications, folder.clock);
    QStringList listed;
    for (const LanguageEntry &entry : languages.languageList())
        listed.append(entry.name);
    EXPECT_EQ(listed, ShippedLanguageNames);
    EXPECT_EQ(languages.currentLanguage(), QStringLiteral("English"));
    // The installed copy must be writable, so that its texts can be edited afterwards.
    EXPECT_TRUE(QFileInfo(QDir(languagesFolder).filePath(QStringLiteral("English"))).isWritable());
}

TEST(ShippedLanguages, TheFirstStartFollowsTheSystemLocale)
{
    const struct
    {
        QLocale locale;
        const char *language;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "Deutsch"},
        {QLocale(QLocale::German, QLocale::Switzerland), "Deutsch"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "English"},
        {QLocale(QLocale::French, QLocale::France), "English"},
        {QLocale::c(), "English"},
    };
    for (const auto &c : cases) {
        // Each case uses a fresh folder, so each install is a first start with no stored language.
        LanguageFolder folder;
        ASSERT_TRUE(InstallShippedLanguages(folder.dir.path(), c.locale).ok());
        EXPECT_EQ(Languages::readCurrentLanguage(folder.dir.path()), QString::fromLatin1(c.language))
            << c.locale.name().toStdString();
    }
}

TEST(ShippedLanguages, NeverOverwriteWhatIsThere)
{
    LanguageFolder folder;
    folder.write(QStringLiteral("English"), "[1]\n1=Our own wording\n");
    const auto languages = folder.open(QStringLiteral("English"));
    // A German locale does not switch a language that is already stored, and the edited English
    // file is left as it was.
    ASSERT_TRUE(InstallShippedLanguages(folder.dir.path(), QLocale(QLocale::German)).ok());

    EXPECT_EQ(languages->currentLanguage(), QStringLiteral("English"));
    EXPECT_EQ(Languages::readCurrentLanguage(folder.dir.path()), QStringLiteral("English"));
    EXPECT_EQ(languages->languageText(1, 1), QStringLiteral("Our own wording"));
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("Deutsch")))) << "missing files are still added";
}

TEST(ShippedLanguages, AFolderThatCannotBeMadeIsReported)
{
    LanguageFolder folder;
    folder.write(QStringLiteral("occupied"), "a file, not a folder");
    // A file stands where the folder should be, so the install must fail and report at least one
    // error.
    const LanguageInstallResult result = InstallShippedLanguages(folder.path(QStringLiteral("occupied")), QLocale::c());
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.errors.isEmpty());
}

TEST(ShippedLanguages, EveryCatalogueTextIsInEveryShippedLanguage)
{
    LanguageFolder folder;
    ASSERT_TRUE(InstallShippedLanguages(folder.dir.path(), QLocale::c()).ok());
    const auto catalogue = catalogueKeys();
    for (const QString &name : ShippedLanguageNames) {
        const auto languages = folder.open(name);
        for (const Texts::CatalogueEntry &entry : Texts::Catalogue()) {
            // Blank texts are trimmed first, so a key with only spaces counts as missing.
            EXPECT_FALSE(languages->languageText(entry.text).trimmed().isEmpty())
                << name.toStdString() << " has no text for " << entry.name << " (" << entry.text.section << '/'
                << entry.text.id << ')';
        }
        // And nothing beyond the catalogue, which would be a text under a wrong number.
        EXPECT_EQ(fileKeys(folder.path(name)), catalogue) << name.toStdString();
    }
}

} // namespace
