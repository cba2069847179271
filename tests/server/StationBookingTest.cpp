// What a station books: cash top-ups, credit transfers, prepaid time paid with cash, tickets and
// flat rates.

#include "billing/sessions/TSession.h"
#include "link/StationMessages.h"
#include "ServerFixture.h"

#include <QSignalSpy>

namespace {

using enum TStationMessageType;
using enum TLoginResult;

// The statement of an account as a station reads it: amounts paid from credit are negative.
QList<Currency> Statement(TkxDataSet &dataSet, TAccountType kind, int accountId)
{
    // Only the amounts of the account's sales are kept, in the order LoadAccountSales returns
    // them. The tests therefore compare ordered lists of signed amounts.
    TSaleList lines;
    dataSet.LoadAccountSales(kind, accountId, lines);
    QList<Currency> amounts;
    for (const TSaleRec &line : lines)
        amounts.append(line.Amount);
    return amounts;
}

// The password is wrong, yet the cash is still booked to "ann".
TEST_F(ServerFixture, CashBoughtForAUserIsBookedEvenWithAWrongPassword)
{
    const int userId = addUser(QStringLiteral("ann"), money(1));
    auto station = admit();
    TAccountCashRec cash{};
    cash.Amount = money(2.5);
    cash.UserName = QStringLiteral("ann");
    cash.Password = QStringLiteral("not her password");
    station->send(StationMessages::accountCashCredit(cash));

    // Credit 1 plus the 2.5 in cash gives 3.5. The account answer comes before the booking
    // confirmation.
    EXPECT_EQ(station->next(), AccountInfo(QStringLiteral("ann"), money(3.5)));
    EXPECT_EQ(station->next(), CreditBooked(TPayType::ptMachineCash, money(2.5)));
    EXPECT_EQ(userCredit(userId), money(3.5));
    EXPECT_EQ(Statement(dataSet, TAccountType::atUser, userId), (QList<Currency>{money(2.5)}));
    // The cash receipt records the id of the station that took the money.
    EXPECT_EQ(value("SELECT ClientID FROM Receipts WHERE AccountID = ? AND AccountType = 1 AND PayType = 3", userId),
              clientOf(*station).Item().Id());
}

// Both requests are sent before either answer is read. The answers then come back in the order the
// requests were sent.
TEST_F(ServerFixture, CashForAnUnknownUserOrANegativeSumBooksNothing)
{
    const int userId = addUser(QStringLiteral("ann"), money(1));
    auto station = admit();
    TAccountCashRec cash{};
    cash.UserName = QStringLiteral("ann");
    cash.Amount = money(-1);
    station->send(StationMessages::accountCashCredit(cash));
    cash.UserName = QStringLiteral("bob");
    cash.Amount = money(1);
    station->send(StationMessages::accountCashCredit(cash));

    // The station waits for an answer to either.
    EXPECT_EQ(station->next(), ServerMessages::result(lrCreditBelowMinPrice));
    // The unknown name "bob" gets lrUnknownUser. Ann's credit stays at 1 because the negative
    // amount was refused.
    EXPECT_EQ(station->next(), ServerMessages::result(lrUnknownUser));
    EXPECT_EQ(userCredit(userId), money(1));
    // Neither refused request wrote a receipt.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Receipts"), 0);
}

// The code's 4 moves onto ann's 1, giving 5. The code is left with no credit and its row is marked
// sold.
TEST_F(ServerFixture, ACreditTransferMovesTheCodesCreditToTheUser)
{
    const int userId = addUser(QStringLiteral("ann"), money(1));
    const int codeId = addCode(QStringLiteral("A1B2C3"), money(4));
    auto station = admit();
    TCreditTransferRec transfer{};
    transfer.Code = QStringLiteral("A1B2C3");
    transfer.UserName = QStringLiteral("ann");
    station->send(StationMessages::creditTransfer(transfer));

    EXPECT_EQ(station->next(), AccountInfo(QStringLiteral("ann"), money(5)));
    EXPECT_EQ(station->next(), CreditBooked(TPayType::ptCode, money(4)));
    EXPECT_EQ(userCredit(userId), money(5));
    // The query finds a row only if Sold is 1, so a 0 also shows that the code was marked sold.
    EXPECT_EQ(value("SELECT Credit FROM CodeAccounts WHERE CodeID = ? AND Sold = 1", codeId), 0);
    // Each statement shows its side of the transfer: the user's credit going up, the code's down.
    EXPECT_EQ(Statement(dataSet, TAccountType::atUser, userId), (QList<Currency>{money(4)}));
    EXPECT_EQ(Statement(dataSet, TAccountType::atCode, codeId), (QList<Currency>{money(-4)}));
}

// One transfer record is reused and only its Code changes. Each send is checked against its own
// result before the next one goes out.
TEST_F(ServerFixture, ACreditTransferReportsTheCodesRefusalsAsCodeResults)
{
    addUser(QStringLiteral("ann"), money(1));
    addCode(QStringLiteral("A1B2C3"), money(4));
    addCode(QStringLiteral("EMPTY"), Currency());
    // A1B2C3 still has credit but is no longer active, so the refusal reason is its inactivity.
    sql("UPDATE CodeAccounts SET Active = 0 WHERE Code = 'A1B2C3'");
    auto station = admit();
    TCreditTransferRec transfer{};
    transfer.UserName = QStringLiteral("ann");
    for (const auto &[code, result] : {std::pair{QStringLiteral("A1B2C3"), lrCodeNotActive},
                                       std::pair{QStringLiteral("EMPTY"), lrCodeNoCredit},
                                       std::pair{QStringLiteral("NONE"), lrUnknownCode}}) {
        transfer.Code = code;
        station->send(StationMessages::creditTransfer(transfer));
        EXPECT_EQ(station->next(), ServerMessages::result(result)) << code.toStdString();
    }
}

// 0.5 does not pay the first minute and is refused. 2 starts a prepaid session booked as machine
// cash.
TEST_F(ServerFixture, PrepaidTimeBoughtWithCashStartsOnlyWhenItPaysTheFirstMinute)
{
    auto station = admit();
    station->send(StationMessages::prepaidStart(money(0.5)));
    EXPECT_EQ(station->next(), ServerMessages::result(lrCreditBelowMinPrice));

    station->send(StationMessages::prepaidStart(money(2)));
    // nextOf skips any other messages until one of the given type arrives.
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stPrepaid));
    EXPECT_EQ(station->nextOf(smCreditBooked), CreditBooked(TPayType::ptMachineCash, money(2)));
    const TSession *session = clientOf(*station).Session();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Item().StartCredit(), money(2));
    // Exactly one cash receipt is tied to the new session.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Receipts WHERE SessionID = ? AND PayType = 3", session->Item().Id()), 1);
}

