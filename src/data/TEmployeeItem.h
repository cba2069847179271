#pragma once

#include "base/DateTime.h"
#include "data/ItemProperty.h"

#include <QString>

// One row of Employees in memory. Loads fill only Id, UserName, Password and AccessRights; Id is -1
// after a load that found no row.
class TEmployeeItem final : public TNotifyingItem<TEmployeeItem>
{
    NOTIFYING_PROPERTY(int, Id)
    NOTIFYING_PROPERTY(QString, UserName)
    // The password as PasswordHash keeps it (or a digest from before it), never the password itself.
    NOTIFYING_PROPERTY(QString, Password)
    NOTIFYING_PROPERTY(QString, FirstName)
    NOTIFYING_PROPERTY(QString, LastName)
    NOTIFYING_PROPERTY(TDateTime, Birthday)
    NOTIFYING_PROPERTY(QString, Adress)
    NOTIFYING_PROPERTY(QString, Zip)
    NOTIFYING_PROPERTY(QString, City)
    NOTIFYING_PROPERTY(QString, Phone)
    NOTIFYING_PROPERTY(QString, Mail)
    // One "1" or "0" per right.
    NOTIFYING_PROPERTY(QString, AccessRights)

public:
    // Copies every property but OnChange, through the setters.
    void Assign(const TEmployeeItem &source);
};
