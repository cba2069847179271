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

// Column positions follow the select list of ProductSql; change the two together.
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

// The products window's rows: inserted as a new row while their key is 0, else written over the
// row of their key. The row's key; 0 when there is no such row.
int storeRow(SQLite::Database &database, const char *table, const Sql::Fields &fields, const char *keyColumn, int key)
{
    // A key of 0 inserts and returns the new row's id; any other key updates and returns that key,
    // or 0 when no row has it.
    if (key == 0)
        return int(Sql::insert(database, table, fields));
    return Sql::update(database, table, fields, keyColumn, key) > 0 ? key : 0;
}

// Gives a row the key it was stored under; false when it was not stored.
bool keepKey(int stored, int &key)
{
    // Saving with key 0 as new row 12 sets key to 12 and gives true; updating a missing key 7
    // gives stored 0, false, and key stays 7.
    if (stored == 0)
        return false;
    key = stored;
    return true;
}

} // namespace

Currency TkxDataSet::GetTaxPercent(int taxId)
{
    if (!IsConnected())
        return {};
    // Stays default-constructed when no tax has the id.
    Currency percent;
    Sql::firstRow(db(), "SELECT PercentVAT FROM Taxes WHERE TaxID = ?", {taxId},
                  [&](const SQLite::Statement &row) { percent = Sql::percent(row.getColumn(0)); });
    return percent;
}

void TkxDataSet::GetTaxPercents(QStringList &strings)
{
    if (!IsConnected())
        return;
    // Appends without clearing strings; the raw double is printed with up to 15 significant
    // digits, so a stored 7.7 reads as 7.7.
    Sql::forEachRow(db(), "SELECT PercentVAT FROM Taxes ORDER BY TaxID", {},
                    [&](const SQLite::Statement &row) { strings.append(QString::number(row.getColumn(0).getDouble(), 'g', 15)); });
}

void TkxDataSet::GetProductGroupName(int prodGrpId, QString &name)
{
    if (!IsConnected())
        return;
    // An unknown group leaves name unchanged.
    Sql::firstRow(db(), "SELECT ProdGrpName FROM ProductGrps WHERE ProdGrpID = ?", {prodGrpId},
                  [&](const SQLite::Statement &row) { name = Sql::text(row.getColumn(0)); });
}

void TkxDataSet::LoadProduct(int prodId, TProductRec &rec)
{
    // rec is unchanged when not connected or when no product has the id.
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
    // ?1 is used twice: -1 lists the shown products of all groups, any other value only that
    // group's; products with Show 0 never appear.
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
    // ProdGrpID breaks ties between equal names.
    Sql::forEachRow(db(), "SELECT ProdGrpID, ProdGrpName FROM ProductGrps ORDER BY ProdGrpName, ProdGrpID", {},
                    [&](const SQLite::Statement &row) { groups.append({Sql::integer(row.getColumn(0)), Sql::text(row.getColumn(1))}); });
    list = groups;
}

void TkxDataSet::LoadGroupProducts(int prodGrpId, QList<ProductRow> &list)
{
    if (!IsConnected())
        return;
    QList<ProductRow> products;
    // Unlike ProductSql, this reads the raw group and tax ids, not their names.
    Sql::forEachRow(db(),
                    "SELECT ProdID, ProdGrpID, TaxID, ProdName, Cost, Price, Quantity, WarningQuantity, Show FROM Products"
                    " WHERE ProdGrpID = ? ORDER BY ProdName, ProdID",
                    {prodGrpId}, [&](const SQLite::Statement &row) {
                        products.append({Sql::integer(row.getColumn(0)), Sql::integer(row.getColumn(1)), Sql::integer(row.getColumn(2)),
                                         Sql::text(row.getColumn(3)), Sql::money(row.getColumn(4)), Sql::money(row.getColumn(5)),
                                         Sql::integer(row.getColumn(6)), Sql::integer(row.getColumn(7)), Sql::flag(row.getColumn(8))});
                    });
    list = products;
}

void TkxDataSet::LoadTaxes(QList<TaxRow> &list)
{
    if (!IsConnected())
        return;
    QList<TaxRow> taxes;
    Sql::forEachRow(db(), "SELECT TaxID, TaxName, PercentVAT FROM Taxes ORDER BY TaxID", {}, [&](const SQLite::Statement &row) {
        taxes.append({Sql::integer(row.getColumn(0)), Sql::text(row.getColumn(1)), Sql::percent(row.getColumn(2))});
    });
    list = taxes;
}

