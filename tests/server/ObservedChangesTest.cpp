// What the server and its data set tell their watchers: the rows a stored step changed, a
// station's row in the station list, the settings a reload read; and nothing of a step that was
// not stored.

#include "link/StationMessages.h"
#include "ServerFixture.h"

namespace {

using enum TStationMessageType;

class ObservedChanges : public ServerFixture
{
public:
    ObservedChanges()
    {
        QObject::connect(&server, &TServer::clientChange, [this](TClient *client) { changedStations.append(client); });
    }

    // As a read-only file or a full disk does.
    void setWritable(bool writable) { sql(writable ? "PRAGMA query_only = 0" : "PRAGMA query_only = 1"); }

    QList<TClient *> changedStations;
};

TEST_F(ObservedChanges, ATopUpAtAStationTellsItsAccountsRowOnceStoredAndNothingWhenNot)
{
    const int userId = addUser(QStringLiteral("ann"), money(1));
    auto station = admit();
    QList<qint64> accountRows;
    QObject::connect(&dataSet, &TkxDataSet::rowChanged, [&accountRows](const QString &table, qint64 rowId) {
        if (table == u"UserAccounts")
            accountRows.append(rowId);
    });
    TAccountCashRec cash{};
    cash.Amount = money(2);
    cash.UserName = QStringLiteral("ann");

    setWritable(false);
    station->send(StationMessages::accountCashCredit(cash));
    EXPECT_EQ(station->next(), ServerMessages::result(TLoginResult::lrNoDatabase));
    EXPECT_TRUE(accountRows.isEmpty());

    setWritable(true);
    station->send(StationMessages::accountCashCredit(cash));
    ASSERT_TRUE(station->nextOf(smCreditBooked));
    EXPECT_EQ(accountRows, QList<qint64>{userId});
    EXPECT_EQ(userCredit(userId), money(3));
}

TEST_F(ObservedChanges, AStationIsToldChangedOnceForEachStoredChangeOfItsRowAndNoOtherIs)
{
    auto busy = admit(QStringLiteral("PC-01"));
    auto idle = admit(QStringLiteral("PC-02"));
    TClient *busyClient = &clientOf(*busy);
    TClient *idleClient = &clientOf(*idle);
    changedStations.clear();

    // The start of a session: its step stores once and tells once.
    busy->send(StationMessages::prepaidStart(money(2)));
    ASSERT_TRUE(busy->nextOf(smCreditBooked));
    EXPECT_EQ(changedStations, QList<TClient *>{busyClient});

    // A tick tells of the station whose time moved, once; a tick that moved nothing tells nothing.
    changedStations.clear();
    clock.advanceSeconds(30);
    EXPECT_EQ(tick(*busy).last(), T(smTick));
    EXPECT_EQ(changedStations, QList<TClient *>{busyClient});
    changedStations.clear();
    EXPECT_EQ(tick(*busy).last(), T(smTick));
    EXPECT_TRUE(changedStations.isEmpty());

    // Neither a tick nor a message whose writes were not stored tells anything.
    setWritable(false);
    clock.advanceMinutes(2);
    server.Tick();
    busy->send(StationMessages::cashCredit(money(1)));
    EXPECT_TRUE(busy->nextOf(smResult));
    EXPECT_TRUE(changedStations.isEmpty());

    // Once stored, the credit bought shows.
    setWritable(true);
    busy->send(StationMessages::cashCredit(money(1)));
    ASSERT_TRUE(busy->nextOf(smCreditBooked));
    EXPECT_EQ(changedStations, QList<TClient *>{busyClient});

    changedStations.clear();
    idle.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !idleClient->Connected(); }, TestStation::TimeoutMs));
    EXPECT_EQ(changedStations, QList<TClient *>{idleClient});
}

TEST_F(ObservedChanges, AReloadTellsOfTheSettingsOnlyWhenTheyChanged)
{
    int told = 0;
    QObject::connect(&server, &TServer::settingsChanged, [&told] { ++told; });
    server.RefreshSettings();
    EXPECT_EQ(told, 0);

    sql("UPDATE Setting SET ReceiptTitle = 'Thank you'");
    server.RefreshSettings();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(server.Settings().ReceiptTitle, QStringLiteral("Thank you"));
}

TEST_F(ObservedChanges, MoneyIsWrittenWithTheServersLocaleNeverTheProcessDefault)
{
    const QLocale processDefault;
    QLocale::setDefault(QLocale(QLocale::German));
    TServerSettingRec settings;
    settings.CurrencyFormat = QStringLiteral(",0.00");
    EXPECT_EQ(settings.CurrencyText(money(1234.5)), QStringLiteral("1,234.50"));

    // The server's locale outlives the reloads of the Setting row.
    server.setLocale(QLocale(QLocale::German, QLocale::Switzerland));
    server.RefreshSettings();
    settings.Locale = server.Settings().Locale;
    EXPECT_EQ(settings.CurrencyText(money(1234.5)), QStringLiteral("1’234.50"));
    QLocale::setDefault(processDefault);
}

} // namespace
