/*
 * Tests how a running session works with its account: a code session marks its code, a user
 * session redeems a code's credit, refused codes leave everything unchanged, the customer edits
 * personal data, an operator's edit meets the session's credit, and a flat rate ends. Each test
 * starts a session through the fixture's start on the fake station and server. It then drives the
 * session with HandleMessage or runMinutes. Finally it checks the database rows, the messages the
 * station recorded and what the server was told.
 */
#include "base/PasswordHash.h"
#include "billing/sessions/TCodeSession.h"
#include "billing/sessions/TUserFlatSession.h"
#include "data/TUserItem.h"
#include "SessionFixture.h"

using namespace Qt::StringLiterals;

namespace {

class SessionAccount : public SessionFixture
{
protected:
    // The new user's id is kept in user, so that later queries can select this account.
    TUserSession &startUser(Currency credit)
    {
        user = addUser(credit);
        return start(TUserSession::Create(clock, user));
    }

    // Builds the station message that asks to redeem the given code, with only the code set.
    static QByteArray codeCredit(const QString &code)
    {
        TCodeRec rec;
        rec.Code = code;
        return StationMessages::codeCredit(rec);
    }

    int user = 0;
};

TEST_F(SessionAccount, ACodeSessionMarksTheCodeSoldAndTheLogin)
{
    const int code = addCode("K3Y", money(2.00));
    TCodeSession &session = start(TCodeSession::Create(clock, code));

    EXPECT_EQ(session.AccountName(), u"K3Y"_s);
    // The code is marked sold while its 2.00 (raw 20000) stays on the account.
    EXPECT_EQ(rows("SELECT Sold, Credit FROM CodeAccounts WHERE CodeID = ?", code), QStringList{u"1 20000"_s});
    // LastLogin matches the session's start time and FirstLogin matches the clock, both compared
    // to the millisecond as text.
    EXPECT_EQ(timeText(real("SELECT LastLogin FROM CodeAccounts WHERE CodeID = ?", code)), timeText(session.Item().StartTime()));
    EXPECT_EQ(timeText(real("SELECT FirstLogin FROM CodeAccounts WHERE CodeID = ?", code)), timeText(clock.now()));
}

TEST_F(SessionAccount, ARedeemedCodeMovesItsCreditIntoTheSession)
{
    TUserSession &session = startUser(money(1.00));
    const int code = addCode("GIFT", money(3.00));

    session.HandleMessage(codeCredit(u"GIFT"_s));

    // The code is checked once through the station. The checks passed to CheckCode exclude the
    // minimum-price and station-has-session tests.
    ASSERT_EQ(station.checkedCodes, QStringList{u"GIFT"_s});
    EXPECT_FALSE(station.lastChecks->contains(TLoginResult::lrCreditBelowMinPrice));
    EXPECT_FALSE(station.lastChecks->contains(TLoginResult::lrStationHasSession));
    // The session's start credit grows from 1.00 by the code's 3.00 to 4.00, while the code is
    // emptied but stays sold.
    EXPECT_EQ(session.Item().StartCredit(), money(4.00));
    EXPECT_EQ(rows("SELECT Credit, Sold FROM CodeAccounts WHERE CodeID = ?", code), QStringList{u"0 1"_s});
    // The credit line on the user's session, the transfer on the code's statement.
    EXPECT_EQ(rows("SELECT t.WareType, t.Amount, r.PayType, r.AccountType, r.AccountID FROM Transactions t "
                   "JOIN Receipts r ON r.ReceiptID = t.ReceiptID ORDER BY t.TransID"),
              (QStringList{u"3 30000 4 1 %1"_s.arg(user), u"8 30000 1 2 %1"_s.arg(code)}));
    // The station is told of the booking as paid by code, for the 3.00 moved.
    const std::optional<TCreditBookedRec> booked = StationMessages::readCreditBooked(station.last(TStationMessageType::smCreditBooked));
    ASSERT_TRUE(booked);
    EXPECT_EQ(booked->PayType.value(), TPayType::ptCode);
    EXPECT_EQ(booked->Amount.get(), money(3.00));
}

TEST_F(SessionAccount, ARefusedCodeIsReportedAsACodesRefusalAndChangesNothing)
{
    struct Case
    {
        TLoginResult checked;
        TLoginResult reported;
    };
    TUserSession &session = startUser(money(1.00));
    addCode("USED", money(3.00));
    // The no-credit and in-use results of the check are reported as their code variants. An
    // unknown code is reported unchanged.
    for (const Case &refusal : {Case{TLoginResult::lrNoCredit, TLoginResult::lrCodeNoCredit},
                                Case{TLoginResult::lrInUse, TLoginResult::lrCodeInUse},
                                Case{TLoginResult::lrUnknownCode, TLoginResult::lrUnknownCode}}) {
        station.codeCheck = refusal.checked;
        session.HandleMessage(codeCredit(u"USED"_s));
        EXPECT_EQ(StationMessages::readResult(station.last(TStationMessageType::smResult)), quint8(refusal.reported));
    }
    // Each of the three refusals is sent with the code as the name tried.
    EXPECT_EQ(station.triedNames, QStringList(3, u"USED"_s));
    EXPECT_EQ(session.Item().StartCredit(), money(1.00));
    EXPECT_EQ(count("Transactions"), 0);
    EXPECT_EQ(station.countOf(TStationMessageType::smCreditBooked), 0);
    EXPECT_TRUE(server.bookings.isEmpty());
}

TEST_F(SessionAccount, TheCustomerReadsAndChangesThePersonalData)
{
    startUser(money(1.00));
    // A second account named "bert" lets the test show that "BERT" counts as taken, so names are
    // compared without regard to case.
    sql("INSERT INTO UserAccounts (UserName) VALUES ('bert')");

    session->HandleMessage(StationMessages::accountDataRequest());
    const std::optional<TAccountDataRec> shown = StationMessages::readAccountData(station.last(TStationMessageType::smAccountData));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->UserName.text(), u"anna"_s);
    // The stored password never goes to the station.
    EXPECT_EQ(shown->Password.text(), QString());

