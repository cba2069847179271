/*
 * Copies an employee item's twelve values into this one through its setters, so the copy matches
 * the source in each of them.
 */
#include "data/TEmployeeItem.h"

void TEmployeeItem::Assign(const TEmployeeItem &source)
{
    setId(source.Id());
    setUserName(source.UserName());
    setPassword(source.Password());
    setFirstName(source.FirstName());
    setLastName(source.LastName());
    setBirthday(source.Birthday());
    setAdress(source.Adress());
    setZip(source.Zip());
    setCity(source.City());
    setPhone(source.Phone());
    setMail(source.Mail());
    setAccessRights(source.AccessRights());
}
