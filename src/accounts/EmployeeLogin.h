#pragma once

#include "accounts/TAccessRights.h"

#include <QString>

class TkxDataSet;

// The employee on duty at the console and the rights they hold. Nobody is on duty before the first
// login (id 0, only ending the program allowed); from then on exactly one employee is, until
// another logs in. A login that fails changes nothing.
class EmployeeLogin final
{
public:
    int employeeId() const { return m_employeeId; }
    bool loggedIn() const { return m_employeeId != 0; }
    const QString &userName() const { return m_userName; }
    const TAccessRights &rights() const { return m_rights; }

    // Puts an employee on duty without asking for a password: the login at an autostart.
    void loginAs(int employeeId, const QString &userName, QStringView accessRights);
    // Puts the employee of row employeeId on duty when password is theirs, with the rights stored
    // in the row now (a change of rights takes effect at the next login). A password kept in a
    // form weaker than today's is stored anew; when that write fails the login stands.
    bool login(TkxDataSet &dataSet, int employeeId, const QString &password);

private:
    int m_employeeId = 0;
    QString m_userName;
    TAccessRights m_rights = TAccessRights::BeforeLogin();
};
