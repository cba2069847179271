// The real quillon-server on a disk that fills up while it runs: a file-size limit set on the
// running process fails every write of its database as a full disk does. What it could not store it
// must neither confirm nor keep in memory, and once the disk takes writes again it must store by
// itself; after a restart every credit is the one its receipts explain.

#include "base/TextUtils.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "ServerDatabase.h"
#include "ServerEndToEnd.h"
#include "TestStation.h"

#include "common/Money.h"
#include "common/QtPrinters.h"



#include <gtest/gtest.h>

#include <memory>

namespace {

using enum TStationMessageType;

class FullDisk : public ServerEndToEnd
{
protected:
    static QByteArray cashFor(const QString &user, Currency amount)
    {
        TAccountCashRec cash{};
        cash.Amount = amount;
        cash.UserName = user;
        return StationMessages::accountCashCredit(cash);
    }

    // The session's start credit as the station is told it.
    static Currency sessionCredit(TestStation &station)
    {
        station.send(StationMessages::sessionInfoRequest());
        const std::optional<QByteArray> info = station.nextOf(smSessionInfo);
        return info ? StationMessages::readSessionInfo(*info)->StartCredit.get() : Currency::fromRaw(-1);
    }

};

// The database of the stopped server: credits against the receipts that explain them.
class Books
{
public:
    explicit Books(const QString &directory) : m_database(directory) {}

    qint64 userCredit(const char *user) { return m_database.value("SELECT Credit FROM UserAccounts WHERE UserName = ?", user); }
    // Cash and code credit paid into the account.
    qint64 userReceipts(const char *user)
    {
        return m_database.value("SELECT COALESCE(SUM(t.Amount), 0) FROM Receipts r JOIN Transactions t ON t.ReceiptID = r.ReceiptID"
                                " JOIN UserAccounts u ON u.UserID = r.AccountID WHERE r.AccountType = 1 AND u.UserName = ?",
                                user);
    }
    qint64 sessionCredit(const QString &guid)
    {
        return m_database.value("SELECT s.StartCredit FROM Sessions s JOIN Clients c ON c.ClientID = s.ClientID WHERE c.Guid = ?", guid);
    }
    // Credit bought for the station's running session.
    qint64 sessionReceipts(const QString &guid)
    {
        return m_database.value("SELECT COALESCE(SUM(t.Amount), 0) FROM Receipts r JOIN Transactions t ON t.ReceiptID = r.ReceiptID"
                                " JOIN Sessions s ON s.SessionID = r.SessionID JOIN Clients c ON c.ClientID = s.ClientID"
                                " WHERE c.Guid = ? AND t.WareType = 3",
                                guid);
    }

private:
    ServerDatabase m_database;
};

TEST_F(FullDisk, NothingUnstoredIsConfirmedOrKeptAndTheServerStoresAgainOnceTheDiskTakesWrites)
{
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    auto desk = admit(QStringLiteral("PC-01"));
    TAccountDataRec account{};
    account.UserName = QStringLiteral("carl");
    account.Password = QStringLiteral("pw3");
    desk->send(StationMessages::accountCreate(account));
    ASSERT_EQ(desk->nextOf(smAccountCreate), ServerMessages::accountCreated());
    desk->send(cashFor(QStringLiteral("carl"), money(3)));
    ASSERT_EQ(desk->nextOf(smCreditBooked), CreditBooked(TPayType::ptMachineCash, money(3)));
    auto prepaid = admit(QStringLiteral("PC-02"));
    prepaid->send(StationMessages::prepaidStart(money(2)));
    ASSERT_EQ(prepaid->nextOf(smCreditBooked), CreditBooked(TPayType::ptMachineCash, money(2)));

    ASSERT_TRUE(server.fillDisk());
    // A top-up of an account is refused as the protocol refuses it; cash paid into a session has no
    // refusal and gets no answer. Neither is kept.
    desk->send(cashFor(QStringLiteral("carl"), money(1)));
    EXPECT_EQ(desk->nextOf(smResult), ServerMessages::result(TLoginResult::lrNoDatabase));
    prepaid->send(StationMessages::cashCredit(money(4)));
    EXPECT_EQ(sessionCredit(*prepaid), money(2));
    const QString log = QString::fromUtf8(server.log());
    EXPECT_TRUE(log.contains(QStringLiteral("\"PC-01\": its smAccountCashCredit request of 1.00 could not be stored"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"PC-02\": its smCashCredit request of 4.00 could not be stored"))) << log.toStdString();

    // The disk takes writes again: the server stores without being told.
    ASSERT_TRUE(server.freeDisk());
    desk->send(cashFor(QStringLiteral("carl"), money(0.5)));
    EXPECT_EQ(desk->nextOf(smAccountInfo), AccountInfo(QStringLiteral("carl"), money(3.5)));
    prepaid->send(StationMessages::cashCredit(money(0.5)));
    EXPECT_EQ(prepaid->nextOf(smCreditBooked), CreditBooked(TPayType::ptMachineCash, money(0.5)));
    EXPECT_EQ(sessionCredit(*prepaid), money(2.5));
    ASSERT_TRUE(server.running()) << server.log().toStdString();
    ASSERT_EQ(server.stop(), 0) << server.log().toStdString();

    {
        Books books(directory.path());
        EXPECT_EQ(books.userCredit("carl"), money(3.5).raw());
        EXPECT_EQ(books.userReceipts("carl"), money(3.5).raw());
        EXPECT_EQ(books.sessionCredit(prepaid->guid()), money(2.5).raw());
        EXPECT_EQ(books.sessionReceipts(prepaid->guid()), money(2.5).raw());
    }
    // The restarted server shows the station the credit it stored.
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    prepaid = admit(QStringLiteral("PC-02"), prepaid->guid());
    EXPECT_EQ(sessionCredit(*prepaid), money(2.5));
}

} // namespace
