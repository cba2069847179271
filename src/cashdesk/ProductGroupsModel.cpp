/*
 * Holds a copy of the product groups as a list showing their names. setGroups replaces the whole
 * list with a model reset, and rowOf finds a group by key with a linear search.
 */
#include "cashdesk/ProductGroupsModel.h"

ProductGroupsModel::ProductGroupsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ProductGroupsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant ProductGroupsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return m_groups.at(index.row()).ProdGrpName;
    return {};
}

void ProductGroupsModel::setGroups(const QList<ProductGroupRow> &groups)
{
    beginResetModel();
    m_groups = groups;
    endResetModel();
}

int ProductGroupsModel::rowOf(int prodGrpId) const
{
    // The first match wins; -1 is what ProductCatalogue tests to tell that a group is gone.
    for (qsizetype row = 0; row < m_groups.size(); ++row) {
        if (m_groups.at(row).ProdGrpID == prodGrpId)
            return int(row);
    }
    return -1;
}
