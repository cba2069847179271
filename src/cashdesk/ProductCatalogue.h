#pragma once

#include "base/OperationResult.h"
#include "cashdesk/ProductGroupsModel.h"
#include "cashdesk/ProductRules.h"
#include "cashdesk/ProductsModel.h"

#include <QList>
#include <QLocale>
#include <QObject>

#include <functional>

class Languages;
class TkxDataSet;

// The products window without its window: the product groups (master) and the products of the
// current group (detail), and the operator's changes to both under the window's rules. What is
// refused or cannot be stored comes back with the text for the operator. Every stored change
// refills the data set's product list, the one stations are sent.
class ProductCatalogue final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductCatalogue)

public:
    ProductCatalogue(TkxDataSet &dataSet, const Languages &languages, QObject *parent = nullptr);

    ProductGroupsModel &Groups() { return m_groups; }
    const ProductGroupsModel &Groups() const { return m_groups; }
    ProductsModel &Products() { return m_products; }
    const ProductsModel &Products() const { return m_products; }

    // Reads the taxes, the groups and the products of the current group again. The current group
    // stays current while it is listed; else the first is.
    void Reload();
    // 0 while there is no group.
    int CurrentGroupId() const { return m_currentGroupId; }
    // Lists the products of the group; one that is not listed lists none.
    void setCurrentGroup(int prodGrpId);

    // The VAT rates a product may be given: every tax, and the product's own at 0 % when its row
    // is gone (as everywhere a missing tax counts).
    QList<TaxRow> TaxChoices(int taxId) const;
    // A new product of the current group.
    ProductRow NewProduct() const;

    // Stores the entry (a new product for ProdID 0) and makes its group current; prodId receives
    // the product's key. The stock typed is stored as a change of the stock shown, so that what
    // was sold while the dialog was open stays taken.
    OperationResult SaveProduct(const ProductEntry &entry, const QLocale &locale, int *prodId = nullptr);
    QString DeleteProductQuestion(const ProductRow &product) const;
    OperationResult DeleteProduct(int prodId);
    // Stores the group under its trimmed name (a new one for ProdGrpID 0) and makes it current.
    OperationResult SaveGroup(const ProductGroupRow &group);
    // Why the group may not be deleted (it holds products); nothing when it may.
    OperationResult CheckDeleteGroup(int prodGrpId);
    QString DeleteGroupQuestion(const ProductGroupRow &group) const;
    OperationResult DeleteGroup(int prodGrpId);

private:
    QString text(TextId id) const;
    OperationResult Refused(TextId reason) const { return OperationResult::failed(text(reason)); }
    // Runs the write as one transaction; once it stored its row, refills the product list and
    // reads the lists again with the group current.
    OperationResult Store(const std::function<bool()> &write, const std::function<int()> &currentGroup);

    TkxDataSet &m_dataSet;
    const Languages &m_languages;
    ProductGroupsModel m_groups;
    ProductsModel m_products;
    QList<TaxRow> m_taxes;
    int m_currentGroupId = 0;
};
