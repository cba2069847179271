/*
 * Checks the functions that turn login result codes, weekday sets, system actions and default row
 * keys into texts from the current language. Each test uses a languages object that the fixture
 * opens on a temporary folder whose English file is SectionThree. Most texts there spell out their
 * own key, so looking up the wrong key gives a visibly wrong string rather than a plausible one.
 * The last test writes a second language file and switches to it to show that display names follow
 * the language.
 */
#include "common/QtPrinters.h"
#include "LanguageFolder.h"
#include "texts/DataModuleTexts.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Section 3 as the data module reads it, every text naming its own number.
const QByteArray SectionThree = "[3]\n1=Mo\n2=Tu\n3=We\n4=Th\n5=Fr\n6=Sa\n7=Su\n"
                                "8=Shut down\n9=Restart\n10=Log off\n"
                                "11=T11\n12=T12\n13=T13\n14=T14\n15=T15\n16=T16\n17=T17\n18=T18\n19=T19\n"
                                "[31]\n10=Standard (31)\n[42]\n1=Standard (42)\n";

// Writes the English file and only then opens it as the current language, so every test starts
// from the texts of SectionThree.
class DataModuleTexts : public testing::Test
{
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("English"), SectionThree);
        languages = folder.open(QStringLiteral("English"));
    }

    LanguageFolder folder;
    std::unique_ptr<Languages> languages;
};

TEST_F(DataModuleTexts, LoginResultTextMapsEachCode)
{
    // Wraps a Latin-1 literal as a present optional, so text("") means "known code, empty text",
    // which differs from std::nullopt, meaning "no text for this code".
    const auto text = [](const char *value) { return std::optional<QString>(QString::fromLatin1(value)); };
    // Codes 1 to 3 give T11 to T13, and both 4 and 5 give T14. From 5 on the text number trails
    // the code by one, ending at 9 with T18, so T19 is never expected. Codes 10 to 12 and 16 have
    // empty texts, and 0, 17, 21, 22, -1 and 255 have none.
    const struct
    {
        int code;
        std::optional<QString> expected;
    } cases[] = {
        {1, text("T11")},  {2, text("T12")},  {3, text("T13")},  {4, text("T14")},  {5, text("T14")},
        {6, text("T15")},  {7, text("T16")},  {8, text("T17")},  {9, text("T18")},  {10, text("")},
        {11, text("")},    {12, text("")},    {16, text("")},    {0, std::nullopt}, {17, std::nullopt},
        {21, std::nullopt}, {22, std::nullopt}, {-1, std::nullopt}, {255, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoginResultText(*languages, c.code), c.expected) << "code " << c.code;
}

TEST_F(DataModuleTexts, WeekDaysTextNamesTheDaysMondayFirst)
{
    using enum TWeekDay;
    // Names come out Monday first whatever order the set was written in: Sunday, Monday, Wednesday
    // gives "Mo,We,Su". An empty set gives a null QString.
    EXPECT_EQ(WeekDaysText(*languages, TWeekDays{wdSunday, wdMonday, wdWednesday}), QStringLiteral("Mo,We,Su"));
    EXPECT_EQ(WeekDaysText(*languages, TWeekDays{wdFriday}), QStringLiteral("Fr"));
    EXPECT_EQ(WeekDaysText(*languages, TWeekDays::all()), QStringLiteral("Mo,Tu,We,Th,Fr,Sa,Su"));
    EXPECT_EQ(WeekDaysText(*languages, TWeekDays{}), QString());

    // The string form has one character per day, Monday first. Only a "1" in one of the seven
    // places selects that day, and a string of any other length selects nothing.
    const struct
    {
        const char16_t *days;
        const char *text;
    } forms[] = {
        {u"1111100", "Mo,Tu,We,Th,Fr"},
        {u"0000001", "Su"},
        {u"1x1?1 1", "Mo,We,Fr,Su"}, // only "1" selects
        {u"111110", ""}, // six characters select no day
        {u"11111000", ""},
        {u"", ""},
    };
    for (const auto &form : forms)
        EXPECT_EQ(WeekDaysText(*languages, QStringView(form.days)), QString::fromLatin1(form.text))
            << QStringView(form.days).toString().toStdString();
}

TEST_F(DataModuleTexts, WeekDaysTextDropsOnlyTheLeadingComma)
{
    // Without a language the names are empty: the separators show what was selected.
    MessageMonitorList notifications;
    // Points at a folder that does not exist, with its own notification list but the folder's
    // clock, so every day name looks up as empty.
    const Languages none(folder.path(QStringLiteral("nowhere")), notifications, folder.clock);
    using enum TWeekDay;
    // Monday alone still gives one comma, and three days give two, so the number of separators
    // records the selection.
    EXPECT_EQ(WeekDaysText(none, TWeekDays{wdMonday}), QStringLiteral(","));
    EXPECT_EQ(WeekDaysText(none, TWeekDays{wdMonday, wdTuesday, wdSunday}), QStringLiteral(",,"));
}

TEST_F(DataModuleTexts, SystemActionNames)
{
    using enum TSystemActionType;
    // These names are keys 8 to 10 of section 3.
    EXPECT_EQ(SystemActionName(*languages, satShutdown), QStringLiteral("Shut down"));
    EXPECT_EQ(SystemActionName(*languages, satRestart), QStringLiteral("Restart"));
    EXPECT_EQ(SystemActionName(*languages, satLogOff), QStringLiteral("Log off"));
    // Actions without a key in section 3 have no name at all, not an empty one.
    EXPECT_EQ(SystemActionName(*languages, satNone), std::nullopt);
    EXPECT_EQ(SystemActionName(*languages, satCloseClient), std::nullopt);
}

TEST_F(DataModuleTexts, TheDefaultRowIsNamedByTheLanguage)
{
    const QString renamed = QStringLiteral("Renamed in the database");
    // Key 1 is the default row. Tariffs and profiles take section 31 key 10, and pick lists take
    // section 42 key 1. The name stored in the database is ignored.
    EXPECT_EQ(TariffDisplayName(*languages, 1, renamed), QStringLiteral("Standard (31)"));
    EXPECT_EQ(ProfileDisplayName(*languages, 1, renamed), QStringLiteral("Standard (31)"));
    EXPECT_EQ(PickListDisplayName(*languages, 1, renamed), QStringLiteral("Standard (42)"));
    // Any other key, including 0 and negatives, returns the stored name unchanged.
    for (const int key : {0, 2, -1})
        EXPECT_EQ(TariffDisplayName(*languages, key, renamed), renamed) << key;

    folder.write(QStringLiteral("Deutsch"), "[31]\n10=Standardtarif\n");
    languages->setLanguage(QStringLiteral("Deutsch"));
    // After setLanguage the default name comes from the new file at once, without moving the
    // clock.
    EXPECT_EQ(TariffDisplayName(*languages, 1, renamed), QStringLiteral("Standardtarif"));
}

} // namespace
