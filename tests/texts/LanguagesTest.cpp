/*
 * Tests how Languages reads a language file into texts by section and key, chooses, stores and
 * broadcasts the current language, decodes non-UTF-8 files, and lists the languages by their
 * icons. Every test builds its own LanguageFolder, whose ManualClock moves only when the test
 * moves it. That clock decides when a changed or deleted file is looked at again, so file checks
 * happen only where a test advances it or calls checkLanguageFile.
 */
#include "base/Notifications.h"
#include "base/TkxMessageMonitor.h"
#include "common/QtPrinters.h"
#include "LanguageFolder.h"

#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Tests several parsing rules at once. It has a comment line, "~n~" standing for a line break,
// commas, quotes, backslashes, "=" and ";" inside a value, CRLF and doubled CR endings, a key
// padded with blanks that appears twice, an empty value and a section header padded with blanks.
const QByteArray SampleLanguage = "; a comment line\n"
                                  "[1]\n"
                                  "1=Shift\n"
                                  "2=Two~n~lines\n"
                                  "3=a, \"quoted\" C:\\path\\ =x; #no comment\n"
                                  "4=Prepaid: \r\n"
                                  " 5 =spaced key\n"
                                  "5=second occurrence\n"
                                  "6=\n"
                                  "7=Twice converted\r\r\n"
                                  "[ 3 ]\n"
                                  "11=Unknown user\n";

TEST(Languages, LooksUpKeysOfSections)
{
    LanguageFolder folder;
    folder.write(QStringLiteral("English"), SampleLanguage);
    const auto languages = folder.open(QStringLiteral("English"));
    // Key " 5 " is trimmed to 5 and wins over the later "5=". Header "[ 3 ]" becomes section 3.
    // The ";" and "#" inside value 3 are kept as text.
    const struct
    {
        int section;
        int id;
        QString text;
    } cases[] = {
        {1, 1, QStringLiteral("Shift")},
        {1, 2, QStringLiteral("Two\nlines")},
        {1, 3, QStringLiteral("a, \"quoted\" C:\\path\\ =x; #no comment")},
        {1, 4, QStringLiteral("Prepaid: ")}, // the separating blank survives, the CR does not
        {1, 5, QStringLiteral("spaced key")}, // the first occurrence wins
        {1, 6, QString()},
        {1, 7, QStringLiteral("Twice converted")}, // every CR before the line feed ends the line
        {3, 11, QStringLiteral("Unknown user")},
        {1, 99, QString()}, // missing key
        {2, 1, QString()}, // missing section
    };
    for (const auto &c : cases)
        EXPECT_EQ(languages->languageText(c.section, c.id), c.text) << c.section << '/' << c.id;
}

// The stored name is checked before any lookup. A name with a path part is refused, while blanks
// around a name are trimmed.
TEST(Languages, EveryLookupIsEmptyWithoutALanguageOrItsFile)
{
    LanguageFolder folder;
    folder.write(QStringLiteral("English"), SampleLanguage);
    EXPECT_EQ(folder.open(QString())->languageText(1, 1), QString()); // none chosen
    EXPECT_EQ(folder.open(QStringLiteral("Klingon"))->languageText(1, 1), QString()); // no such file
    EXPECT_EQ(folder.open(QStringLiteral("../English"))->currentLanguage(), QString()); // not a name
    EXPECT_EQ(folder.open(QStringLiteral("  English  "))->currentLanguage(), QStringLiteral("English"));
}

// The Deutsch bytes are not valid UTF-8, so they are decoded as Windows-1252, where byte 0x80 is
// the euro sign. The Utf8 file starts with a byte order mark and must decode to the same string.
TEST(Languages, ReadsFilesThatAreNotUtf8AsWindows1252)
{
    LanguageFolder folder;
    folder.write(QStringLiteral("Deutsch"), "[1]\n1=Gr\xfc\xdf""e \x80 5\n");
    folder.write(QStringLiteral("Utf8"), "\xef\xbb\xbf[1]\n1=Gr\xc3\xbc\xc3\x9f""e \xe2\x82\xac 5\n");
    EXPECT_EQ(folder.open(QStringLiteral("Deutsch"))->languageText(1, 1), QStringLiteral("Grüße € 5"));
    EXPECT_EQ(folder.open(QStringLiteral("Utf8"))->languageText(1, 1), QStringLiteral("Grüße € 5"));
}

TEST(Languages, LooksAtAChangedFileOnceASecondAtMost)
{
    LanguageFolder folder;
    folder.write(QStringLiteral("English"), "[1]\n1=old\n");
    const auto languages = folder.open(QStringLiteral("English"));
    ASSERT_EQ(languages->languageText(1, 1), QStringLiteral("old"));

    // Within the second the texts come from memory, whatever became of the file.
    folder.write(QStringLiteral("English"), "[1]\n1=longer\n");
    folder.clock.advanceMilliseconds(999);
    EXPECT_EQ(languages->languageText(1, 1), QStringLiteral("old"));
    // At exactly 1000 ms the file is looked at again and the new size is noticed.
    folder.clock.advanceMilliseconds(1);
    EXPECT_EQ(languages->languageText(1, 1), QStringLiteral("longer"));

    // Same size: the modification time tells.
    folder.write(QStringLiteral("English"), "[1]\n1=LONGER\n");
    QFile file(folder.path(QStringLiteral("English")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    folder.clock.advanceSeconds(1);
    EXPECT_EQ(languages->languageText(1, 1), QStringLiteral("LONGER"));

    // The deleted file keeps answering from memory until the clock passes another second, and then
    // every text is empty.
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("English"))));
    EXPECT_EQ(languages->languageText(1, 1), QStringLiteral("LONGER"));
    folder.clock.advanceSeconds(1);
    EXPECT_EQ(languages->languageText(1, 1), QString());
    folder.write(QStringLiteral("English"), "[1]\n1=back\n");
    // The file is rewritten without moving the clock, so within that second the missing file is
    // not looked for again.
    EXPECT_EQ(languages->languageText(1, 1), QString()) << "a missing file is not looked for at every lookup either";
}

