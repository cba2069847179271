#pragma once

#include <QString>

// The right to serve one data directory. One process at a time holds it, so that two servers (or a
// server and a console) never book into the same database, each overwriting what the other wrote.
class DataDirectoryLock
{
public:
    virtual ~DataDirectoryLock() = default;

    // Takes the directory for this process, until the lock is destroyed or the process ends however
    // it ends. Empty on success, else why not: which program and process serve the directory
    // already, or what failed.
    virtual QString acquire() = 0;
    // The last acquire() was refused because another process holds the directory (not because of a
    // failure): a program may then end quietly, the directory being served already.
    virtual bool heldElsewhere() const = 0;
};
