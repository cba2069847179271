/*
 * Gives every cell of a row flagged by LowStockRole a light red background and dark red text, and
 * makes the stock cell bold. Other rows keep the default look.
 */
#include "gui/products/LowStockDelegate.h"

#include "cashdesk/ProductsModel.h"

void LowStockDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(ProductsModel::LowStockRole).toBool())
        return;
    option->backgroundBrush = QColor(255, 226, 222);
    option->palette.setColor(QPalette::Text, QColor(150, 20, 10));
    if (index.column() == ProductsModel::StockColumn)
        option->font.setBold(true);
}
