/*
 * Tests the data directory's rights for this process, on the directory itself or, when it is not
 * made yet, on the nearest folder above it that exists.
 */
#include "platform/FileSystemDataDirectoryAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

QString FileSystemDataDirectoryAccess::nearestExisting(const QString &directory)
{
    // Made absolute first, so that climbing from a relative path passes through real parents up to
    // the root instead of stopping at the current folder.
    QString folder = QDir(directory).absolutePath();
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).path();
    return folder;
}

bool FileSystemDataDirectoryAccess::isWritable(const QString &directory) const
{
    // A folder needs searching as well as writing for a file to be made in it.
    return ::access(QFile::encodeName(nearestExisting(directory)).constData(), W_OK | X_OK) == 0;
}

bool FileSystemDataDirectoryAccess::canCreateAndRemoveFile(const QString &directory) const
{
    QTemporaryFile probe(QDir(nearestExisting(directory)).filePath(QStringLiteral(".quillon-write-test-XXXXXX")));
    // Removed by hand below, so that the result also tells whether deleting a file there works.
    probe.setAutoRemove(false);
    if (!probe.open())
        return false;
    probe.close();
    return probe.remove();
}
