// Products, taxes, flat rates and settings, the caches filled at connect, and the rules for a
// closed connection and failing statements.

#include "base/TextUtils.h"
#include "data/TUserItem.h"
#include "DataSetFixture.h"

#include "common/Money.h"
#include "common/QtPrinters.h"

#include <QSignalSpy>

#include <SQLiteCpp/Exception.h>

namespace {

// Fixture for the catalogue tests; on top of the shared in-memory data set it adds only a helper
// for flat-rate rows.
class DataSetCatalogue : public DataSetFixture
{
protected:
    // Inserts one flat rate named 'Tag' with a raw price of 50000, which the flat-rate test reads
    // back as 5 units, so one unit is 10000 raw. The id text is stored as given, and row ids count
    // up from 1 in insertion order.
    void addFlatRate(const char *flatId, int days, int hours, int minutes)
    {
        sql("INSERT INTO FlatRates (FlatId, FlatName, FlatPrice, FlatDays, FlatHours, FlatMinutes) VALUES (?, 'Tag', 50000, ?, ?, ?)", flatId,
            days, hours, minutes);
    }
};

TEST_F(DataSetCatalogue, ProductsCarryTheirGroupAndTaxAndAreCachedAtConnect)
{
    // The second tax, 7.5 percent, gets TaxID 2; Cola points at it and must come back as raw
    // 75000, on the same 10000-per-unit scale as prices.
    sql("INSERT INTO Taxes (PercentVAT, TaxName) VALUES (19, 'voll'), (7.5, 'halb')");
    sql("INSERT INTO ProductGrps (ProdGrpName) VALUES ('Getränke')");
    // The second product points at group 9 and tax 9, neither of which exists; it must still be
    // listed, with an empty group name and a zero VAT.
    sql("INSERT INTO Products (ProdGrpID, TaxID, ProdName, Price, Quantity, Show) VALUES (1, 2, 'Cola', 15000, 4, 1), (9, 9, 'Lost', 0, 0, 0)");
    QStringList percents;
    dataSet.GetTaxPercents(percents);
    // GetTaxPercents reads the table itself, so rows inserted after the connect already appear, in
    // insertion order and without trailing zeros.
    EXPECT_EQ(percents, (QStringList{QStringLiteral("19"), QStringLiteral("7.5")}));

    TProductList cached;
    dataSet.GetProductList(cached);
    EXPECT_TRUE(cached.isEmpty()); // the rows came after the connect
    // The product cache is filled only at connect or by this refresh, so the rows inserted above
    // show up only now.
    dataSet.RefreshProductList();
    dataSet.GetProductList(cached);
    ASSERT_EQ(cached.size(), 2);
    EXPECT_EQ(cached[0].ProdName.text(), QStringLiteral("Cola"));
    EXPECT_EQ(cached[0].ProdGroup.text(), QStringLiteral("Getränke"));
    EXPECT_EQ(cached[0].PercentVAT.get(), Currency::fromRaw(75000));
    EXPECT_EQ(cached[0].Price.get(), Currency::fromRaw(15000));
    EXPECT_TRUE(cached[0].Show);
    EXPECT_EQ(cached[1].ProdGroup.text(), QString());
    EXPECT_EQ(cached[1].PercentVAT.get(), Currency());

    // Sales change the stock, not the list the stations get.
    dataSet.TakeFromStock(1, 1);
    // The table now holds 3 of Cola while the cached entry still reports 4.
    dataSet.GetProductList(cached);
    EXPECT_EQ(int(cached[0].Quantity), 4);
}

TEST_F(DataSetCatalogue, TheProductsWindowsWritesKeepTheirRowsAndGroupsHoldingProductsStay)
{
    sql("INSERT INTO Taxes (PercentVAT, TaxName) VALUES (19, 'voll'), (7.5, 'halb')");
    ProductGroupRow drinks{0, QStringLiteral("Getränke")};
    ProductGroupRow snacks{0, QStringLiteral("Snacks")};
    // Saving a group with ProdGrpID 0 inserts it and writes the new id back into the row, so later
    // calls can use drinks.ProdGrpID.
    ASSERT_TRUE(dataSet.SaveProductGroup(drinks));
    ASSERT_TRUE(dataSet.SaveProductGroup(snacks));
    EXPECT_GT(snacks.ProdGrpID, drinks.ProdGrpID);

    // Cola uses TaxID 2, 7.5 percent. Once saved it carries its new ProdID, which turns the second
    // save into an update rather than a second row.
    ProductRow cola{0, drinks.ProdGrpID, 2, QStringLiteral("Cola"), money(0.8), money(2.5), 24, 6, true};
    ProductRow water{0, drinks.ProdGrpID, 1, QStringLiteral("Apfelschorle"), {}, money(2), 0, 0, false};
    ASSERT_TRUE(dataSet.SaveProduct(cola));
    ASSERT_TRUE(dataSet.SaveProduct(water));
    cola.Price = money(2.7);
    cola.Quantity = 23;
    ASSERT_TRUE(dataSet.SaveProduct(cola));
    QList<ProductRow> products;
    dataSet.LoadGroupProducts(drinks.ProdGrpID, products);
    // Rows are sorted by name, so Apfelschorle comes first although it was saved second, and Show
    // false does not hide it. The comparison also proves that Cola's new price and quantity were
    // stored.
    EXPECT_EQ(products, (QList<ProductRow>{water, cola})); // by name, for sale or not
    dataSet.LoadGroupProducts(snacks.ProdGrpID, products);
    EXPECT_TRUE(products.isEmpty());
    EXPECT_EQ(dataSet.CountGroupProducts(drinks.ProdGrpID), 2);
    // FindProduct joins the tax, so the 7.5 percent of TaxID 2 comes back as raw 75000.
    EXPECT_EQ(dataSet.FindProduct(cola.ProdID)->PercentVAT.get(), Currency::fromRaw(75000));

    QList<TaxRow> taxes;
    dataSet.LoadTaxes(taxes);
    EXPECT_EQ(taxes, (QList<TaxRow>{{1, QStringLiteral("voll"), money(19)}, {2, QStringLiteral("halb"), money(7.5)}}));

    // A group still holding products cannot be deleted and stays; the empty Snacks group can go.
    EXPECT_FALSE(dataSet.DeleteProductGroup(drinks.ProdGrpID));
    EXPECT_TRUE(dataSet.DeleteProductGroup(snacks.ProdGrpID));
    QList<ProductGroupRow> groups;
    dataSet.LoadProductGroups(groups);
    EXPECT_EQ(groups, (QList<ProductGroupRow>{drinks}));

    EXPECT_TRUE(dataSet.DeleteProduct(water.ProdID));
    // The second delete finds no row and reports false.
    EXPECT_FALSE(dataSet.DeleteProduct(water.ProdID));
    // A row deleted meanwhile is not brought back by saving it.
    EXPECT_FALSE(dataSet.SaveProduct(water));
    // snacks still carries the id of the group deleted above, so saving it updates a missing row
    // and fails, just as water does.
    ProductGroupRow gone = snacks;
    EXPECT_FALSE(dataSet.SaveProductGroup(gone));
    // After the failed saves only Cola and Getränke are left.
    EXPECT_EQ(count("Products"), 1);
    EXPECT_EQ(count("ProductGrps"), 1);
}

TEST_F(DataSetCatalogue, TaxPercentIsRoundedToTheRawUnit)
{
    // Percentages are rounded to four decimals on read: 16.00004 becomes raw 160000 and 16.00006
    // becomes 160001.
    sql("INSERT INTO Taxes (PercentVAT) VALUES (19), (16.00004), (16.00006)");
    EXPECT_EQ(dataSet.GetTaxPercent(1), Currency::fromUnits(19));
    EXPECT_EQ(dataSet.GetTaxPercent(2), Currency::fromRaw(160000));
    EXPECT_EQ(dataSet.GetTaxPercent(3), Currency::fromRaw(160001));
    // TaxID 4 does not exist and gives a zero percent.
    EXPECT_EQ(dataSet.GetTaxPercent(4), Currency());
}

TEST_F(DataSetCatalogue, FlatRatesAreLookedUpByTheirTextIdAndCachedAtConnect)
{
    addFlatRate("{BBBB}", 0, 3, 0);
    TFlatRateInfo info;
    // The lookup ignores case: the lower-case id finds the row stored as {BBBB}.
    dataSet.LoadFlatRate(QStringLiteral("{bbbb}"), info);
    EXPECT_EQ(info.Id, 1);
    EXPECT_EQ(info.Seconds, 3 * 3600);
    EXPECT_EQ(info.Price, Currency::fromUnits(5));
    // The end time is the fixed clock's now plus the flat's duration, here 3 hours or 10800
    // seconds.
    EXPECT_EQ(info.EndTime, clock.now() + DateTime::fromSeconds(3 * 3600));
    dataSet.LoadFlatRate(QStringLiteral("{CCCC}"), info);
    // An unknown id is reported as Id -1.
    EXPECT_EQ(info.Id, -1);
    EXPECT_EQ(dataSet.GetFlatRateCount(), 1);

    TFlatPricingList cached;
    dataSet.GetFlatRateList(cached);
    EXPECT_TRUE(cached.isEmpty()); // the row came after the connect
    addFlatRate("{DDDD}", 1, 2, 30);
    // RefreshCaches also reloads the flat-rate cache, after which both rows are listed in
    // insertion order.
    dataSet.RefreshCaches();
    dataSet.GetFlatRateList(cached);
    ASSERT_EQ(cached.size(), 2);
    EXPECT_EQ(cached[1].FlatId.text(), QStringLiteral("{DDDD}"));
    // Duration adds days, hours and minutes up in seconds: 86400 + 7200 + 1800 = 95400.
    EXPECT_EQ(int(cached[1].Duration), 86400 + 2 * 3600 + 30 * 60);
}

TEST_F(DataSetCatalogue, FlatRatesBookedOnAccounts)
{
    addFlatRate("{AAAA}", 1, 0, 0);
    // Only 'flat' has a flat. 'tariff' has PricingType 0 although it names flat 1, and 'gone'
    // names flat 7, which does not exist.
    sql("INSERT INTO UserAccounts (UserName, PricingType, SessionFlatPricingID) VALUES ('flat', 1, 1), ('tariff', 0, 1), ('gone', 1, 7)");
    sql("INSERT INTO CodeAccounts (Code, PricingType, SessionFlatPricingID) VALUES ('c', 1, 1)");
    struct Case
    {
        TAccountType kind;
        int id;
        bool found;
    };
    for (const Case &c : {Case{TAccountType::atUser, 1, true}, Case{TAccountType::atUser, 2, false}, Case{TAccountType::atUser, 3, false},
                          Case{TAccountType::atCode, 1, true}, Case{TAccountType::atEmployee, 1, false}}) {
        // Found starts out true, so each not-found case proves that the lookup resets it.
        TAccountFlatId flat{true, QStringLiteral("before")};
        dataSet.GetAccountFlatId(c.kind, c.id, flat);
        EXPECT_EQ(flat.Found, c.found) << Ordinal(c.kind) << '/' << c.id;
        if (c.found) {
            EXPECT_EQ(flat.FlatId, QStringLiteral("{AAAA}"));
        }
    }

    TFlatEndInfo end;
    dataSet.SetFlatEndTime(TAccountType::atCode, 1, {true, at(3, 10, 0)});
    dataSet.GetFlatEndTime(TAccountType::atCode, 1, end);
    EXPECT_TRUE(end.HasFlat);
    EXPECT_EQ(end.EndTime, at(3, 10, 0));
    // Clearing writes NULL to FlatEndTime, so HasFlat reads false and the column is empty.
    dataSet.ClearCodeFlat(1);
    dataSet.GetFlatEndTime(TAccountType::atCode, 1, end);
    EXPECT_FALSE(end.HasFlat);
    EXPECT_TRUE(db().execAndGet("SELECT FlatEndTime FROM CodeAccounts").isNull());
}

TEST_F(DataSetCatalogue, ServerSettingsBuildTheCurrencyFormat)
{
    sql("INSERT INTO Taxes (PercentVAT) VALUES (19)");
    // The settings row points at TaxID 1, so every case must also report a 19 percent tax besides
    // the currency format.
    sql("INSERT INTO Setting (TaxID, Language, AllowTicketStations) VALUES (1, 'Deutsch', 1)");
    struct Case
    {
        int digits;
        const char *symbol;
        int placement;
        QString format;
    };
    // Placement 0 puts the symbol before with a space, 1 after with a space, 2 before without one
    // and 3 after without one. Digits are bounded: -1 gives none and a huge count gives four.
    // Placement 7 leaves the symbol out.
    const Case cases[] = {
        {2, "€", 1, QStringLiteral("0.00 €")},
        {2, "€", 0, QStringLiteral("€ 0.00")},
        {3, "Fr.", 2, QStringLiteral("Fr.0.000")},
        {2, "$", 3, QStringLiteral("0.00$")},
        {0, "€", 1, QStringLiteral("0 €")},
        {-1, "€", 7, QStringLiteral("0")},
        {1000000000, "€", 3, QStringLiteral("0.0000€")},
    };
    for (const Case &c : cases) {
        // Each case rewrites the single settings row and reloads it, so no case depends on an
        // earlier one.
        sql("UPDATE Setting SET CurrencyDigits = ?, CurrencySymbol = ?, CurrencyPlacement = ?", c.digits, c.symbol, c.placement);
        TServerSettingRec settings;
        dataSet.LoadServerSettings(settings);
        EXPECT_EQ(settings.CurrencyFormat, c.format);
        EXPECT_EQ(settings.Tax, Currency::fromUnits(19));
        EXPECT_EQ(settings.Language, QStringLiteral("Deutsch"));
        EXPECT_TRUE(settings.AllowTicketStations);
    }
}

TEST_F(DataSetCatalogue, StationsAreRegisteredWithAMarkerAndLoadedInOrder)
{
    TClientItem station;
    station.setGuid(QStringLiteral("{6B10F972-7F82-427B-85D8-F9870820E591}"));
    station.setName(QStringLiteral("PC 1"));
    station.setPrePricingId(1);
    station.setClientType(TkxClientType::ctCodeKiosk);
    // Each add inserts a new row and writes its id into the item, so adding the same item twice
    // gives ids 1 and 2.
    dataSet.AddClient(station);
    EXPECT_EQ(station.Id(), 1);
    dataSet.AddClient(station);
    EXPECT_EQ(station.Id(), 2);
    EXPECT_TRUE(IsGuidText(QString::fromStdString(db().execAndGet("SELECT IdStr FROM Clients").getString())));

    TClientItems stations;
    // The list gets a stray entry first, to show that loading replaces its contents rather than
    // appending to them.
    stations.Add();
    dataSet.LoadClients(stations);
    ASSERT_EQ(stations.Count(), 2);
    // Items come in id order, so index 1 holds the second row.
    EXPECT_EQ(stations.Items(1).Id(), 2);
    EXPECT_EQ(stations.Items(1).Name(), QStringLiteral("PC 1"));
    EXPECT_EQ(stations.Items(1).ClientType(), TkxClientType::ctCodeKiosk);
    dataSet.LoadClient(3, station);
    // An unknown id leaves the item with Id -1.
    EXPECT_EQ(station.Id(), -1);
}

TEST_F(DataSetCatalogue, EveryConnectRaisesAfterDBConnectAndAClosedConnectionSilencesEverything)
{
    sql("INSERT INTO UserAccounts (UserName) VALUES ('anna')");
    QSignalSpy connects(&dataSet, &TkxDataSet::afterDBConnect);
    // Dropping the connection makes the data set inactive. From here on each call returns its
    // neutral value and leaves the caller's data untouched.
    connection.setConnected(false);
    EXPECT_FALSE(dataSet.Active());

    // While inactive, FindUserId gives 0, whereas a connected lookup of a missing name gives -1.
    EXPECT_EQ(dataSet.FindUserId(QStringLiteral("anna")), 0);
    EXPECT_EQ(dataSet.GetFlatRateCount(), 0);
    EXPECT_FALSE(dataSet.CheckUserAccount(1).InUse);
    TUserItem user;
    user.setId(42);
    dataSet.LoadUser(1, user);
    // LoadUser leaves the item untouched, so the id 42 set beforehand survives.
    EXPECT_EQ(user.Id(), 42);
    QString code = QStringLiteral("unchanged");
    dataSet.CreateTicketCode(QStringLiteral("Ticket Stations"), code, Currency::fromUnits(1));
    EXPECT_EQ(code, QStringLiteral("unchanged"));

    // Reactivating reconnects and raises afterDBConnect exactly once.
    dataSet.setActive(true);
    EXPECT_EQ(connects.count(), 1);
    EXPECT_EQ(dataSet.FindUserId(QStringLiteral("anna")), -1); // a fresh database in memory

    // A data set that was never given a connection behaves like a closed one.
    TkxDataSet unconnected(clock);
    EXPECT_EQ(unconnected.FindUserId(QStringLiteral("anna")), 0);
}

TEST_F(DataSetCatalogue, WritesSwallowTheirErrorsAndReadsLetThemThrough)
{
    // With both account tables gone, every statement that uses them fails.
    sql("DROP TABLE UserAccounts");
    sql("DROP TABLE CodeAccounts");
    TUserItem user;
    user.setId(1);
    // Writes catch the SQLite error and report it through their result instead of throwing.
    EXPECT_NO_THROW(dataSet.UpdateUser(user));
    EXPECT_NO_THROW(dataSet.SaveUser(user));
    TAccountDataRec data;
    data.UserName = QStringLiteral("anna");
    EXPECT_FALSE(dataSet.CreateUserAccount(data));
    QString code;
    EXPECT_NO_THROW(dataSet.CreateTicketCode(QStringLiteral("Ticket Stations"), code, Currency::fromUnits(1)));
    EXPECT_TRUE(code.isEmpty());
    EXPECT_EQ(count("CodeGrps"), 0); // the list is not left behind without its code

    // Reads, and SetFlatEndTime as well, let the SQLite exception reach the caller.
    EXPECT_THROW(dataSet.FindUserId(QStringLiteral("anna")), SQLite::Exception);
    EXPECT_THROW(dataSet.CheckCodeAccount(1), SQLite::Exception);
    EXPECT_THROW(dataSet.SetFlatEndTime(TAccountType::atUser, 1, {}), SQLite::Exception);
}

} // namespace
