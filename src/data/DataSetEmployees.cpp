// TkxDataSet: the employees who log in at the console (table Employees).

#include "data/TkxDataSet.h"

#include "data/Sql.h"
#include "data/TEmployeeItem.h"

void TkxDataSet::LoadEmployee(int employeeId, TEmployeeItem &item)
{
    if (!IsConnected())
        return;
    // Set first, so a missing row leaves -1 as the not-found mark while the other fields keep
    // their old values.
    item.setId(-1);
    Sql::firstRow(db(), "SELECT EmployeeID, UserName, Password, AccessRights FROM Employees WHERE EmployeeID = ?", {employeeId},
                  [&](const SQLite::Statement &row) {
                      item.setId(Sql::integer(row.getColumn(0)));
                      item.setUserName(Sql::text(row.getColumn(1)));
                      item.setPassword(Sql::text(row.getColumn(2)));
                      item.setAccessRights(Sql::text(row.getColumn(3)));
                  });
}

// When not connected, FindEmployeeId gives 0 and LoadEmployee returns at once, so the item stays
// untouched.
void TkxDataSet::LoadEmployeeByName(const QString &userName, TEmployeeItem &item)
{
    // An unknown name finds -1, which no row has: the item's Id becomes -1.
    LoadEmployee(FindEmployeeId(userName), item);
}

int TkxDataSet::FindEmployeeId(const QString &userName)
{
    if (!IsConnected())
        return 0;
    // Not connected gives 0 and an unknown name gives -1; with duplicate names the lowest
    // EmployeeID wins.
    return Sql::firstInteger(db(), "SELECT EmployeeID FROM Employees WHERE UserName = ? ORDER BY EmployeeID LIMIT 1", {userName}, -1);
}

void TkxDataSet::LoadEmployeeNames(QList<EmployeeNameRow> &list)
{
    if (!IsConnected())
        return;
    // Built in a local list and assigned in one step; when not connected, list keeps its old rows.
    QList<EmployeeNameRow> employees;
    Sql::forEachRow(db(), "SELECT EmployeeID, UserName FROM Employees ORDER BY EmployeeID", {}, [&](const SQLite::Statement &row) {
        employees.append({Sql::integer(row.getColumn(0)), Sql::text(row.getColumn(1))});
    });
    list = employees;
}

void TkxDataSet::UpdateEmployeePassword(int employeeId, const QString &password)
{
    Write("UpdateEmployeePassword", [&](SQLite::Database &database) {
        // An unknown employee id matches no row and changes nothing.
        Sql::exec(database, "UPDATE Employees SET Password = ? WHERE EmployeeID = ?", {password, employeeId});
    });
}