TEST(Languages, LooksAtTheFileAtOnceWhenTold)
{
    LanguageFolder folder;
    folder.write(QStringLiteral("English"), "[1]\n1=old\n");
    const auto languages = folder.open(QStringLiteral("English"));
    ASSERT_EQ(languages->languageText(1, 1), QStringLiteral("old"));

    folder.write(QStringLiteral("English"), "[1]\n1=new\n");
    // checkLanguageFile reads the changed file at once, without waiting for the clock.
    languages->checkLanguageFile();
    EXPECT_EQ(languages->languageText(1, 1), QStringLiteral("new"));
}

// Records the message number of every broadcast on the list. The handler captures this, so a
// recorder has to stay where it was built.
struct BroadcastRecorder
{
    explicit BroadcastRecorder(MessageMonitorList &list)
        : monitor(list)
    {
        monitor.OnMessage = [this](TkxMessageMonitor &, TMessage &message) { received.append(message.Msg); };
    }
    TkxMessageMonitor monitor;
    QList<int> received;
};

TEST(Languages, SwitchingStoresTheLanguageAndBroadcastsOnce)
{
    LanguageFolder folder;
    // The Other section holds a value with a comma and quotes, which must survive when the
    // Language file is rewritten.
    folder.write(QStringLiteral("Language"), "[Other]\nKeep=me, \"as is\"\n[Language]\nCurrentLanguage=English\n");
    folder.write(QStringLiteral("Deutsch"), "[1]\n1=Arbeitsschicht\n");
    Languages languages(folder.dir.path(), folder.notifications, folder.clock);
    BroadcastRecorder recorder(folder.notifications);

    languages.setLanguage(QStringLiteral("English"));
    EXPECT_TRUE(recorder.received.isEmpty()) << "choosing the active language broadcasts nothing";

    languages.setLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(recorder.received, QList<int>{Notifications::LanguageChanged});
    EXPECT_EQ(languages.languageText(1, 1), QStringLiteral("Arbeitsschicht"));
    // A second object on the same folder reads "Deutsch" back from the Language file.
    EXPECT_EQ(Languages(folder.dir.path(), folder.notifications, folder.clock).currentLanguage(), QStringLiteral("Deutsch"));
    const auto stored = IniFile::load(folder.path(QStringLiteral("Language")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(u"Other", u"Keep"), QStringLiteral("me, \"as is\""));
}

// The folder does not exist, so storing the choice fails. The language still changes for this
// object and the broadcast still goes out, but no file is created.
TEST(Languages, AFailedWriteKeepsTheChangeForThisRun)
{
    MessageMonitorList notifications;
    BroadcastRecorder recorder(notifications);
    const ManualClock clock;
    Languages languages(QStringLiteral("/nonexistent/Languages"), notifications, clock);
    languages.setLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(languages.currentLanguage(), QStringLiteral("Deutsch"));
    EXPECT_EQ(recorder.received, QList<int>{Notifications::LanguageChanged});
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent/Languages/Language")));
}

TEST(Languages, NamesThatCannotBeLanguagesChangeNothing)
{
    LanguageFolder folder;
    const auto languages = folder.open(QStringLiteral("English"));
    BroadcastRecorder recorder(folder.notifications);
    // Covers an empty name, a parent folder, a path, a backslash and a line break. None of them
    // changes the language or sends a broadcast.
    for (const QString &name : {QString(), QStringLiteral(".."), QStringLiteral("../Data"), QStringLiteral("a\\b"),
                                QStringLiteral("two\nlines")}) {
        languages->setLanguage(name);
        EXPECT_EQ(languages->currentLanguage(), QStringLiteral("English")) << name.toStdString();
    }
    EXPECT_TRUE(recorder.received.isEmpty());
}

TEST(Languages, ListsOneLanguagePerIcon)
{
    LanguageFolder folder;
    // Only .png and .ico files count, in any letter case, and the name is the part before the
    // first dot. Deutsch has two icons but is listed once. "Francais.old.ICO" lists as Francais.
    // The folder Folder.ico and the nameless ".ico" are skipped.
    for (const char *file : {"English.png", "Deutsch.ico", "Deutsch.png", "Francais.old.ICO", "English", "notes.txt", ".ico"})
        folder.write(QString::fromLatin1(file), "x");
    ASSERT_TRUE(QDir(folder.dir.path()).mkdir(QStringLiteral("Folder.ico")));

    QStringList names;
    for (const LanguageEntry &entry : folder.open(QString())->languageList()) {
        names.append(entry.name);
        EXPECT_TRUE(QFileInfo(entry.iconPath).isFile()) << entry.iconPath.toStdString();
    }
    // Names come out in alphabetical order.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Francais")}));

    MessageMonitorList notifications;
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(Languages(folder.path(QStringLiteral("missing")), notifications, folder.clock).languageList().isEmpty());
}

} // namespace
