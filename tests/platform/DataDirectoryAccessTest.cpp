// The data directory's access as the file system grants it, asked of the folder the directory is
// or would be made in.

#include "platform/FileSystemDataDirectoryAccess.h"

#include "common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// nearestExisting walks up from a path to the closest folder that exists. A path naming a regular
// file resolves to the folder holding it.
TEST(FileSystemDataDirectoryAccess, AMissingDirectoryIsAskedOfTheNearestFolderAboveIt)
{
    QTemporaryDir root;
    QFile file(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));

    EXPECT_EQ(FileSystemDataDirectoryAccess::nearestExisting(root.path()), root.path());
    EXPECT_EQ(FileSystemDataDirectoryAccess::nearestExisting(root.filePath(QStringLiteral("a/b/quillon"))), root.path());
    EXPECT_EQ(FileSystemDataDirectoryAccess::nearestExisting(root.filePath(QStringLiteral("file"))), root.path());
}

TEST(FileSystemDataDirectoryAccess, AFolderThisUserMayNotWriteIsRefusedAndAWritableOneKeepsNoTrace)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write everywhere";
    QTemporaryDir root;
    const QString readOnly = root.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // With read and execute bits only for the owner, the folder can be listed and entered, but
    // nothing can be created in it.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const FileSystemDataDirectoryAccess access;

    EXPECT_FALSE(access.isWritable(readOnly));
    EXPECT_FALSE(access.isWritable(readOnly + QStringLiteral("/new/quillon")));
    EXPECT_FALSE(access.canCreateAndRemoveFile(readOnly));
    EXPECT_TRUE(access.isWritable(root.filePath(QStringLiteral("new/quillon"))));
    EXPECT_TRUE(access.canCreateAndRemoveFile(root.filePath(QStringLiteral("new/quillon"))));
    // Neither probe leaves anything behind: new/quillon was not created, and no test file remains.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("read-only")});

    // Write permission is given back so that QTemporaryDir can remove the folder.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
