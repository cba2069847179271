#pragma once

#include "platform/DataDirectoryAccess.h"

// The data directory's access as the file system grants it to this process.
class FileSystemDataDirectoryAccess final : public DataDirectoryAccess
{
public:
    bool isWritable(const QString &directory) const override;
    bool canCreateAndRemoveFile(const QString &directory) const override;

    // directory itself when it is a folder, else the nearest folder above it (a file in the
    // directory's place is no question of rights: the start names it).
    static QString nearestExisting(const QString &directory);
};
