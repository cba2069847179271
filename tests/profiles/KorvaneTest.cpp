/*
 * Tests the in-memory configuration tree: Assign's deep copy of sections and owned collections,
 * setters that copy into parts the tree owns, the search engine's fallback address, and a program
 * item's change report. The static checks at the top hold at compile time. A cross-class Assign is
 * therefore a build error, not a test failure.
 */
#include "common/QtPrinters.h"
#include "profiles/TKorvane.h"

#include <gtest/gtest.h>

namespace {

// A section or collection copies only from its own class: anything else does not even compile.
template<typename Target, typename Source>
concept CopiesFrom = requires(Target &target, const Source &source) { target.Assign(source); };
// Assign from the same class compiles; assigning a skin from a proxy does not.
static_assert(CopiesFrom<TSkin, TSkin> && !CopiesFrom<TSkin, TProxy>);
static_assert(CopiesFrom<TProgramItems, TProgramItems> && !CopiesFrom<TProgramItems, TSystemActionItems>);
// Even the generic owned collection of the same item type is rejected, so the derived collection
// accepts only its own class.
static_assert(!CopiesFrom<TWindowSecurityItems, TOwnedCollection<TWindowSecurityItem>>);

// Appends a program to the tree's list and gives it a file name and one additional executable.
void addProgram(TKorvane &korvane, const QString &fileName, const QString &additional)
{
    TProgramItem &program = korvane.Programs().Add();
    program.setFileName(fileName);
    program.AdditionalExeList().append(additional);
}

TEST(Korvane, AssignCopiesTheWholeTreeAndReplacesEveryList)
{
    TKorvane source;
    addProgram(source, QStringLiteral("game.exe"), QStringLiteral("launcher.exe"));
    addProgram(source, QStringLiteral("chat.exe"), QStringLiteral("voice.exe"));
    // A nested part of a collection item must be copied too, not only the item's own fields.
    source.Programs().Items(1).RunAs().setUsername(QStringLiteral("player"));
    TWindowSecurityItems &windows = source.Security().WindowSecurityItems();
    windows.setAllowDefault(true);
    TWindowSecurityItem &window = windows.Add();
    window.setShowingAction(TWindoShowingAction::waCloseOnBackground);
    window.ChildItems().setIdentType(TWindowChildWindowsIdentType::wciOne);
    window.ChildItems().Add().setRegExprCaption(QStringLiteral("Chat"));
    source.Skin().LogonPageSkin().setAllowUserFlat(true);
    source.Tallyra().SessionPricing().DayPricing().Add().setWeekDays({TWeekDay::wdFriday});
    source.Printing().DefaultPrinterItem().setPagePrice(Currency::fromRaw(5000));

    TKorvane target;
    // Three stale programs in the target must all go, rather than being overwritten in place with
    // a leftover third.
    for (int i = 0; i < 3; ++i)
        addProgram(target, QStringLiteral("old.exe"), QStringLiteral("old-helper.exe"));
    target.Assign(source);

    ASSERT_EQ(target.Programs().Count(), 2);
    EXPECT_EQ(target.Programs().Items(0).FileName(), QStringLiteral("game.exe"));
    EXPECT_EQ(target.Programs().Items(0).AdditionalExeList(), QStringList{QStringLiteral("launcher.exe")});
    EXPECT_EQ(target.Programs().Items(1).AdditionalExeList(), QStringList{QStringLiteral("voice.exe")});
    EXPECT_EQ(target.Programs().Items(1).RunAs().Username(), QStringLiteral("player"));
    // Copied items belong to the target's collection, not to the source's.
    EXPECT_EQ(target.Programs().Items(1).Collection(), &target.Programs());

    const TWindowSecurityItems &copiedWindows = target.Security().WindowSecurityItems();
    EXPECT_TRUE(copiedWindows.AllowDefault());
    ASSERT_EQ(copiedWindows.Count(), 1);
    EXPECT_EQ(copiedWindows.Items(0).ShowingAction(), TWindoShowingAction::waCloseOnBackground);
    EXPECT_EQ(copiedWindows.Items(0).ChildItems().IdentType(), TWindowChildWindowsIdentType::wciOne);
    ASSERT_EQ(copiedWindows.Items(0).ChildItems().Count(), 1);
    EXPECT_EQ(copiedWindows.Items(0).ChildItems().Items(0).RegExprCaption(), QStringLiteral("Chat"));
    EXPECT_TRUE(target.Skin().LogonPageSkin().AllowUserFlat());
    ASSERT_EQ(target.Tallyra().SessionPricing().DayPricing().Count(), 1);
    EXPECT_EQ(target.Tallyra().SessionPricing().DayPricing().Items(0).WeekDays(), TWeekDays{TWeekDay::wdFriday});
    EXPECT_EQ(target.Printing().DefaultPrinterItem().PagePrice(), Currency::fromRaw(5000));

    // A deep copy: changing the copy leaves the source alone.
    target.Programs().Items(0).AdditionalExeList().clear();
    // Clearing the copy's child list must leave the source window's one child in place.
    target.Security().WindowSecurityItems().Items(0).ChildItems().Clear();
    EXPECT_EQ(source.Programs().Items(0).AdditionalExeList().size(), 1);
    EXPECT_EQ(window.ChildItems().Count(), 1);
}

TEST(Korvane, SettingAPartCopiesIntoTheOwnedPart)
{
    TKorvane korvane;
    // Addresses taken before the setters show that the setters copy into the same owned objects
    // instead of replacing them.
    QStringList *const zeroUrls = &korvane.SurfArea().ZeroUrls();
    TSkin *const skin = &korvane.Skin();
    const QStringList urls{QStringLiteral("https://cafe.example/"), QStringLiteral("https://news.example/")};
    TSkin otherSkin;
    otherSkin.setDefaultLanguage(QStringLiteral("Deutsch"));

    korvane.SurfArea().setZeroUrls(urls);
    korvane.setSkin(otherSkin);

    EXPECT_EQ(&korvane.SurfArea().ZeroUrls(), zeroUrls);
    EXPECT_EQ(korvane.SurfArea().ZeroUrls(), urls);
    EXPECT_EQ(&korvane.Skin(), skin);
    EXPECT_EQ(korvane.Skin().DefaultLanguage(), QStringLiteral("Deutsch"));
}

TEST(Korvane, ABlankSearchAddressReadsAsTheBuiltInOne)
{
    const struct
    {
        QString stored;
        QString read;
    } cases[] = {
        {QString(), TSearchEngine::BuiltInUrl()},
        {QStringLiteral("   "), TSearchEngine::BuiltInUrl()},
        {QStringLiteral("\t\r\n"), TSearchEngine::BuiltInUrl()},
        {QStringLiteral(" https://search.example/ "), QStringLiteral(" https://search.example/ ")},
    };
    // Blank means empty or whitespace of any kind; a real address comes back untrimmed, spaces
    // included.
    for (const auto &[stored, read] : cases) {
        TSearchEngine searchEngine;
        searchEngine.setUrl(stored);
        EXPECT_EQ(searchEngine.Url(), read) << stored.toStdString();
    }
    // A blank fallback would make the cases above prove nothing.
    EXPECT_FALSE(TSearchEngine::BuiltInUrl().trimmed().isEmpty());
}

TEST(Korvane, AProgramReportsOnlyARealChangeOfItsFileName)
{
    TProgramItems programs;
    TProgramItem &program = programs.Add();
    QStringList changes;
    program.OnChange = [&changes](TProgramItem &sender) { changes.append(sender.FileName()); };

    program.setFileName(QStringLiteral("game.exe"));
    // Setting the same name again reports nothing.
    program.setFileName(QStringLiteral("game.exe"));
    TProgramItem sameName;
    sameName.setFileName(QStringLiteral("game.exe"));
    sameName.AdditionalExeList().append(QStringLiteral("helper.exe"));
    // Same file name, different additional list: no report, since only a change of file name
    // counts; assigning otherName reports once.
    program.Assign(sameName);
    TProgramItem otherName;
    otherName.setFileName(QStringLiteral("chat.exe"));
    program.Assign(otherName);

    EXPECT_EQ(changes, (QStringList{QStringLiteral("game.exe"), QStringLiteral("chat.exe")}));
    // Assign copies the values, not the handler.
    EXPECT_FALSE(otherName.OnChange);
    EXPECT_TRUE(program.OnChange);
}

} // namespace
