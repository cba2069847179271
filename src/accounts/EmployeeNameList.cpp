/*
 * Backs the employee picker with a flat Qt list model. reload() reads every employee row from the
 * data set and swaps the rows in under one model reset. data() serves a row's user name for
 * display and editing, and its EmployeeID under Qt::UserRole. employeeId() and preselectedRow()
 * translate between view rows and ids.
 */
#include "accounts/EmployeeNameList.h"

#include "data/TkxDataSet.h"

#include <algorithm>
#include <exception>

EmployeeNameList::EmployeeNameList(QObject *parent)
    : QAbstractListModel(parent)
{
}

void EmployeeNameList::reload(TkxDataSet &dataSet)
{
    // The read goes into a local list, so views are reset only once, after the read has finished
    // or failed; clearing it drops any rows a failed read left half filled.
    QList<EmployeeNameRow> rows;
    try {
        dataSet.LoadEmployeeNames(rows);
    } catch (const std::exception &error) {
        qWarning("the employees could not be read: %s", error.what());
        rows.clear();
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int EmployeeNameList::rowCount(const QModelIndex &parent) const
{
    // Only top-level rows exist, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EmployeeNameList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EmployeeNameRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.UserName;
    case Qt::UserRole:
        return row.EmployeeID;
    default:
        return {};
    }
}

int EmployeeNameList::employeeId(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).EmployeeID : 0;
}

int EmployeeNameList::preselectedRow(int employeeId) const
{
    // Linear search in list order; when several rows carry the id, the first one is offered.
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [employeeId](const EmployeeNameRow &row) { return row.EmployeeID == employeeId; });
    if (found != m_rows.end())
        return int(found - m_rows.begin());
    return m_rows.isEmpty() ? -1 : 0;
}
