/*
 * Tests how the data set turns tariff and profile files into configurations. Each tariff or
 * profile row names an XML file inside a temporary folder set as the profile folder. The data set
 * reads the file from there, falls back to a default document when it cannot, and reads it again
 * once it changes. A station's configuration combines the profile file with the station's own row,
 * its prepaid tariff and the server's tax and currency. A ConfigurationReuse scope lets several
 * stations share one read of each profile.
 */
#include "DataSetFixture.h"
#include "profiles/TKorvaneDocument.h"

#include "common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

class DataSetConfiguration : public DataSetFixture
{
protected:
    // Every file name stored in the tables resolves against this temporary folder, which is
    // removed together with the fixture.
    DataSetConfiguration() { dataSet.setProfileFolder(profiles.path()); }

    // A tariff document whose tariff has the given minimum price.
    static TKorvaneDocument tariffDocument(bool billingEnabled, Currency minPrice)
    {
        TKorvaneDocument document;
        // Enabled billing decides Billable; the minimum price serves to tell the documents apart.
        document.Korvane().Tallyra().setEnabled(billingEnabled);
        document.Korvane().Tallyra().SessionPricing().setMinPrice(minPrice);
        return document;
    }
    void addTariff(const char *fileName, const TKorvaneDocument &document)
    {
        ASSERT_TRUE(document.SaveToFile(profiles.filePath(QString::fromLatin1(fileName))));
        // Only the file name goes into the XML column. Row ids follow insertion order, so the
        // first tariff added is id 1.
        sql("INSERT INTO SessionPricing (Name, XML) VALUES ('Tarif', ?)", fileName);
    }

    QTemporaryDir profiles;
};

TEST_F(DataSetConfiguration, ATariffIsBillableOnlyWhenItsBillingIsEnabled)
{
    addTariff("enabled.xml", tariffDocument(true, Currency::fromRaw(15000)));
    addTariff("disabled.xml", tariffDocument(false, Currency::fromRaw(25000)));
    TSessionPricing pricing;
    dataSet.LoadSessionPricing(1, pricing);
    EXPECT_TRUE(pricing.Billable());
    EXPECT_EQ(pricing.MinPrice(), Currency::fromRaw(15000));
    dataSet.LoadSessionPricing(2, pricing);
    EXPECT_FALSE(pricing.Billable());
    EXPECT_EQ(pricing.MinPrice(), Currency::fromRaw(25000));

    // An unknown id leaves the pricing as it was, so the 25000 from the previous load remains.
    dataSet.LoadSessionPricing(3, pricing); // no such tariff
    EXPECT_EQ(pricing.MinPrice(), Currency::fromRaw(25000));
    TTallyra tallyra;
    tallyra.setTax(Currency::fromUnits(7));
    // LoadTallyra resets to a blank configuration instead: the 7 percent set beforehand becomes
    // zero and billing is off.
    dataSet.LoadTallyra(3, tallyra); // the blank configuration
    EXPECT_EQ(tallyra.Tax(), Currency());
    EXPECT_FALSE(tallyra.SessionPricing().Billable());
}

TEST_F(DataSetConfiguration, AnUnreadableTariffFileGivesTheDefaultDocument)
{
    // This default document is used for any tariff whose file cannot be read.
    dataSet.setDefaultXML(tariffDocument(true, Currency::fromUnits(2)).XML());
    sql("INSERT INTO SessionPricing (Name, XML) VALUES ('Tarif', 'missing.xml')");
    TSessionPricing pricing;
    dataSet.LoadSessionPricing(1, pricing);
    EXPECT_EQ(pricing.MinPrice(), Currency::fromUnits(2));
}

TEST_F(DataSetConfiguration, AStationGetsItsProfileWithItsPrepaidTariffAndTheServersCurrency)
{
    addTariff("post.xml", tariffDocument(true, Currency::fromUnits(1)));
    addTariff("pre.xml", tariffDocument(true, Currency::fromUnits(3)));
    TKorvaneDocument profile;
    profile.Korvane().setClientName(QStringLiteral("from the file"));
    ASSERT_TRUE(profile.SaveToFile(profiles.filePath(QStringLiteral("profile.xml"))));
    sql("INSERT INTO ProfileGrps (Name, XML) VALUES ('Standard', 'profile.xml')");
    // The station's post tariff is 1 and its prepaid tariff is 2; its name and active flag come
    // from this row.
    sql("INSERT INTO Clients (ClientName, PostSessionPricingID, PreSessionPricingID, ProfileID, Active) VALUES ('PC 1', 1, 2, 1, 1)");
    sql("INSERT INTO Taxes (PercentVAT) VALUES (19)");
    sql("INSERT INTO Setting (TaxID, CurrencySymbol, CurrencyIsoSymbol, CurrencyPlacement, CurrencyDigits) VALUES (1, '€', 'EUR', 1, 2)");

    QString xml;
    dataSet.GetClientConfiguration(1, xml);
    TKorvaneDocument received;
    // The configuration arrives as text with CRLF line breaks and is split into lines for the
    // parser.
    ASSERT_TRUE(received.setXML(xml.split(QStringLiteral("\r\n"))));
    const TKorvane &configuration = received.Korvane();
    // The row's name replaces the one saved in the profile file.
    EXPECT_EQ(configuration.ClientName(), QStringLiteral("PC 1"));
    EXPECT_TRUE(configuration.Active());
    // The minimum price of 3 shows that the prepaid tariff was chosen, not the post tariff with 1.
    EXPECT_EQ(configuration.Tallyra().SessionPricing().MinPrice(), Currency::fromUnits(3));
    EXPECT_EQ(configuration.Tallyra().Tax(), Currency::fromUnits(19));
    EXPECT_EQ(configuration.Tallyra().DisplayFormat().CurrSymbol(), QStringLiteral("€"));
    EXPECT_EQ(configuration.Tallyra().DisplayFormat().CurrIsoSymbol(), QStringLiteral("EUR"));
    EXPECT_EQ(configuration.Tallyra().DisplayFormat().CurrDigits(), 2);

    QString unchanged = QStringLiteral("unchanged");
    // An unknown station leaves the text untouched.
    dataSet.GetClientConfiguration(2, unchanged);
    EXPECT_EQ(unchanged, QStringLiteral("unchanged"));
}

