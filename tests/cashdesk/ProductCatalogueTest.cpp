// The products window without its window: the rules of a product entry, the lists of groups and
// products with the marks of low stock, and the changes stored with the product list refilled.

#include "billing/sales/SalesFixture.h"
#include "cashdesk/ProductCatalogue.h"
#include "cashdesk/ProductRules.h"
#include "texts/ShippedLanguages.h"
#include "texts/Texts.h"

#include <QAbstractItemModelTester>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The German locale uses a decimal comma, so "2,50" parses as a price and "2.50" is refused.
const QLocale German(QLocale::German, QLocale::Germany);

TEST(ProductRules, AnEntryIsStoredTrimmedWithEmptyNumbersAsZeroOrRefusedWithItsReason)
{
    struct Case
    {
        QString name, stock, warningLevel, cost, price;
        std::optional<TextId> refusal;
        Currency storedPrice = {};
    };
    // Case by case: the name " Cola " is stored trimmed; empty stock, warning level and cost read
    // as zero, and an empty price is stored as a zero Currency. "0,12345" is stored as raw 1234:
    // raw units are ten-thousandths, and the fifth decimal is cut rather than rounded up to 1235.
    // Exactly 1000000000 is accepted, but 1000000000,01 is refused. A negative stock or
    // 99999999999 is refused as stock, and a fractional warning level is refused as well.
    const Case cases[] = {
        {u"  Cola "_s, u"24"_s, u""_s, u""_s, u"2,50"_s, std::nullopt, money(2.5)},
        {u"Cola"_s, u""_s, u"3"_s, u"0,8"_s, u""_s, std::nullopt, Currency()},
        {u"Cola"_s, u"1"_s, u"0"_s, u"0"_s, u"0,12345"_s, std::nullopt, Currency::fromRaw(1234)},
        {u"Cola"_s, u"1"_s, u"0"_s, u"0"_s, u"1000000000"_s, std::nullopt, Currency::fromUnits(1'000'000'000)},
        {u" \t "_s, u"1"_s, u"0"_s, u"0"_s, u"2"_s, Texts::Products::EmptyProductName},
        {u"Cola"_s, u"-3"_s, u"0"_s, u"0"_s, u"2"_s, Texts::Products::InvalidStock},
        {u"Cola"_s, u"99999999999"_s, u"0"_s, u"0"_s, u"2"_s, Texts::Products::InvalidStock},
        {u"Cola"_s, u"1"_s, u"1,5"_s, u"0"_s, u"2"_s, Texts::Products::InvalidWarningLevel},
        {u"Cola"_s, u"1"_s, u"0"_s, u"abc"_s, u"2"_s, Texts::Products::InvalidCost},
        {u"Cola"_s, u"1"_s, u"0"_s, u"0"_s, u"-1"_s, Texts::Products::InvalidPrice},
        {u"Cola"_s, u"1"_s, u"0"_s, u"0"_s, u"2.50"_s, Texts::Products::InvalidPrice}, // not the locale's separator
        {u"Cola"_s, u"1"_s, u"0"_s, u"0"_s, u"1000000000,01"_s, Texts::Products::InvalidPrice},
    };
    for (const Case &c : cases) {
        // Product id 7, group 2, tax 3 and Show false are passed through unchanged, as checked at
        // the end of the loop.
        const ProductEntry entry{7, 2, 3, c.name, c.stock, c.warningLevel, c.cost, c.price, false};
        const ProductCheck check = ProductRules::checkProduct(entry, German);
        SCOPED_TRACE(c.name.toStdString() + " / " + c.stock.toStdString() + " / " + c.price.toStdString());
        EXPECT_EQ(check.Refusal, c.refusal);
        if (c.refusal)
            continue;
        EXPECT_EQ(check.Row.ProdName, u"Cola"_s);
        EXPECT_EQ(check.Row.Price, c.storedPrice);
        // QString::toInt gives 0 for an empty string, so this also checks that an empty stock is
        // stored as zero.
        EXPECT_EQ(check.Row.Quantity, c.stock.toInt());
        EXPECT_EQ(check.Row.WarningQuantity, c.warningLevel.toInt());
        EXPECT_EQ(std::tuple(check.Row.ProdID, check.Row.ProdGrpID, check.Row.TaxID, check.Row.Show), std::tuple(7, 2, 3, false));
    }
    // Names reach stations cut to their length.
    EXPECT_EQ(ProductRules::checkProduct({0, 1, 1, QString(150, u'x'), {}, {}, {}, {}, true}, German).Row.ProdName.size(),
              ProductRules::MaxNameLength);
}

// Round trip: entryOf formats a row as the dialog shows it, and checkProduct parses it back to the
// same row. This is checked in the German and the C locale, for an empty row and for a row whose
// cost has four decimals.
TEST(ProductRules, TheDialogShowsARowSoThatCheckingItGivesItBack)
{
    for (const QLocale &locale : {German, QLocale::c()}) {
        for (const ProductRow &row : {ProductRow{}, ProductRow{4, 2, 1, u"Kaffee"_s, money(0.4), Currency::fromRaw(12345), 17, 5, false}}) {
            const ProductEntry entry = ProductRules::entryOf(row, locale);
            // The name is replaced because the empty row's blank name would be refused.
            const ProductCheck check = ProductRules::checkProduct({entry.ProdID, entry.ProdGrpID, entry.TaxID, u"Kaffee"_s, entry.Quantity,
                                                                   entry.WarningQuantity, entry.Cost, entry.Price, entry.Show},
                                                                  locale);
            EXPECT_FALSE(check.Refusal);
            ProductRow named = row;
            named.ProdName = u"Kaffee"_s;
            EXPECT_EQ(check.Row, named) << entry.Price.toStdString();
        }
    }
    EXPECT_EQ(ProductRules::amountText(money(2.5), German), u"2,50"_s);
    // Raw 12345 is 1.2345. amountText keeps all four decimals here but writes at least two, as in
    // "2,50".
    EXPECT_EQ(ProductRules::amountText(Currency::fromRaw(12345), QLocale::c()), u"1.2345"_s);
    // percentText drops trailing zeros: 7.5 gives "7,5" and 19 gives "19".
    EXPECT_EQ(ProductRules::percentText(money(7.5), German), u"7,5"_s);
    EXPECT_EQ(ProductRules::percentText(money(19), German), u"19"_s);
    EXPECT_EQ(ProductRules::checkGroupName(u"  "_s), Texts::Products::EmptyGroupName);
    // A group name with a leading space and non-ASCII letters is accepted.
    EXPECT_FALSE(ProductRules::checkGroupName(u" Getränke"_s));
}

// Stores two taxes, 1 at 19 % and 2 at 7.5 %, with the fixture's data set. Model testers watch
// both of the catalogue's models and fail the test fatally on any inconsistent model change.
class ProductCatalogueTest : public SalesFixture
{
protected:
    ProductCatalogueTest()
    {
        // The members are built before this body runs, while the tax table is still empty, so
        // Reload is needed for the catalogue to see the taxes.
        sql("INSERT INTO Taxes (TaxID, PercentVAT, TaxName) VALUES (1, 19, 'Full'), (2, 7.5, 'Reduced')");
        catalogue.Reload();
    }

    QString text(TextId id) const { return english->languageText(id); }
    QStringList groupNames() const
    {
        QStringList names;
        for (const ProductGroupRow &group : catalogue.Groups().groups())
            names.append(group.ProdGrpName);
        return names;
    }
    QStringList cachedNames()
    {
        TProductList cached;
        dataSet.GetProductList(cached);
        QStringList names;
        for (const TProductRec &product : cached)
            names.append(product.ProdName.text());
        return names;
    }
    // Starts from the dialog's view of NewProduct in the current group, then fills in the name,
    // price and stock as if typed.
    ProductEntry entry(const QString &name, const QString &price, const QString &stock = u"10"_s)
    {
        ProductEntry typed = ProductRules::entryOf(catalogue.NewProduct(), German);
        typed.ProdName = name;
        typed.Price = price;
        typed.Quantity = stock;
        return typed;
    }

    // The texts as shipped in English.
    std::unique_ptr<Languages> installEnglish()
    {
        // The texts are installed into the temporary directory. This works only because shipped is
        // declared before english.
        EXPECT_TRUE(InstallShippedLanguages(shipped.path(), QLocale(QLocale::English)).ok());
        return std::make_unique<Languages>(shipped.path(), notifications, clock);
    }

    // Declaration order matters: english needs shipped's path, and catalogue and the testers need
    // english and the catalogue's models.
    QTemporaryDir shipped;
    std::unique_ptr<Languages> english = installEnglish();
    ProductCatalogue catalogue{dataSet, *english};
    QAbstractItemModelTester groupsTester{&catalogue.Groups(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester productsTester{&catalogue.Products(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ProductCatalogueTest, GroupsAndTheirProductsAreAddedEditedAndDeletedAndStationsGetTheList)
{
    // No group is current before any group is saved.
    EXPECT_EQ(catalogue.CurrentGroupId(), 0);
    ASSERT_TRUE(catalogue.SaveGroup({0, u"  Snacks "_s}));
    ASSERT_TRUE(catalogue.SaveGroup({0, u"Drinks"_s}));
    // Names are stored trimmed and listed by name.
    EXPECT_EQ(groupNames(), (QStringList{u"Drinks"_s, u"Snacks"_s}));
    const ProductGroupRow drinks = catalogue.Groups().group(0);
    // The last saved group becomes current; "Drinks" sorts first, so it is row 0.
    EXPECT_EQ(catalogue.CurrentGroupId(), drinks.ProdGrpID); // the new group is current

    int colaId = 0;
    ASSERT_TRUE(catalogue.SaveProduct(entry(u"Cola"_s, u"2,50"_s), German, &colaId));
    ASSERT_TRUE(catalogue.SaveProduct(entry(u"Apple juice"_s, u"2"_s), German));
    // The stations' product list is refilled on each save, so both products appear without a
    // reload.
    EXPECT_EQ(cachedNames(), (QStringList{u"Cola"_s, u"Apple juice"_s}));
    ASSERT_EQ(catalogue.Products().rowCount(), 2);
    const ProductRow cola = catalogue.Products().product(catalogue.Products().rowOf(colaId));
    // Besides the typed name and price, the row holds stock 10 from entry's default, tax 1, zero
    // cost, warning level 0, Show true, and the current group.
    EXPECT_EQ(cola, (ProductRow{colaId, drinks.ProdGrpID, 1, u"Cola"_s, Currency(), money(2.5), 10, 0, true}));

    ProductEntry edited = ProductRules::entryOf(cola, German);
    edited.Price = u"2,70"_s;
    ASSERT_TRUE(catalogue.SaveProduct(edited, German));
    EXPECT_EQ(dataSet.FindProduct(colaId)->Price.get(), money(2.7));
    TProductList cached;
    dataSet.GetProductList(cached);
    EXPECT_EQ(cached.first().Price.get(), money(2.7));

    // Moving a product to another group makes that group current.
    edited.ProdGrpID = catalogue.Groups().group(1).ProdGrpID;
    ASSERT_TRUE(catalogue.SaveProduct(edited, German));
    EXPECT_EQ(catalogue.CurrentGroupId(), edited.ProdGrpID);
    // The list now shows only the current group, "Snacks", which holds just Cola.
    EXPECT_EQ(catalogue.Products().rowCount(), 1);

    // "Snacks" still holds Cola, so it cannot be deleted, and the refusal comes as English text.
    const OperationResult refused = catalogue.DeleteGroup(edited.ProdGrpID);
    EXPECT_EQ(refused.Error, text(Texts::Products::GroupHoldsProducts));
    EXPECT_EQ(catalogue.DeleteProductQuestion(cola), u"The product \"Cola\" will be deleted. Do you want to continue?"_s);
    ASSERT_TRUE(catalogue.DeleteProduct(colaId));
    EXPECT_EQ(catalogue.Products().rowCount(), 0);
    EXPECT_EQ(cachedNames(), (QStringList{u"Apple juice"_s}));
    // Once Cola is deleted the group is empty and may be deleted.
    EXPECT_TRUE(catalogue.CheckDeleteGroup(edited.ProdGrpID));
    EXPECT_EQ(catalogue.DeleteGroupQuestion(catalogue.Groups().group(1)),
              u"The product group \"Snacks\" will be deleted. Do you want to continue?"_s);
    ASSERT_TRUE(catalogue.DeleteGroup(edited.ProdGrpID));
    // The first group is current again, with its product.
    EXPECT_EQ(groupNames(), (QStringList{u"Drinks"_s}));
    EXPECT_EQ(catalogue.CurrentGroupId(), drinks.ProdGrpID);
    EXPECT_EQ(catalogue.Products().rowCount(), 1);
}

// A stock edit is stored as a change against the value the dialog showed, so sales made meanwhile
// stay taken. With 10 shown and 3 sold, typing 10 changes nothing and stores 7, and typing 15 adds
// 5 and stores 12. With 4 sold, typing 2 subtracts 8 from 6 and stores 0, not -2.
TEST_F(ProductCatalogueTest, WhatWasSoldWhileTheDialogWasOpenStaysTaken)
{
    ASSERT_TRUE(catalogue.SaveGroup({0, u"Drinks"_s}));
    int colaId = 0;
    ASSERT_TRUE(catalogue.SaveProduct(entry(u"Cola"_s, u"2"_s, u"10"_s), German, &colaId));
    struct Case
    {
        QString typedStock;
        int sold;
        int stored;
    };
    const Case cases[] = {{u"10"_s, 3, 7}, {u"15"_s, 3, 12}, {u"2"_s, 4, 0}};
    for (const Case &c : cases) {
        // Each case starts from a stock of 10, reloaded, so the shown value is the same every
        // time.
        sql("UPDATE Products SET Quantity = 10 WHERE ProdID = ?", colaId);
        catalogue.Reload();
        ProductEntry shown = ProductRules::entryOf(catalogue.Products().product(0), German);
        dataSet.TakeFromStock(colaId, c.sold);
        shown.Quantity = c.typedStock;
        shown.Price = u"2,20"_s;
        ASSERT_TRUE(catalogue.SaveProduct(shown, German));
        EXPECT_EQ(dataSet.FindProduct(colaId)->Quantity, c.stored) << c.typedStock.toStdString();
    }
}

TEST_F(ProductCatalogueTest, RefusalsAndFailuresStoreNothingAndSayWhy)
{
    ASSERT_TRUE(catalogue.SaveGroup({0, u"Drinks"_s}));
    // Each refusal returns its reason as English text. The counts below confirm that nothing was
    // stored.
    EXPECT_EQ(catalogue.SaveGroup({0, u"  "_s}).Error, text(Texts::Products::EmptyGroupName));
    EXPECT_EQ(catalogue.SaveProduct(entry(u" "_s, u"1"_s), German).Error, text(Texts::Products::EmptyProductName));
    EXPECT_EQ(catalogue.SaveProduct(entry(u"Cola"_s, u"zwei"_s), German).Error, text(Texts::Products::InvalidPrice));
    EXPECT_EQ(catalogue.SaveProduct(entry(u"Cola"_s, u"2"_s, u"-1"_s), German).Error, text(Texts::Products::InvalidStock));
    EXPECT_EQ(count("Products"), 0);
    EXPECT_EQ(count("ProductGrps"), 1);

    int colaId = 0;
    ASSERT_TRUE(catalogue.SaveProduct(entry(u"Cola"_s, u"2"_s), German, &colaId));
    const ProductEntry stale = ProductRules::entryOf(catalogue.Products().product(0), German);
    // Deleting the rows without going through the catalogue leaves the entry pointing at a missing
    // id. Saving it reports NotStored, and no new row is inserted.
    sql("DELETE FROM Products");
    EXPECT_EQ(catalogue.SaveProduct(stale, German).Error, text(Texts::Products::NotStored));
    EXPECT_EQ(count("Products"), 0);
}

TEST_F(ProductCatalogueTest, ProductsAtOrBelowTheirWarningLevelAreMarked)
{
    ASSERT_TRUE(catalogue.SaveGroup({0, u"Drinks"_s}));
    const int group = catalogue.CurrentGroupId();
    // Raw price 25000 is 2.50. A has stock 4 above its level 3, B stock 3 at its level, C stock 0
    // below its level with tax 9, which does not exist, and D stock 0 at its level 0.
    sql("INSERT INTO Products (ProdGrpID, TaxID, ProdName, Price, Quantity, WarningQuantity, Show) VALUES"
        " (?, 2, 'A above', 25000, 4, 3, 1), (?, 2, 'B at', 25000, 3, 3, 0), (?, 9, 'C below', 25000, 0, 3, 1), (?, 1, 'D none', 0, 0, 0, 1)",
        group, group, group, group);
    catalogue.Reload();
    ProductsModel &products = catalogue.Products();
    // With this format and the German locale, 25000 raw shows as "2,50 €".
    products.setMoneyFormat(u"0.00 €"_s, German);
    products.setTexts({u"Product"_s, u"Price"_s, u"In Stock"_s, u"Warn At"_s, u"VAT %"_s, u"For Sale"_s}, text(Texts::Products::LowStockHint));
    ASSERT_EQ(products.rowCount(), 4);
    const auto cell = [&](int row, int column, int role = Qt::DisplayRole) { return products.index(row, column).data(role); };
    // D is marked too: a stock of 0 is at its warning level of 0.
    const bool marked[] = {false, true, true, true};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(cell(row, ProductsModel::NameColumn, ProductsModel::LowStockRole).toBool(), marked[row]) << row;
        EXPECT_EQ(cell(row, ProductsModel::PriceColumn, ProductsModel::LowStockRole).toBool(), marked[row]) << row;
    }
    EXPECT_EQ(cell(1, ProductsModel::StockColumn, Qt::ToolTipRole).toString(), u"The stock is at or below its warning level of 3."_s);
    // Rows above their level have no tooltip at all.
    EXPECT_FALSE(cell(0, ProductsModel::StockColumn, Qt::ToolTipRole).isValid());
    EXPECT_EQ(cell(0, ProductsModel::PriceColumn).toString(), u"2,50 €"_s);
    EXPECT_EQ(cell(0, ProductsModel::VatColumn).toString(), u"7,5"_s);
    EXPECT_EQ(cell(2, ProductsModel::VatColumn).toString(), u"0"_s); // its tax is gone
    // Show 0 appears as an unchecked box.
    EXPECT_EQ(cell(1, ProductsModel::ShowColumn, Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(products.headerData(ProductsModel::WarningLevelColumn, Qt::Horizontal).toString(), u"Warn At"_s);

    // The dialog offers every tax, and a product's own that is gone as 0 %.
    EXPECT_EQ(catalogue.TaxChoices(2).size(), 2);
    EXPECT_EQ(catalogue.TaxChoices(9).last(), (TaxRow{9, QString(), Currency()}));
}

} // namespace
