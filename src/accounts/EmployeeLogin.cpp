/*
 * Checks an employee's password against the stored hash and records who is logged in. A hash in an
 * outdated form is replaced after a successful check, and loginAs records an employee without any
 * password check.
 */
#include "accounts/EmployeeLogin.h"

#include "base/PasswordHash.h"
#include "data/TEmployeeItem.h"
#include "data/TkxDataSet.h"

#include <QtGlobal>

#include <stdexcept>

// The rights come from their text form. No password is checked here, so any caller of this method
// takes the identity as given.
void EmployeeLogin::loginAs(int employeeId, const QString &userName, QStringView accessRights)
{
    m_employeeId = employeeId;
    m_userName = userName;
    m_rights = TAccessRights::FromText(accessRights);
}

bool EmployeeLogin::login(TkxDataSet &dataSet, int employeeId, const QString &password)
{
    TEmployeeItem employee;
    dataSet.LoadEmployee(employeeId, employee);
    // An id of zero or below after loading counts as no such employee.
    if (employee.Id() <= 0)
        return false;
    const PasswordHash::Verdict verdict = PasswordHash::verify(password, employee.Password());
    if (!verdict.Matches)
        return false;
    // A failed rehash is only logged: the login still succeeds and the old hash keeps verifying.
    // Only std::runtime_error is caught here.
    if (verdict.NeedsRehash) {
        try {
            dataSet.UpdateEmployeePassword(employee.Id(), PasswordHash::hash(password));
        } catch (const std::runtime_error &error) {
            qWarning("the password of employee %d stays in its old form: %s", employee.Id(), error.what());
        }
    }
    loginAs(employee.Id(), employee.UserName(), employee.AccessRights());
    return true;
}