TEST_F(DataSetConfiguration, AReuseWritesEachProfileOnceAndEveryStationGetsItsOwnName)
{
    const auto saveProfile = [this](const char *fileName, const QString &script) {
        TKorvaneDocument profile;
        profile.Korvane().ScriptFile().setFileName(script);
        ASSERT_TRUE(profile.SaveToFile(profiles.filePath(QString::fromLatin1(fileName))));
    };
    saveProfile("a.xml", QStringLiteral("A"));
    saveProfile("b.xml", QStringLiteral("B"));
    sql("INSERT INTO ProfileGrps (Name, XML) VALUES ('A', 'a.xml'), ('B', 'b.xml')");
    const auto configuration = [this](int profileId, const QString &name, bool active) {
        QString xml;
        // Builds the configuration for the given profile with tariff 1, name and active flag, then
        // parses it back.
        dataSet.BuildConfiguration(profileId, 1, xml, active, name);
        TKorvaneDocument received;
        received.setXMLText(xml);
        return received.Korvane();
    };
    {
        // Within this scope each profile file is read once and reused for every station, while the
        // name and active flag still differ per call.
        const TkxDataSet::ConfigurationReuse reuse(dataSet);
        for (const QString &name : {QStringLiteral("PC 1"), QStringLiteral("PC 2")}) {
            for (const bool active : {true, false}) {
                const TKorvane a = configuration(1, name, active);
                EXPECT_EQ(a.ClientName(), name);
                EXPECT_EQ(a.Active(), active);
                EXPECT_EQ(a.ScriptFile().FileName(), QStringLiteral("A"));
                EXPECT_EQ(configuration(2, name, active).ScriptFile().FileName(), QStringLiteral("B"));
            }
        }
        // Within the reuse a profile is written once: a change shows after it.
        saveProfile("a.xml", QStringLiteral("A2"));
        // The file was rewritten, yet the reuse still serves the copy it read earlier.
        EXPECT_EQ(configuration(1, QStringLiteral("PC 3"), true).ScriptFile().FileName(), QStringLiteral("A"));
    }
    // Outside the scope the file is read afresh and the change shows.
    EXPECT_EQ(configuration(1, QStringLiteral("PC 3"), true).ScriptFile().FileName(), QStringLiteral("A2"));
}

TEST_F(DataSetConfiguration, ATariffFileIsReadAgainOnceItChanges)
{
    // A removed file falls back to this default, with a minimum price of 9.
    dataSet.setDefaultXML(tariffDocument(true, Currency::fromUnits(9)).XML());
    addTariff("tariff.xml", tariffDocument(true, Currency::fromUnits(1)));
    const QString path = profiles.filePath(QStringLiteral("tariff.xml"));
    struct Step
    {
        const char *what;
        std::function<void()> change;
        Currency minPrice;
    };
    // The steps run in order on the same file, so each depends on the one before. An unchanged
    // file keeps 1, a replaced one gives 2, a removed one the default 9, and a restored one 3.
    const Step steps[] = {
        {"first read", [] {}, Currency::fromUnits(1)},
        {"read again unchanged", [] {}, Currency::fromUnits(1)},
        {"replaced", [&] { ASSERT_TRUE(tariffDocument(true, Currency::fromUnits(2)).SaveToFile(path)); }, Currency::fromUnits(2)},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(path)); }, Currency::fromUnits(9)},
        {"back", [&] { ASSERT_TRUE(tariffDocument(true, Currency::fromUnits(3)).SaveToFile(path)); }, Currency::fromUnits(3)},
    };
    for (const Step &step : steps) {
        step.change();
        TSessionPricing pricing;
        dataSet.LoadSessionPricing(1, pricing);
        EXPECT_EQ(pricing.MinPrice(), step.minPrice) << step.what;
    }
}

} // namespace
