#include "platform/SoundQueue.h"

#include <QFileInfo>

SoundQueue::SoundQueue(std::function<bool(const QString &file)> start)
    : m_start(std::move(start))
{
}

void SoundQueue::enqueue(const QString &file)
{
    m_waiting.enqueue(file);
    if (m_playing.isEmpty())
        startNext();
}

void SoundQueue::finished()
{
    m_playing.clear();
    startNext();
}

void SoundQueue::startNext()
{
    while (!m_waiting.isEmpty()) {
        const QString file = m_waiting.dequeue();
        if (!QFileInfo(file).isFile())
            continue;
        // Set before start, so that a player that reports the end from inside start finds it.
        m_playing = file;
        if (m_start(file))
            return;
        m_playing.clear();
    }
}