    struct Case
    {
        QString name;
        QString kept;
    };
    // A blank name and one another account has are refused; the rest of the form is taken over.
    for (const Case &change : {Case{u"  "_s, u"anna"_s}, Case{u"BERT"_s, u"anna"_s}, Case{u"annie"_s, u"annie"_s}}) {
        // Every case starts from the form as shown, so one case's change cannot carry into the
        // next.
        TAccountDataRec form = *shown;
        form.UserName = change.name;
        form.City = u"Köln"_s;
        form.Password = u"secret"_s;
        form.PasswordChanged = true;
        station.sent.clear();
        session->HandleMessage(StationMessages::accountDataSave(form));
        // Each save is answered with exactly one message, the save acknowledgement.
        EXPECT_EQ(station.sentTypes(), QList<quint8>{quint8(TStationMessageType::smAccountDataSave)});
        // A blank or taken name keeps "anna", yet the city from the same form is still saved.
        EXPECT_EQ(rows("SELECT UserName, City FROM UserAccounts WHERE UserID = ?", user), QStringList{change.kept + u" Köln"_s});
        // The password is stored as a hash that verifies against "secret", never as the text.
        EXPECT_TRUE(PasswordHash::verify(u"secret", rows("SELECT Password FROM UserAccounts WHERE UserID = ?", user).value(0)).Matches);
    }

    // A station that has had too many passwords hashed changes nothing, and is told nothing.
    station.passwordHashesLeft = 0;
    TAccountDataRec form = *shown;
    form.City = u"Bonn"_s;
    form.Password = u"other"_s;
    form.PasswordChanged = true;
    station.sent.clear();
    session->HandleMessage(StationMessages::accountDataSave(form));
    // With no hashes left, the save sends nothing, and both the city and the password keep their
    // earlier values.
    EXPECT_TRUE(station.sent.isEmpty());
    EXPECT_EQ(rows("SELECT City FROM UserAccounts WHERE UserID = ?", user), QStringList{u"Köln"_s});
    EXPECT_TRUE(PasswordHash::verify(u"secret", rows("SELECT Password FROM UserAccounts WHERE UserID = ?", user).value(0)).Matches);
}

TEST_F(SessionAccount, AnEditFromTheUserWindowNeverOverwritesTheSessionsCredit)
{
    TUserSession &session = startUser(money(5.00));
    runMinutes(30);
    TUserItem edited;
    dataSet.LoadUser(user, edited);
    edited.setComment(u"regular"_s);
    edited.setCredit(money(99.00));

    session.ApplyUserEdit(edited);

    // The comment from the edit is saved, but the credit is not: it reads 4.00 (raw 40000), the
    // 5.00 less the 1.00 of the hour begun, not the edited 99.00.
    EXPECT_EQ(rows("SELECT Comment, Credit FROM UserAccounts WHERE UserID = ?", user), QStringList{u"regular 40000"_s});
}

TEST_F(SessionAccount, AFlatRateEndsAtItsEndTimeWithItsTimeAtNoCost)
{
    user = addUser(money(0.00));
    // The flat rate ends at 12:00:30, two hours after the fixture's start at 10:00:30.
    TUserFlatSession &flat = start(TUserFlatSession::Create(clock, user, at(12, 0, 30)));
    runMinutes(119);
    EXPECT_FALSE(ended());
    // After 119 minutes, one minute, 60 seconds, is left.
    EXPECT_EQ(flat.RemainingSeconds(), 60);

    // The second tick passes the end time. runMinutes stops as soon as the station is told to end
    // the session.
    runMinutes(2);

    EXPECT_TRUE(ended());
    // The whole 119 + 2 = 121 minutes are booked at amount 0 with pay type 1.
    EXPECT_EQ(rows("SELECT t.WareName, t.Amount, r.PayType FROM Transactions t JOIN Receipts r ON r.ReceiptID = t.ReceiptID"),
              QStringList{u"121 Min 0 1"_s});
    EXPECT_EQ(accountCredit(user), money(0.00));
}

} // namespace
