/*
 * Checks how TAccessRights::FromText turns a text of positions into rights. Each result is
 * compared by entry number, from arCloseProgram through arLanguage, against an expected list. The
 * named cases cover both presets, a short text, an empty text, an overlong text and characters
 * other than "1". A last test checks the rights before any login.
 */
#include "accounts/TAccessRights.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using enum TAccessRight;

// The entries a record grants, by number.
std::vector<int> grantedEntries(const TAccessRights &rights)
{
    std::vector<int> granted;
    // Assumes the entries run contiguously from arCloseProgram to arLanguage; each number is cast
    // back to the enum to query the record.
    for (int entry = int(arCloseProgram); entry <= int(arLanguage); ++entry) {
        if (rights[TAccessRight(entry)])
            granted.push_back(entry);
    }
    return granted;
}

// range(1, 3, {7}) gives {1, 2, 3, 7}. The extras are appended after the run, so they must lie
// above it to match the ascending order that grantedEntries produces.
std::vector<int> range(int first, int last, std::initializer_list<int> more = {})
{
    std::vector<int> entries;
    for (int entry = first; entry <= last; ++entry)
        entries.push_back(entry);
    entries.insert(entries.end(), more);
    return entries;
}

struct RightsCase
{
    const char *name;
    QString text;
    std::vector<int> granted;
};

class AccessRightsText : public ::testing::TestWithParam<RightsCase>
{
};

TEST_P(AccessRightsText, GrantsTheEntriesOfItsPositions)
{
    EXPECT_EQ(grantedEntries(TAccessRights::FromText(GetParam().text)), GetParam().granted);
}

// Each case's name becomes its test name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, AccessRightsText,
    ::testing::Values(
        // Position 24 fills entry 27; nothing fills 24 to 26, not even for the administrator.
        RightsCase{"AdministratorPreset", TAccessRights::AdministratorPreset, range(1, 23, {27})},
        RightsCase{"StaffPreset", TAccessRights::StaffPreset, {1, 2, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 27}},
        RightsCase{"OnlyTheFirstPosition", QStringLiteral("1"), {1}},
        RightsCase{"AShortTextGrantsOnlyWhatItHolds", QStringLiteral("0000000011"), {9, 10}},
        RightsCase{"Empty", QString(), {}},
        RightsCase{"OnlyAOneGrants", QStringLiteral("1x1 1Y"), {1, 3, 5}},
        RightsCase{"PositionsBeyondTheStoredOnesAreIgnored", QStringLiteral("000000000000000000000001111"), {27}}),
    [](const ::testing::TestParamInfo<RightsCase> &info) { return info.param.name; });

TEST(AccessRights, BeforeAnyLoginOnlyEndingTheProgramIsAllowed)
{
    EXPECT_EQ(grantedEntries(TAccessRights::BeforeLogin()), std::vector<int>{1});
}

} // namespace
