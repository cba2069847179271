#pragma once

#include "data/DataRecords.h"

#include <QAbstractListModel>
#include <QList>

class TkxDataSet;

// The names the employee login offers to pick from: every employee in table order, the user name
// shown and the EmployeeID under Qt::UserRole. Names need not be unique; the row tells them apart.
class EmployeeNameList final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmployeeNameList)

public:
    explicit EmployeeNameList(QObject *parent = nullptr);

    // Reads the employees again; a failed read leaves the list empty, so that nobody can log in
    // against rows that were not read.
    void reload(TkxDataSet &dataSet);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // EmployeeID of a row; 0 for a row outside the list.
    int employeeId(int row) const;
    // The row to offer first: the employee's when listed, else the first row; -1 for no rows.
    int preselectedRow(int employeeId) const;

private:
    QList<EmployeeNameRow> m_rows;
};
