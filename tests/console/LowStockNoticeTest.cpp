// The notice of products low on stock: named from the sale that took them down to their warning
// level, with their stock as later sales and the products window change it, until restocked.

#include "console/LowStockNotice.h"

#include "data/TkxServerDataSet.h"
#include "data/WriteBatch.h"

#include "ConsoleServer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class LowStockNoticeTest : public ::testing::Test, public ConsoleServer
{
protected:
    void SetUp() override { ASSERT_EQ(error(), QString()); }

    TkxServerDataSet &dataSet() { return started.runtime->dataSet(); }
    int addProduct(const char *name, int stock, int warningLevel)
    {
        sql("INSERT INTO Products (ProdGrpID, TaxID, ProdName, Quantity, WarningQuantity, Show) VALUES (1, 1, ?, ?, ?, 1)",
            QString::fromLatin1(name), stock, warningLevel);
        return int(db().getLastInsertRowid());
    }
    // A sale of the product, stored as the cash desk and the stations store theirs.
    void sell(int prodId, int quantity)
    {
        const WriteBatch sale(&dataSet());
        dataSet().TakeFromStock(prodId, quantity);
    }

    LowStockNotice notice{server(), dataSet(), languages()};
    QSignalSpy changes{&notice, &LowStockNotice::changed};
};

TEST_F(LowStockNoticeTest, NamesTheProductsASaleTookDownToTheirWarningLevelUntilTheyAreRestocked)
{
    const int crisps = addProduct("Crisps", 4, 2);
    const int cola = addProduct("Cola", 10, 3);
    sell(crisps, 1);
    sell(cola, 5);
    EXPECT_EQ(notice.text(), QString());
    EXPECT_EQ(changes.count(), 0);

    sell(crisps, 1);
    EXPECT_EQ(notice.text(), QStringLiteral("Low stock: Crisps (2 left)"));
    sell(crisps, 1);
    sell(cola, 4);
    EXPECT_EQ(notice.text(), QStringLiteral("Low stock: Crisps (1 left), Cola (1 left)"));
    EXPECT_EQ(changes.count(), 3);

    // Restocked in the products window: named no more. A product deleted neither.
    ProductRow restocked{crisps, 1, 1, QStringLiteral("Crisps"), {}, {}, 24, 2, true};
    ASSERT_TRUE(dataSet().SaveProduct(restocked));
    EXPECT_EQ(notice.text(), QStringLiteral("Low stock: Cola (1 left)"));
    // A change that leaves it low keeps it, with what changed.
    ProductRow renamed{cola, 1, 1, QStringLiteral("Cola 0.5"), {}, {}, 1, 3, true};
    ASSERT_TRUE(dataSet().SaveProduct(renamed));
    EXPECT_EQ(notice.text(), QStringLiteral("Low stock: Cola 0.5 (1 left)"));
    ASSERT_TRUE(dataSet().DeleteProduct(cola));
    EXPECT_EQ(notice.text(), QString());
    EXPECT_EQ(changes.count(), 6);
    EXPECT_TRUE(notice.Products().isEmpty());

    languages().setLanguage(QStringLiteral("Deutsch"));
    sell(crisps, 22);
    EXPECT_EQ(notice.text(), QStringLiteral("Bestand niedrig: Crisps (noch 2)"));
}

} // namespace
