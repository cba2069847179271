// The real quillon-server's log, as the operator reads it: money, refusals and sessions on one line
// each, and a last line once the server has stopped.

#include "base/TextUtils.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "ServerProcess.h"
#include "TestStation.h"

#include "common/Money.h"
#include "common/QtPrinters.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using enum TStationMessageType;

// Waits for the station to hear that it has no session.
bool waitForNoSession(TestStation &station)
{
    while (const std::optional<QByteArray> message = station.nextOf(smSession)) {
        if (*message == ServerMessages::session(TSessionType::stNone))
            return true;
    }
    return false;
}

// The log of one run ends with the line "stopped", after its time stamp.
bool endsStopped(const QByteArray &log)
{
    return log.trimmed().split('\n').last().endsWith(" stopped");
}

TEST(OperatorLog, MoneyRefusalsAndSessionsAreLoggedAndEveryRunEndsWithItsLastLine)
{
    QTemporaryDir directory;
    ServerProcess server(directory.path());
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    TestStation station(NewGuidText());
    ASSERT_TRUE(station.connectTo(server.port()));
    station.hello(QStringLiteral("PC-01"));
    ASSERT_TRUE(station.nextOf(smConfiguration));

    TAccountDataRec account{};
    account.UserName = QStringLiteral("ann");
    account.Password = QStringLiteral("pw");
    station.send(StationMessages::accountCreate(account));
    ASSERT_TRUE(station.nextOf(smAccountCreate));
    station.send(StationMessages::accountCreate(account));
    ASSERT_TRUE(station.nextOf(smResult));
    TAccountCashRec cash{};
    cash.Amount = money(3);
    cash.UserName = QStringLiteral("ann");
    station.send(StationMessages::accountCashCredit(cash));
    ASSERT_TRUE(station.nextOf(smCreditBooked));
    station.loginUser(QStringLiteral("ann"), QStringLiteral("wrong"));
    ASSERT_TRUE(station.nextOf(smResult));
    station.loginUser(QStringLiteral("ann"), QStringLiteral("pw"));
    ASSERT_TRUE(station.nextOf(smSessionSales));
    // Prices count whole seconds: into the next second, so that the hour begun is charged.
    ASSERT_TRUE(station.nextOf(smTick));
    ASSERT_TRUE(station.nextOf(smTick));
    station.send(StationMessages::logoutRequest());
    ASSERT_TRUE(waitForNoSession(station));
    // A session left running is restored by the next start.
    station.loginUser(QStringLiteral("ann"), QStringLiteral("pw"));
    ASSERT_TRUE(station.nextOf(smSessionSales));
    ASSERT_EQ(server.stop(), 0);
    EXPECT_TRUE(endsStopped(server.log())) << server.log().toStdString();
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    ASSERT_EQ(server.stop(), 0);

    const QString log = QString::fromUtf8(server.log());
    const char *const lines[] = {
        R"(station \d+ "PC-01": user account "ann" created with a credit of 0[.,]00)",
        R"(station \d+ "PC-01": top-up of 3[.,]00\D* paid in cash at the station, to the account "ann")",
        R"(station \d+ "PC-01": request for "ann" refused with code 22: creating the user account failed)",
        R"(station \d+ "PC-01": request for "ann" refused with code 2: The password is wrong\.)",
        R"(station \d+ "PC-01": user session for "ann" started)",
        R"(station \d+ "PC-01": user session for "ann" ended after 0:00:\d\d, cost 1[.,]00)",
        R"(station \d+ "PC-01": user session for "ann" restored)",
    };
    for (const char *line : lines)
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(line)).match(log).hasMatch()) << line << "\n" << log.toStdString();
    EXPECT_TRUE(endsStopped(server.log())) << log.toStdString();
}

} // namespace