TEST_F(ServerFixture, ATicketStationSellsACodeThatLogsInAtAStation)
{
    // Ticket stations are enabled with the password "pin". RefreshSettings runs afterwards so that
    // the running server sees the new row values.
    sql("UPDATE Setting SET AllowTicketStations = 1, TicketStationPassword = 'pin'");
    server.RefreshSettings();
    // The kiosk is connected by hand, not through admit, because its hello name carries the
    // password: "Kiosk§(pwd)pin" splits into the name "Kiosk" and the password "pin".
    TestStation kiosk(NewGuidText());
    ASSERT_TRUE(kiosk.connectTo(server.ListeningPort()));
    kiosk.hello(QStringLiteral("Kiosk\u00a7(pwd)pin"), 1);
    ASSERT_TRUE(kiosk.nextOf(smConfiguration));

    kiosk.send(StationMessages::sellTicket(money(3)));
    EXPECT_EQ(kiosk.next(), CreditBooked(TPayType::ptMachineCash, money(3)));
    // The ticket message follows the booking confirmation and carries the code of the ticket that
    // was sold.
    const std::optional<QByteArray> ticketMessage = kiosk.next();
    ASSERT_TRUE(ticketMessage);
    const std::optional<TTicketRec> ticket = StationMessages::readTicket(*ticketMessage);
    ASSERT_TRUE(ticket);
    const QString code = ticket->Code.text();
    const TClient::TicketSale &sale = clientOf(kiosk).LastTicketSale();
    EXPECT_TRUE(sale.Sold);
    EXPECT_EQ(sale.Code, code);
    EXPECT_EQ(sale.Value, money(3));
    // The sale is stored as one transaction on the kiosk's receipt, named by the ticket code, at
    // 3.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Receipts r JOIN Transactions t ON t.ReceiptID = r.ReceiptID"
                    " WHERE r.ClientID = ? AND t.WareType = 1 AND t.WareName = ? AND t.Amount = ?",
                    clientOf(kiosk).Item().Id(), code.toStdString(), raw(money(3))),
              1);

    // A different station logs in with the sold code and is given a code session.
    auto station = admit();
    station->loginCode(code);
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stCode));
}