int TkxDataSet::CountGroupProducts(int prodGrpId)
{
    if (!IsConnected())
        return 0;
    // Not connected also gives 0, so a caller cannot tell that from an empty group.
    return Sql::firstInteger(db(), "SELECT COUNT(*) FROM Products WHERE ProdGrpID = ?", {prodGrpId}, 0);
}

bool TkxDataSet::SaveProduct(ProductRow &row)
{
    int stored = 0;
    const bool written = Write("SaveProduct", [&](SQLite::Database &database) {
        stored = storeRow(database, "Products",
                          {{"ProdGrpID", row.ProdGrpID}, {"TaxID", row.TaxID}, {"ProdName", row.ProdName}, {"Cost", row.Cost},
                           {"Price", row.Price}, {"Quantity", row.Quantity}, {"WarningQuantity", row.WarningQuantity}, {"Show", row.Show}},
                          "ProdID", row.ProdID);
    });
    // If the write fails, keepKey is not reached and row.ProdID keeps its old value.
    return written && keepKey(stored, row.ProdID);
}

bool TkxDataSet::DeleteProduct(int prodId)
{
    int deleted = 0;
    Write("DeleteProduct", [&](SQLite::Database &database) { deleted = Sql::exec(database, "DELETE FROM Products WHERE ProdID = ?", {prodId}); });
    // False when no product had the id; deleted starts at 0 and keeps that value if the lambda
    // never sets it.
    return deleted > 0;
}

bool TkxDataSet::SaveProductGroup(ProductGroupRow &row)
{
    int stored = 0;
    const bool written = Write("SaveProductGroup", [&](SQLite::Database &database) {
        stored = storeRow(database, "ProductGrps", {{"ProdGrpName", row.ProdGrpName}}, "ProdGrpID", row.ProdGrpID);
    });
    // As in SaveProduct, a failed write leaves row.ProdGrpID unchanged.
    return written && keepKey(stored, row.ProdGrpID);
}

bool TkxDataSet::DeleteProductGroup(int prodGrpId)
{
    int deleted = 0;
    Write("DeleteProductGroup", [&](SQLite::Database &database) {
        // ?1 is used twice: a group that still holds products is not deleted and the call returns
        // false.
        deleted = Sql::exec(database, "DELETE FROM ProductGrps WHERE ProdGrpID = ?1 AND NOT EXISTS (SELECT 1 FROM Products WHERE ProdGrpID = ?1)",
                            {prodGrpId});
    });
    return deleted > 0;
}

void TkxDataSet::TakeFromStock(int prodId, int count)
{
    std::optional<TProductRec> warned;
    // The read and the new quantity happen in one write, so nothing can change the stock between
    // them.
    const bool stored = Write("TakeFromStock", [&](SQLite::Database &database) {
        qint64 stock = 0;
        qint64 warningLevel = 0;
        const bool found = Sql::firstRow(database, "SELECT Quantity, WarningQuantity FROM Products WHERE ProdID = ?", {prodId},
                                         [&](const SQLite::Statement &row) {
                                             stock = Sql::integer(row.getColumn(0));
                                             warningLevel = Sql::integer(row.getColumn(1));
                                         });
        // An unknown product writes nothing and never warns.
        if (!found)
            return;
        // With a warning level of 5, a stock of 6 and a sale of 2, remaining is 4: 5 < 6 and 5 >=
        // 4, so it warns; the next sale starts from 4, and 5 < 4 fails.
        const qint64 remaining = stock - count;
        // A stock of 3 less a sale of 5 gives -2, stored as 0; the stored stock never goes below 0
        // or above the int range.
        const int stored = int(std::clamp<qint64>(remaining, 0, std::numeric_limits<int>::max()));
        Sql::exec(database, "UPDATE Products SET Quantity = ? WHERE ProdID = ?", {stored, prodId});
        // Only the sale that takes the stock down to the warning level warns, not every later one.
        if (warningLevel < stock && warningLevel >= remaining)
            warned = FindProduct(prodId);
    });
    // No warning when the write failed or the sale did not cross the warning level.
    if (!stored || !warned)
        return;
    // A sale that is undone must not have warned.
    const auto warn = [this, product = *warned](bool committed) {
        if (committed)
            emit lowProductInventory(product);
    };
    // With a batch open, the warning waits in m_whenStored and fires only if called with committed
    // true; with none, the write is already stored, so it fires at once.
    if (m_batchDepth > 0)
        m_whenStored.push_back(warn);
    else
        warn(true);
}
