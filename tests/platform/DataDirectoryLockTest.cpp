/*
 * Checks the data-directory lock in two ways. A second lock object on the same directory is
 * refused, with a message naming the holding program and pid, until the first object is destroyed.
 * A symbolic link planted where the lock file goes makes acquisition fail without being followed
 * or written through. Each test starts from a fresh temporary directory, so no lock file exists
 * beforehand.
 */
#include "platform/FileDataDirectoryLock.h"

#include "common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

// Gives the path where the lock keeps its file inside the directory, so a test can put something
// there before locking.
QString lockFileIn(const QTemporaryDir &directory)
{
    return directory.filePath(QString::fromLatin1(FileDataDirectoryLock::FileName));
}

// Locks are held per open file, not per process: a second lock in this process stands for a second
// process, and the refusal names the holder as the system knows it.
TEST(FileDataDirectoryLock, ASecondHolderIsRefusedWithTheFirstsNameUntilTheFirstLetsGo)
{
    QTemporaryDir directory;
    auto first = std::make_unique<FileDataDirectoryLock>(directory.path());
    // An empty string from acquire means the lock was taken; any other value is the refusal text.
    ASSERT_EQ(first->acquire(), QString());

    FileDataDirectoryLock second(directory.path());
    const QString expected = QStringLiteral("the data directory %1 is served by %2 (pid %3) already")
                                 .arg(directory.path(), QString::fromLocal8Bit(program_invocation_short_name))
                                 .arg(::getpid());
    EXPECT_EQ(second.acquire(), expected);
    EXPECT_TRUE(second.heldElsewhere());
    // Asking again after a refusal gives the same text, so the failed attempt left nothing behind
    // that changes the answer.
    EXPECT_EQ(second.acquire(), expected) << "a refusal takes nothing";

    // Destroying the first holder releases its lock; only then can the second acquire.
    first.reset();
    EXPECT_EQ(second.acquire(), QString());
    EXPECT_FALSE(second.heldElsewhere());
    // A fresh object gets the same text while the second holds the lock, because the pid and
    // program name are again this process's.
    EXPECT_EQ(FileDataDirectoryLock(directory.path()).acquire(), expected);
}

TEST(FileDataDirectoryLock, ALinkInPlaceOfTheLockFileIsNotFollowed)
{
    QTemporaryDir directory;
    const QString elsewhere = directory.filePath(QStringLiteral("elsewhere"));
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    ASSERT_EQ(target.write("keep me"), 7);
    target.close();
    ASSERT_TRUE(QFile::link(elsewhere, lockFileIn(directory)));

    FileDataDirectoryLock lock(directory.path());
    const QString refusal = lock.acquire();
    EXPECT_FALSE(lock.heldElsewhere()) << "a failure is no other holder";
    // The message starts with the lock file's path and then carries the system's error text after
    // the colon, which is not compared.
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("cannot open the lock file %1: ").arg(lockFileIn(directory)))) << qPrintable(refusal);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    // The target still holds its seven bytes, so acquiring neither truncated it nor wrote through
    // the link.
    EXPECT_EQ(target.readAll(), QByteArray("keep me"));
}

} // namespace
