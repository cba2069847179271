/*
 * Keeps the products window's state: the taxes, the groups model and the products model of the
 * current group, all read from the data set. Each change is checked first, by ProductRules or by a
 * count of the group's products, and then goes through Store. Store runs the write atomically,
 * refreshes the data set's product list and calls Reload, so the models show what was stored.
 * setCurrentGroup takes its VAT percentages from the taxes read by the last Reload.
 */
#include "cashdesk/ProductCatalogue.h"

#include "data/AtomicAction.h"
#include "data/TkxDataSet.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <optional>

ProductCatalogue::ProductCatalogue(TkxDataSet &dataSet, const Languages &languages, QObject *parent)
    : QObject(parent)
    , m_dataSet(dataSet)
    , m_languages(languages)
{
}

QString ProductCatalogue::text(TextId id) const
{
    return m_languages.languageText(id);
}

void ProductCatalogue::Reload()
{
    QList<TaxRow> taxes;
    m_dataSet.LoadTaxes(taxes);
    m_taxes = taxes;
    QList<ProductGroupRow> groups;
    m_dataSet.LoadProductGroups(groups);
    m_groups.setGroups(groups);
    // The current group stays while it is listed; otherwise the first group becomes current.
    // Example: groups 3 and 5 with current 7 gives 3. With no groups, the next line sets 0.
    const int current = m_groups.rowOf(m_currentGroupId) >= 0 || groups.isEmpty() ? m_currentGroupId : groups.first().ProdGrpID;
    setCurrentGroup(groups.isEmpty() ? 0 : current);
}

void ProductCatalogue::setCurrentGroup(int prodGrpId)
{
    m_currentGroupId = prodGrpId;
    QList<ProductRow> products;
    // A group that is not listed loads nothing, so the products model is emptied.
    if (m_groups.rowOf(prodGrpId) >= 0)
        m_dataSet.LoadGroupProducts(prodGrpId, products);
    // A tax missing from this map reads as a default Currency in the products model, shown as 0 %.
    QHash<int, Currency> percents;
    for (const TaxRow &tax : std::as_const(m_taxes))
        percents.insert(tax.TaxID, tax.PercentVAT);
    m_products.setProducts(products, percents);
}

QList<TaxRow> ProductCatalogue::TaxChoices(int taxId) const
{
    QList<TaxRow> choices = m_taxes;
    // A tax key with no Taxes row is still offered, with an empty text and a default rate, so the
    // product's own choice stays selectable.
    if (std::none_of(choices.cbegin(), choices.cend(), [taxId](const TaxRow &tax) { return tax.TaxID == taxId; }))
        choices.append({taxId, QString(), Currency()});
    return choices;
}

ProductRow ProductCatalogue::NewProduct() const
{
    ProductRow product;
    product.ProdGrpID = m_currentGroupId;
    return product;
}

OperationResult ProductCatalogue::SaveProduct(const ProductEntry &entry, const QLocale &locale, int *prodId)
{
    ProductCheck check = ProductRules::checkProduct(entry, locale);
    if (check.Refusal)
        return Refused(*check.Refusal);
    ProductRow &product = check.Row;
    const auto write = [&] {
        if (const std::optional<TProductRec> stored = m_dataSet.FindProduct(product.ProdID)) {
            // The stock is stored as the stock held now plus the change the operator typed.
            // Example: shown 10, typed 12, 3 sold meanwhile so 7 stored: 7 + 12 − 10 = 9. The sum
            // is taken in 64 bits and clamped to 0 up to the int maximum. A product not found
            // keeps the typed count.
            const qint64 stock = qint64(stored->Quantity) + product.Quantity - entry.ShownQuantity;
            product.Quantity = int(std::clamp<qint64>(stock, 0, std::numeric_limits<int>::max()));
        }
        return m_dataSet.SaveProduct(product);
    };
    // The group is read after the write, so the saved product's group becomes current.
    const OperationResult result = Store(write, [&] { return product.ProdGrpID; });
    if (result && prodId)
        *prodId = product.ProdID;
    return result;
}

QString ProductCatalogue::DeleteProductQuestion(const ProductRow &product) const
{
    return ProductRules::deleteQuestion(text(Texts::Products::DeleteProductQuestion), product.ProdName,
                                        text(Texts::Products::DeleteProductQuestionEnd));
}

OperationResult ProductCatalogue::DeleteProduct(int prodId)
{
    // Deleting a product keeps the current group.
    return Store([&] { return m_dataSet.DeleteProduct(prodId); }, [this] { return m_currentGroupId; });
}

OperationResult ProductCatalogue::SaveGroup(const ProductGroupRow &group)
{
    if (const std::optional<TextId> refusal = ProductRules::checkGroupName(group.ProdGrpName))
        return Refused(*refusal);
    // Group names are trimmed and cut to MaxNameLength, like product names.
    ProductGroupRow stored{group.ProdGrpID, group.ProdGrpName.trimmed().left(ProductRules::MaxNameLength)};
    // ProdGrpID is read only after the write has run on stored.
    return Store([&] { return m_dataSet.SaveProductGroup(stored); }, [&] { return stored.ProdGrpID; });
}

OperationResult ProductCatalogue::CheckDeleteGroup(int prodGrpId)
{
    if (m_dataSet.CountGroupProducts(prodGrpId) > 0)
        return Refused(Texts::Products::GroupHoldsProducts);
    return {};
}

QString ProductCatalogue::DeleteGroupQuestion(const ProductGroupRow &group) const
{
    return ProductRules::deleteQuestion(text(Texts::Products::DeleteGroupQuestion), group.ProdGrpName,
                                        text(Texts::Products::DeleteGroupQuestionEnd));
}

OperationResult ProductCatalogue::DeleteGroup(int prodGrpId)
{
    // The check is repeated here, so a group that holds products is refused even if the window
    // never asked CheckDeleteGroup.
    if (const OperationResult allowed = CheckDeleteGroup(prodGrpId); !allowed)
        return allowed;
    return Store([&] { return m_dataSet.DeleteProductGroup(prodGrpId); }, [this] { return m_currentGroupId; });
}

OperationResult ProductCatalogue::Store(const std::function<bool()> &write, const std::function<int()> &currentGroup)
{
    bool written = false;
    // Both must hold: the atomic action must succeed and the write must report that it stored its
    // row.
    const OperationResult stored = RunAtomically(&m_dataSet, [&] { written = write(); });
    if (!stored || !written) {
        const QString reason = text(Texts::Products::NotStored);
        // The operator's text comes first, then the data set's error on its own line when it gave
        // one.
        return OperationResult::failed(stored.Error.isEmpty() ? reason : reason + u'\n' + stored.Error);
    }
    // Stations asking from now on get the list as it is stored.
    m_dataSet.RefreshProductList();
    // currentGroup is asked only after a successful write, so it sees the stored row.
    m_currentGroupId = currentGroup();
    Reload();
    return {};
}
