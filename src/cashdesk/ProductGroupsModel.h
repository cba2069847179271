#pragma once

#include "data/DataRecords.h"

#include <QAbstractListModel>
#include <QList>

// The product groups of the products window (the master of its products), by name.
class ProductGroupsModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductGroupsModel)

public:
    explicit ProductGroupsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setGroups(const QList<ProductGroupRow> &groups);
    const QList<ProductGroupRow> &groups() const { return m_groups; }
    // The group of a row, which must exist.
    const ProductGroupRow &group(int row) const { return m_groups.at(row); }
    // The row of the group; -1 when it is not listed.
    int rowOf(int prodGrpId) const;

private:
    QList<ProductGroupRow> m_groups;
};
