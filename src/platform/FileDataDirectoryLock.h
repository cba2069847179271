#pragma once

#include "platform/DataDirectoryLock.h"

// The lock as a file in the data directory, locked with flock(): the kernel releases it when its
// holder ends, by a crash or SIGKILL too, so no stale lock outlives its process. The holder writes
// its process id and program name into the file, so that a refused process can name it.
class FileDataDirectoryLock final : public DataDirectoryLock
{
public:
    static constexpr const char *FileName = "quillon.lock";

    // The directory must exist.
    explicit FileDataDirectoryLock(const QString &directory);
    ~FileDataDirectoryLock() override;
    FileDataDirectoryLock(const FileDataDirectoryLock &) = delete;
    FileDataDirectoryLock &operator=(const FileDataDirectoryLock &) = delete;

    QString acquire() override;
    bool heldElsewhere() const override { return m_heldElsewhere; }

private:
    QString m_directory;
    int m_descriptor = -1;
    bool m_heldElsewhere = false;
};
