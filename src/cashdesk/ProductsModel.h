#pragma once

#include "base/Currency.h"
#include "data/DataRecords.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QStringList>

// The products of one group in the products window (the detail of its groups), by name: name,
// sale price, stock, warning level, VAT rate and whether offered for sale. A product whose stock
// is at or below its warning level is marked (LowStockRole) and says so in its tool tip.
class ProductsModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductsModel)

public:
    enum Column { NameColumn, PriceColumn, StockColumn, WarningLevelColumn, VatColumn, ShowColumn, ColumnCount };
    enum Role {
        // bool, on every cell of a row: the product's stock is at or below its warning level.
        LowStockRole = Qt::UserRole + 1,
    };

    explicit ProductsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The products with the VAT percentage of every tax by TaxID (a missing tax is 0 %).
    void setProducts(const QList<ProductRow> &products, const QHash<int, Currency> &percents);
    const QList<ProductRow> &products() const { return m_products; }
    // The product of a row, which must exist.
    const ProductRow &product(int row) const { return m_products.at(row); }
    // The row of the product; -1 when it is not listed.
    int rowOf(int prodId) const;

    // The window's texts in its language: the column titles in column order, and the tool tip of
    // a marked product with %1 for its warning level.
    void setTexts(const QStringList &headers, const QString &lowStockHint);
    // How prices are written (Currency::format) and the locale of numbers.
    void setMoneyFormat(const QString &pattern, const QLocale &locale);

private:
    QList<ProductRow> m_products;
    QHash<int, Currency> m_percents;
    QStringList m_headers;
    QString m_lowStockHint;
    QString m_moneyPattern = QStringLiteral("0.00");
    QLocale m_locale = QLocale::c();
};
