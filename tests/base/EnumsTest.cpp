/*
 * Checks the range-checked conversion from outside ordinals to enums, the login results sent for
 * code logins, and the bit layout of the enum sets.
 */
#include "base/Enums.h"

#include <gtest/gtest.h>

namespace {

// EnumFromOrdinal returns an empty optional for any ordinal below zero or past the last member,
// rather than a cast value.
TEST(Enums, OrdinalsFromOutsideAreRangeChecked)
{
    EXPECT_EQ(EnumFromOrdinal<TSessionType>(6), TSessionType::stGuest);
    EXPECT_EQ(EnumFromOrdinal<TSessionType>(7), std::nullopt);
    EXPECT_EQ(EnumFromOrdinal<TSessionType>(-1), std::nullopt);
    EXPECT_EQ(EnumFromOrdinal<TWareType>(8), TWareType::wtCreditTransfer);
    EXPECT_EQ(EnumFromOrdinal<TPayType>(5), TPayType::ptPayPal);
    EXPECT_EQ(EnumFromOrdinal<TPayType>(6), std::nullopt);
    EXPECT_EQ(EnumFromOrdinal<TkxClientType>(1), TkxClientType::ctCodeKiosk);
}

// Only the five account checks are turned into their code-specific results; every other result
// passes through unchanged.
TEST(Enums, CodeLoginResultMapsOnlyTheAccountChecks)
{
    using enum TLoginResult;
    const std::pair<TLoginResult, TLoginResult> cases[] = {
        {lrCreditBelowMinPrice, lrCodeCreditBelowMinPrice}, {lrNoCredit, lrCodeNoCredit},
        {lrNotActive, lrCodeNotActive},                     {lrExpired, lrCodeExpired},
        {lrInUse, lrCodeInUse},                             {lrUnknownCode, lrUnknownCode},
        {lrWrongPassword, lrWrongPassword},                 {lrStationHasSession, lrStationHasSession},
    };
    for (const auto &[raised, sent] : cases)
        EXPECT_EQ(CodeLoginResult(raised), sent) << int(raised);
}

// Each member takes the bit of its ordinal, with Monday at bit 0, so Saturday and Sunday give bits
// 5 and 6. fromBits drops bits beyond the last member. After cash is removed, only bit 1, credit,
// is left.
TEST(EnumSet, OneBitPerOrdinalMondayFirst)
{
    const TWeekDays weekend{TWeekDay::wdSaturday, TWeekDay::wdSunday};
    EXPECT_EQ(weekend.bits(), 0b1100000u);
    EXPECT_TRUE(weekend.contains(TWeekDay::wdSunday));
    EXPECT_FALSE(weekend.contains(TWeekDay::wdMonday));
    EXPECT_EQ(TWeekDays::all().bits(), 0x7Fu);
    EXPECT_EQ(TWeekDays::fromBits(0xFF), TWeekDays::all()); // the eighth bit has no day
    TPayTypes pay{TPayType::ptCash};
    pay.insert(TPayType::ptCredit);
    pay.remove(TPayType::ptCash);
    EXPECT_EQ(pay.bits(), 0b10u);
    EXPECT_EQ((pay | TPayTypes{TPayType::ptDebit}).count(), 2);
    EXPECT_TRUE((pay & TPayTypes{TPayType::ptDebit}).isEmpty());
}

} // namespace