TEST_F(ServerFixture, ABookedFlatRateIsPaidOnceAndTakenUpAgainUntilItEnds)
{
    // Ann has 5 and the flat rate costs 3. Judging by the ware names in these tests, the second
    // argument is the rate's length in hours.
    const int userId = addUser(QStringLiteral("ann"), money(5));
    const QString flatId = addFlatRate(money(3), 1);
    auto station = admit();
    TUserFlatLoginRec booking{};
    booking.UserName = QStringLiteral("ann");
    booking.Password = password();
    booking.FlatId = flatId;
    station->send(StationMessages::userFlatLogin(booking));
    ASSERT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stUser));
    // The session starts with 5 - 3 = 2, and one flat-rate transaction of 3 is booked.
    EXPECT_EQ(clientOf(*station).Session()->Item().StartCredit(), money(2));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Transactions WHERE WareName = 'Flat: 01:00:00 h' AND Amount = ?", raw(money(3))), 1);

    // Logged out and in again within the hour: the flat rate runs on, without a second charge.
    station->send(StationMessages::logoutRequest());
    ASSERT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stNone));
    // Thirty minutes in, the hour has not run out. Logging in again leaves the credit at 2.
    clock.advanceMinutes(30);
    station->loginUser(QStringLiteral("ann"), password());
    ASSERT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stUser));
    EXPECT_EQ(userCredit(userId), money(2));
    station->send(StationMessages::logoutRequest());
    ASSERT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stNone));

    // Past its end the flat rate is cleared and the login is an ordinary one.
    clock.advanceMinutes(31);
    // After 30 + 31 = 61 minutes, the one-hour flat rate has ended.
    station->loginUser(QStringLiteral("ann"), password());
    ASSERT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stUser));
    // Logging in after the end clears FlatEndTime on the account.
    EXPECT_EQ(value("SELECT FlatEndTime IS NULL FROM UserAccounts WHERE UserID = ?", userId), 1);
}

TEST_F(ServerFixture, AFlatRateBookingIsRefusedWithoutTheFlatRateOrTheCreditForIt)
{
    addUser(QStringLiteral("ann"), money(2));
    const QString flatId = addFlatRate(money(3), 1);
    auto station = admit();
    TUserFlatLoginRec booking{};
    booking.UserName = QStringLiteral("ann");
    booking.Password = password();
    // A freshly generated id matches no flat rate.
    booking.FlatId = NewGuidText();
    station->send(StationMessages::userFlatLogin(booking));
    EXPECT_EQ(station->next(), ServerMessages::result(lrFlatRateNotFound));
    // Too little credit is answered as for any user login: with the account's credit.
    booking.FlatId = flatId;
    station->send(StationMessages::userFlatLogin(booking));
    // With 2 in credit, the flat rate at 3 is refused. The answer is the account info, not a
    // result code.
    EXPECT_EQ(station->next(), AccountInfo(QStringLiteral("ann"), money(2)));

    // The update has no WHERE clause, so it sets the credit limit of every account. With a limit
    // of -3, the same booking starts a session.
    sql("UPDATE UserAccounts SET CreditLimit = ?", raw(money(-3)));
    station->send(StationMessages::userFlatLogin(booking));
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stUser));
}

TEST_F(ServerFixture, ACodeSetToAFlatRateBooksItAtLogin)
{
    // A two-hour flat rate at 3 is set up, along with a code holding 5.
    const QString flatId = addFlatRate(money(3), 2);
    const int codeId = addCode(QStringLiteral("A1B2C3"), money(5));
    // The code is tied to the flat rate through the rate's row id, looked up by its FlatId.
    sql("UPDATE CodeAccounts SET PricingType = 1, SessionFlatPricingID = (SELECT ID FROM FlatRates WHERE FlatId = ?)", flatId.toStdString());
    auto station = admit();
    station->loginCode(QStringLiteral("A1B2C3"));
    EXPECT_EQ(station->nextOf(smSession), ServerMessages::session(TSessionType::stCode));
    // Logging in with the code books the flat rate: the code's FlatEndTime is set and one two-hour
    // flat transaction is written.
    EXPECT_EQ(value("SELECT FlatEndTime IS NOT NULL FROM CodeAccounts WHERE CodeID = ?", codeId), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Transactions WHERE WareName = 'Flat: 02:00:00 h'"), 1);
}

} // namespace
