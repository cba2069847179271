#pragma once

#include "Clock.h"
#include "Currency.h"
#include "DataDirectory.h"
#include "Database.h"
#include "ServerMessages.h"
#include "SoundPlayer.h"
#include "TClient.h"
#include "TDBConnection.h"
#include "TServer.h"
#include "TestStation.h"
#include "TextUtils.h"
#include "TkxServerDataSet.h"

#include "QtPrinters.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

// Remembers the sounds it was asked to play.
class RecordingSounds final : public SoundPlayer
{
public:
    void play(const QString &file) override { played.append(file); }

    QStringList played;
};

// A server in this process on a fresh data directory (the default rows: tariff 1 at 1.00 per hour
// begun, profile 1, employee 1), listening on loopback, with a clock that stands still at Monday
// 2 March 2026, 10:00. The tick timer is as good as off: tests tick by hand.
//
// Its helpers are public, so that the set-up steps of parameterised cases can use them.
class ServerFixture : public ::testing::Test
{
public:
    // The password of every account the tests create.
    static QString password() { return QStringLiteral("secret"); }

    static TDateTime at(int day, int hours, int minutes, int seconds = 0)
    {
        return DateTime::fromDate(QDate(2026, 3, day)) + DateTime::encodeTime(hours, minutes, seconds);
    }
    static Currency money(double amount) { return Currency::fromDouble(amount); }
    // An amount as a column holds it.
    static std::int64_t raw(Currency amount) { return amount.raw(); }

    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        const DataDirectory data(directory.path());
        ASSERT_TRUE(data.prepare(QStringLiteral("admin"), QLocale::c()).ok());
        connection = std::make_unique<TDBConnection>(data.databaseFile());
        dataSet.setDBConnection(connection.get());
        dataSet.setProfileFolder(data.profileFolder());
        dataSet.setActive(true);
        dataSet.setAdminId(1);
        server.setListenAddress(QHostAddress::LocalHost);
        server.setPort(0);
        server.setAnnounce(false);
        server.setInterval(24 * 3600 * 1000);
        server.setDataSet(&dataSet);
        ASSERT_TRUE(server.setActive(true));
    }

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

    SQLite::Database &db() { return connection->database()->connection(); }
    // Runs a statement of the test's own, its "?" bound to the values in order.
    template<typename... Values>
    void sql(const char *statement, const Values &...values)
    {
        SQLite::Statement query(db(), statement);
        int index = 0;
        (query.bind(++index, values), ...);
        query.exec();
    }
    // The first column of the first row.
    template<typename... Values>
    qint64 value(const char *statement, const Values &...values)
    {
        SQLite::Statement query(db(), statement);
        int index = 0;
        (query.bind(++index, values), ...);
        return query.executeStep() ? query.getColumn(0).getInt64() : -1;
    }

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

    QTemporaryDir directory;
    ManualClock clock{at(2, 10, 0)};
    RecordingSounds sounds;
    std::unique_ptr<TDBConnection> connection;
    TkxServerDataSet dataSet{clock};
    TServer server{clock, sounds};
};
