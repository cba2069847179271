// TkxDataSet: the employees who log in at the console (table Employees).

#include "data/TkxDataSet.h"

#include "data/Sql.h"
#include "data/TEmployeeItem.h"

void TkxDataSet::LoadEmployee(int EmployeeID, TEmployeeItem &Item)
{
    if (!IsConnected())
        return;
    Item.setID(-1);
    Sql::firstRow(db(), "SELECT EmployeeID, UserName, Password, AccessRights FROM Employees WHERE EmployeeID = ?", {EmployeeID},
                  [&](const SQLite::Statement &row) {
                      Item.setID(Sql::integer(row.getColumn(0)));
                      Item.setUserName(Sql::text(row.getColumn(1)));
                      Item.setPassword(Sql::text(row.getColumn(2)));
                      Item.setAccessRights(Sql::text(row.getColumn(3)));
                  });
}

void TkxDataSet::LoadEmployeeByName(const QString &UserName, TEmployeeItem &Item)
{
    // An unknown name finds -1, which no row has: Item.ID becomes -1.
    LoadEmployee(FindEmployeeId(UserName), Item);
}

int TkxDataSet::FindEmployeeId(const QString &UserName)
{
    if (!IsConnected())
        return 0;
    return Sql::firstInteger(db(), "SELECT EmployeeID FROM Employees WHERE UserName = ? ORDER BY EmployeeID LIMIT 1", {UserName}, -1);
}

void TkxDataSet::UpdateEmployeePassword(int EmployeeID, const QString &Password)
{
    Write("UpdateEmployeePassword", [&](SQLite::Database &database) {
        Sql::exec(database, "UPDATE Employees SET Password = ? WHERE EmployeeID = ?", {Password, EmployeeID});
    });
}
