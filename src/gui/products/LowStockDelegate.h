#pragma once

#include <QStyledItemDelegate>

// Draws the rows of products low on stock (ProductsModel::LowStockRole) on a warning colour.
class LowStockDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LowStockDelegate)

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
