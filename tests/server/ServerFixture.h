#pragma once

#include "base/Currency.h"
#include "base/TextUtils.h"
#include "data/Database.h"
#include "data/TkxServerDataSet.h"
#include "InProcessServer.h"
#include "link/ServerMessages.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "TestStation.h"

#include "common/Money.h"
#include "common/QtPrinters.h"
#include "common/Sql.h"

#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

// The server tests' fixture: a server in this process (InProcessServer) started afresh for every
// test, and the steps the tests share.
//
// Its helpers are public, so that the set-up steps of parameterised cases can use them.
class ServerFixture : public ::testing::Test, public InProcessServer, public SqlAccess
{
public:
    // The password of every account the tests create.
    static QString password() { return QStringLiteral("secret"); }

    // An amount as a column holds it.
    static std::int64_t raw(Currency amount) { return amount.raw(); }

    void SetUp() override { ASSERT_TRUE(start()); }

    // A new station, connected and admitted; the messages of its admission (0, 25, 43, 1) are taken.
    std::unique_ptr<TestStation> admit(const QString &name = QStringLiteral("PC-01"))
    {
        auto station = std::make_unique<TestStation>(NewGuidText());
        EXPECT_TRUE(station->connectTo(server.ListeningPort()));
        station->hello(name);
        EXPECT_EQ(station->nextTypes(4), (QList<quint8>{0, 25, 43, 1}));
        return station;
    }

    // One tick: the types the station received from it, up to its smTick.
    QList<quint8> tick(TestStation &station)
    {
        server.Tick();
        QList<quint8> types;
        while (const std::optional<QByteArray> message = station.next()) {
            types.append(TypeOf(*message));
            if (TypeOf(*message) == T(TStationMessageType::smTick))
                break;
        }
        return types;
    }

    TClient &clientOf(const TestStation &station)
    {
        TClient *client = server.FindClientByGuid(station.guid());
        EXPECT_NE(client, nullptr);
        return *client;
    }

    SQLite::Database &db() override { return connection->database()->connection(); }

    // An active user account with the password Password, on tariff 1.
    int addUser(const QString &name, Currency credit)
    {
        sql("INSERT INTO UserAccounts (UserName, Password, Active, Credit, SessionPricingID) VALUES (?, ?, 1, ?, 1)",
            name.toStdString(), PasswordDigest(password()).toStdString(), raw(credit));
        return int(db().getLastInsertRowid());
    }
    // An active prepaid code on tariff 1.
    int addCode(const QString &code, Currency credit)
    {
        sql("INSERT INTO CodeAccounts (Code, Active, Credit, SessionPricingID) VALUES (?, 1, ?, 1)", code.toStdString(), raw(credit));
        return int(db().getLastInsertRowid());
    }
    // A flat rate of some hours; its FlatId.
    QString addFlatRate(Currency price, int hours)
    {
        const QString flatId = NewGuidText();
        sql("INSERT INTO FlatRates (FlatId, FlatName, FlatPrice, FlatHours) VALUES (?, 'Pass', ?, ?)", flatId.toStdString(), raw(price), hours);
        dataSet.RefreshCaches();
        return flatId;
    }
    Currency userCredit(int userId) { return Currency::fromRaw(value("SELECT Credit FROM UserAccounts WHERE UserID = ?", userId)); }
};
