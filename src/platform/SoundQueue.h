#pragma once

#include <QQueue>
#include <QString>

#include <functional>

// The order of the alert sounds: one at a time, each whole, in the order asked for. The player
// behind it starts a sound (start) and tells the queue when it has ended (finished); a file that
// does not exist, or that start cannot play, is passed over for the next.
class SoundQueue final
{
    Q_DISABLE_COPY_MOVE(SoundQueue)

public:
    // start begins playing an existing file and returns false when it cannot.
    explicit SoundQueue(std::function<bool(const QString &file)> start);

    // Starts the file at once when nothing plays, else after the sounds waiting before it.
    void enqueue(const QString &file);
    // The sound playing has ended (or failed while playing): the next one starts.
    void finished();

    // The sound playing now; empty when none plays.
    const QString &playing() const { return m_playing; }
    qsizetype waiting() const { return m_waiting.size(); }

private:
    void startNext();

    std::function<bool(const QString &)> m_start;
    QQueue<QString> m_waiting;
    QString m_playing;
};
