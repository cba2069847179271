#pragma once

#include <QString>

// What this user may do in the data directory, asked before the console starts on it. Both
// questions are asked of the directory, or of the nearest folder above it that exists when it does
// not exist yet: the folder it would be made in.
class DataDirectoryAccess
{
public:
    virtual ~DataDirectoryAccess() = default;

    // The system grants this user writing there (its permissions, as access() sees them).
    virtual bool isWritable(const QString &directory) const = 0;
    // A file can actually be made there and removed again: a permission the system grants can still
    // fail in practice (a full disk, a file system mounted read-only after the check).
    virtual bool canCreateAndRemoveFile(const QString &directory) const = 0;
};
