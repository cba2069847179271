/*
 * Tests a queue that plays one sound file at a time through a start callback, and the Qt player
 * built on that queue. The fixture's callback records every file it is asked to start and reports
 * failure for files listed as unplayable. This lets each test see which files reached playback and
 * in what order.
 */
#include "platform/QtSoundPlayer.h"
#include "platform/SoundQueue.h"

#include "common/QtPrinters.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SoundQueueTest : public ::testing::Test
{
protected:
    // Creates an empty file of that name and returns its path; the file only has to exist, since
    // the callback never reads it.
    QString sound(const char *name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir dir;
    QStringList started;
    QSet<QString> unplayable;
    // Declared after dir, started and unplayable, so those exist before the queue whose callback
    // uses them.
    SoundQueue queue{[this](const QString &file) {
        started.append(file);
        return !unplayable.contains(file);
    }};
};

TEST_F(SoundQueueTest, PlaysOneSoundAtATimeInTheOrderAskedFor)
{
    const QString order = sound("order.wav");
    const QString message = sound("message.wav");
    queue.enqueue(order);
    queue.enqueue(message);
    queue.enqueue(order);
    // Only the first enqueue starts a sound; the other two wait, the repeated order included, so
    // duplicates are not merged.
    EXPECT_EQ(started, QStringList{order});
    EXPECT_EQ(queue.waiting(), 2);

    queue.finished();
    EXPECT_EQ(queue.playing(), message);
    queue.finished();
    // This call ends the repeated order with nothing left waiting, so the queue goes idle.
    queue.finished();
    EXPECT_EQ(started, (QStringList{order, message, order}));
    EXPECT_TRUE(queue.playing().isEmpty());

    queue.enqueue(message); // idle again: starts at once
    EXPECT_EQ(queue.playing(), message);
}

TEST_F(SoundQueueTest, PassesOverMissingAndUnplayableFiles)
{
    const QString broken = sound("broken.wav");
    const QString message = sound("message.wav");
    unplayable.insert(broken);
    // A path with no file behind it is dropped before the callback, as started later shows.
    queue.enqueue(dir.filePath(QStringLiteral("missing.wav")));
    EXPECT_TRUE(queue.playing().isEmpty());

    queue.enqueue(broken);
    EXPECT_TRUE(queue.playing().isEmpty());
    queue.enqueue(message);
    queue.enqueue(QString());
    queue.enqueue(broken);
    EXPECT_EQ(queue.playing(), message);
    queue.finished();
    // broken shows twice: each time it is tried, fails, and the queue moves on to the next waiting
    // entry or goes idle instead of stalling.
    EXPECT_EQ(started, (QStringList{broken, message, broken}));
    EXPECT_TRUE(queue.playing().isEmpty());
    EXPECT_EQ(queue.waiting(), 0);
}

TEST(QtSoundPlayer, AskingForAMissingFileReturnsAtOnceAndLeavesNothingWaiting)
{
    QtSoundPlayer player;
    // The file does not exist, so play returns with nothing playing or queued.
    player.play(QStringLiteral("/no/such/sound.wav"));
    EXPECT_TRUE(player.queue().playing().isEmpty());
    EXPECT_EQ(player.queue().waiting(), 0);
}

} // namespace
