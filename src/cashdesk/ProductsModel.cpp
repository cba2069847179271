/*
 * Shows one group's products as a six-column table, from a copy set by setProducts together with
 * the VAT percentages by tax key. Texts and money format are set apart from the rows by setTexts
 * and setMoneyFormat, which signal only the roles they affect instead of resetting. Low stock is
 * worked out on each data call from the row's stock and warning level.
 */
#include "cashdesk/ProductsModel.h"

#include "cashdesk/ProductRules.h"

ProductsModel::ProductsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int ProductsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_products.size());
}

int ProductsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProductsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProductRow &product = m_products.at(index.row());
    // Worked out before the role switch because both the tool tip and LowStockRole use it, on
    // every column.
    const bool lowStock = ProductRules::lowOnStock(product.Quantity, product.WarningQuantity);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return product.ProdName;
        case PriceColumn:
            return product.Price.format(m_moneyPattern, m_locale);
        case StockColumn:
            return m_locale.toString(product.Quantity);
        case WarningLevelColumn:
            return m_locale.toString(product.WarningQuantity);
        case VatColumn:
            // A TaxID missing from the map gives a default Currency, shown as a 0 percentage.
            return ProductRules::percentText(m_percents.value(product.TaxID), m_locale);
        }
        return {};
    case Qt::CheckStateRole:
        if (index.column() == ShowColumn)
            return product.Show ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        // Names get no alignment, so the view's default applies.
        if (index.column() == NameColumn)
            return {};
        return QVariant::fromValue(index.column() == ShowColumn ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // Example: warning level 5 with the hint "only %1 left" gives "only 5 left"; products
        // above their level have no tool tip.
        return lowStock ? m_lowStockHint.arg(product.WarningQuantity) : QVariant();
    case LowStockRole:
        return lowStock;
    default:
        return {};
    }
}

QVariant ProductsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections beyond the titles given to setTexts fall back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ProductsModel::setProducts(const QList<ProductRow> &products, const QHash<int, Currency> &percents)
{
    beginResetModel();
    m_products = products;
    m_percents = percents;
    endResetModel();
}

int ProductsModel::rowOf(int prodId) const
{
    for (qsizetype row = 0; row < m_products.size(); ++row) {
        if (m_products.at(row).ProdID == prodId)
            return int(row);
    }
    return -1;
}

void ProductsModel::setTexts(const QStringList &headers, const QString &lowStockHint)
{
    m_headers = headers;
    m_lowStockHint = lowStockHint;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // With no rows there is no valid range to report, so nothing is emitted. Only tool tips carry
    // the hint text.
    if (!m_products.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::ToolTipRole});
}

void ProductsModel::setMoneyFormat(const QString &pattern, const QLocale &locale)
{
    m_moneyPattern = pattern;
    m_locale = locale;
    // Only prices and numbers change with the format, so only display text is reported.
    if (!m_products.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole});
}
