/*
 * Checks write permission first, then an actual file creation and removal, and returns the warning
 * of the first check that fails, or an empty string.
 */
#include "console/AdministratorCheck.h"

#include "platform/DataDirectoryAccess.h"

QString AdministratorCheck::refusal(const DataDirectoryAccess &access, const QString &directory)
{
    if (!access.isWritable(directory))
        return QString::fromLatin1(NotAdministratorText);
    if (!access.canCreateAndRemoveFile(directory))
        return QString::fromLatin1(NoAdministratorRightsText);
    return {};
}
