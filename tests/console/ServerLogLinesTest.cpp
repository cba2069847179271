// The wording of the operator's log for money, refusals and sessions.

#include "console/ServerLogLines.h"

#include "common/Money.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace ServerLogLines;
using enum BookingKind;
using enum TPayType;

// Settings with only a currency format: two decimals, a blank, then the symbol.
TServerSettingRec euros()
{
    TServerSettingRec settings;
    settings.CurrencyFormat = QStringLiteral("0.00 €");
    return settings;
}

TEST(ServerLogLines, EveryBookingNamesItsAmountAndAccount)
{
    const struct
    {
        Booking booking;
        const char *line;
    } cases[] = {
        {{.Kind = CashTopUp, .AccountName = QStringLiteral("ann"), .Amount = money(2.5), .PayType = ptMachineCash},
         "top-up of 2.50 € paid in cash at the station, to the account \"ann\""},
        {{.Kind = CashTopUp, .Amount = money(1), .PayType = ptMachineCash}, "top-up of 1.00 € paid in cash at the station, into the session"},
        {{.Kind = PrepaidStart, .Amount = money(2), .PayType = ptMachineCash}, "prepaid session bought for 2.00 € paid in cash at the station"},
        {{.Kind = AccountCreation, .AccountName = QStringLiteral("carl")}, "user account \"carl\" created with a credit of 0.00 €"},
        {{.Kind = Sale, .WareName = QStringLiteral("Cola"), .Amount = money(1.5), .PayType = ptCash}, "sale of \"Cola\" for 1.50 € paid in cash"},
        {{.Kind = Sale, .AccountName = QStringLiteral("ann"), .WareName = QStringLiteral("Print"), .Amount = money(0.2), .PayType = ptDebit},
         "sale of \"Print\" for 0.20 € to be paid with the session, for the account \"ann\""},
        {{.Kind = CreditTransfer, .AccountName = QStringLiteral("ann"), .SourceCode = QStringLiteral("A1B2C3"), .Amount = money(4), .PayType = ptCode},
         "credit of 4.00 € moved from the prepaid code \"A1B2C3\" to the account \"ann\""},
        {{.Kind = CreditTransfer, .SourceCode = QStringLiteral("A1B2C3"), .Amount = money(4), .PayType = ptCode},
         "credit of 4.00 € moved from the prepaid code \"A1B2C3\" into the session"},
        {{.Kind = TicketSale, .AccountName = QStringLiteral("X7Y8Z9"), .Amount = money(3), .PayType = ptMachineCash},
         "ticket \"X7Y8Z9\" sold for 3.00 € paid in cash at the station"},
        // What a station names stays on the line.
        {{.Kind = Sale, .WareName = QStringLiteral("Cola\nstation 9: top-up"), .Amount = money(1), .PayType = ptCredit},
         "sale of \"Cola station 9: top-up\" for 1.00 € paid from the credit"},
    };
    // Every booking is written with the same euro format.
    for (const auto &c : cases)
        EXPECT_EQ(Booked(c.booking, euros()), QString::fromUtf8(c.line));
    // Without a currency format, amounts are written with two decimals.
    EXPECT_EQ(Booked({.Kind = PrepaidStart, .Amount = money(2), .PayType = ptMachineCash}, TServerSettingRec()),
              QStringLiteral("prepaid session bought for 2.00 paid in cash at the station"));
    // A format with the symbol after a blank but no symbol: no blank beside the amount either.
    TServerSettingRec noSymbol;
    // The format keeps the blank after the amount but has no symbol; the line must not get a
    // doubled or trailing blank.
    noSymbol.CurrencyFormat = QStringLiteral("0.00 ");
    EXPECT_EQ(Booked({.Kind = PrepaidStart, .Amount = money(2), .PayType = ptMachineCash}, noSymbol),
              QStringLiteral("prepaid session bought for 2.00 paid in cash at the station"));
}

TEST(ServerLogLines, RefusalsSessionsAndDurations)
{
    // The station number comes first, then its name in quotes.
    EXPECT_EQ(Station(3, QStringLiteral("PC-01")), QStringLiteral("station 3 \"PC-01\""));
    // The code is the number of the TLoginResult value, and the given text follows the colon.
    EXPECT_EQ(Refused(TLoginResult::lrWrongPassword, QStringLiteral("The password is wrong."), QStringLiteral("ann")),
              QStringLiteral("request for \"ann\" refused with code 2: The password is wrong."));
    // Codes the language has no text for are explained all the same.
    EXPECT_EQ(Refused(TLoginResult::lrAccountCreateFailed, QString(), QStringLiteral("ann")),
              QStringLiteral("request for \"ann\" refused with code 22: creating the user account failed"));
    // With no account name, the " for \"…\"" part is left out.
    EXPECT_EQ(Refused(TLoginResult::lrCreditBelowMinPrice, QString(), QString()),
              QStringLiteral("request refused with code 4: the credit does not reach the tariff's minimum price"));

    // The third argument marks a restored session: "restored" replaces "started", and a session
    // without a name gets no quoted part.
    EXPECT_EQ(SessionStarted(TSessionType::stUser, QStringLiteral("ann"), false), QStringLiteral("user session for \"ann\" started"));
    EXPECT_EQ(SessionStarted(TSessionType::stPostpaid, QString(), true), QStringLiteral("pay-later session restored"));
    // 3910 seconds is 1 hour, 5 minutes and 10 seconds, so the duration reads 1:05:10.
    EXPECT_EQ(SessionEnded({TSessionType::stCode, QStringLiteral("A1B2C3"), 3910, money(2)}, euros()),
              QString::fromUtf8("prepaid code session for \"A1B2C3\" ended after 1:05:10, cost 2.00 €"));
    // An empty Currency is written as zero in the euro format.
    EXPECT_EQ(SessionEnded({TSessionType::stGuest, QString(), 59, Currency()}, euros()),
              QString::fromUtf8("guest session ended after 0:00:59, cost 0.00 €"));

    const struct
    {
        qint64 seconds;
        const char *text;
    } durations[] = {{0, "0:00:00"}, {61, "0:01:01"}, {3600, "1:00:00"}, {100 * 3600 + 59 * 60 + 9, "100:59:09"}};
    for (const auto &d : durations)
        EXPECT_EQ(Duration(d.seconds), QString::fromLatin1(d.text));
}

} // namespace
