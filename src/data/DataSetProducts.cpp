// TkxDataSet: products, their groups and taxes, and the stock.

#include "data/TkxDataSet.h"

#include "data/Sql.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// A product with its group's name and its tax's percentage; a missing group or tax reads as empty.
// The caller appends the filter or the order.
constexpr char ProductSql[] =
    "SELECT p.ProdID, p.ProdName, g.ProdGrpName, p.Price, p.Cost, p.Quantity, p.WarningQuantity, t.PercentVAT, p.Show"
    " FROM Products p LEFT JOIN ProductGrps g ON g.ProdGrpID = p.ProdGrpID LEFT JOIN Taxes t ON t.TaxID = p.TaxID";

TProductRec productOf(const SQLite::Statement &row)
{
    TProductRec product;
    product.ProdID = Sql::integer(row.getColumn(0));
    product.ProdName = Sql::text(row.getColumn(1));
    product.ProdGroup = Sql::text(row.getColumn(2));
    product.Price = Sql::money(row.getColumn(3));
    product.Cost = Sql::money(row.getColumn(4));
    product.Quantity = Sql::integer(row.getColumn(5));
    product.WarningQuantity = Sql::integer(row.getColumn(6));
    product.PercentVAT = Sql::percent(row.getColumn(7));
    product.Show = Sql::flag(row.getColumn(8));
    return product;
}

} // namespace

Currency TkxDataSet::GetTaxPercent(int taxId)
{
    if (!IsConnected())
        return {};
    Currency percent;
    Sql::firstRow(db(), "SELECT PercentVAT FROM Taxes WHERE TaxID = ?", {taxId},
                  [&](const SQLite::Statement &row) { percent = Sql::percent(row.getColumn(0)); });
    return percent;
}

void TkxDataSet::GetTaxPercents(QStringList &strings)
{
    if (!IsConnected())
        return;
    Sql::forEachRow(db(), "SELECT PercentVAT FROM Taxes ORDER BY TaxID", {},
                    [&](const SQLite::Statement &row) { strings.append(QString::number(row.getColumn(0).getDouble(), 'g', 15)); });
}

void TkxDataSet::GetProductGroupName(int prodGrpId, QString &name)
{
    if (!IsConnected())
        return;
    Sql::firstRow(db(), "SELECT ProdGrpName FROM ProductGrps WHERE ProdGrpID = ?", {prodGrpId},
                  [&](const SQLite::Statement &row) { name = Sql::text(row.getColumn(0)); });
}

void TkxDataSet::LoadProduct(int prodId, TProductRec &rec)
{
    if (const std::optional<TProductRec> product = FindProduct(prodId))
        rec = *product;
}

std::optional<TProductRec> TkxDataSet::FindProduct(int prodId)
{
    if (!IsConnected())
        return std::nullopt;
    const std::string sql = std::string(ProductSql) + " WHERE p.ProdID = ?";
    std::optional<TProductRec> product;
    Sql::firstRow(db(), sql.c_str(), {prodId}, [&](const SQLite::Statement &row) { product = productOf(row); });
    return product;
}

void TkxDataSet::LoadProductList(TProductList &list)
{
    if (!IsConnected())
        return;
    const std::string sql = std::string(ProductSql) + " ORDER BY p.ProdID";
    TProductList products;
    Sql::forEachRow(db(), sql.c_str(), {}, [&](const SQLite::Statement &row) { products.append(productOf(row)); });
    list = products;
}

void TkxDataSet::LoadProductsForSale(int prodGrpId, TProductList &list)
{
    if (!IsConnected())
        return;
    const std::string sql = std::string(ProductSql) + " WHERE p.Show <> 0 AND (?1 = -1 OR p.ProdGrpID = ?1) ORDER BY p.ProdName, p.ProdID";
    TProductList products;
    Sql::forEachRow(db(), sql.c_str(), {prodGrpId}, [&](const SQLite::Statement &row) { products.append(productOf(row)); });
    list = products;
}

void TkxDataSet::LoadProductGroups(QList<ProductGroupRow> &list)
{
    if (!IsConnected())
        return;
    QList<ProductGroupRow> groups;
    Sql::forEachRow(db(), "SELECT ProdGrpID, ProdGrpName FROM ProductGrps ORDER BY ProdGrpName, ProdGrpID", {},
                    [&](const SQLite::Statement &row) { groups.append({Sql::integer(row.getColumn(0)), Sql::text(row.getColumn(1))}); });
    list = groups;
}

void TkxDataSet::TakeFromStock(int prodId, int count)
{
    Write("TakeFromStock", [&](SQLite::Database &database) {
        qint64 stock = 0;
        qint64 warningLevel = 0;
        const bool found = Sql::firstRow(database, "SELECT Quantity, WarningQuantity FROM Products WHERE ProdID = ?", {prodId},
                                         [&](const SQLite::Statement &row) {
                                             stock = Sql::integer(row.getColumn(0));
                                             warningLevel = Sql::integer(row.getColumn(1));
                                         });
        if (!found)
            return;
        const qint64 remaining = stock - count;
        const int stored = int(std::clamp<qint64>(remaining, 0, std::numeric_limits<int>::max()));
        Sql::exec(database, "UPDATE Products SET Quantity = ? WHERE ProdID = ?", {stored, prodId});
        // Only the sale that takes the stock down to the warning level warns, not every later one.
        if (warningLevel < stock && warningLevel >= remaining) {
            TProductRec product;
            LoadProduct(prodId, product);
            emit lowProductInventory(product);
        }
    });
}
