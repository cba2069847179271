#pragma once

#include "platform/SoundPlayer.h"
#include "platform/SoundQueue.h"

#include <QObject>
#include <QSet>
#include <QSoundEffect>
#include <QTimer>

// The console's sound player: wave files through the default audio output, queued so that play()
// never waits and each alert is heard whole after the one before. Without an audio output, or for
// a file that cannot be played, the sound is skipped and the log says so once.
class QtSoundPlayer final : public QObject, public SoundPlayer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QtSoundPlayer)

public:
    // A sound the audio backend never reports ended gives way to the next after this long.
    static constexpr int LongestSoundMs = 30000;

    explicit QtSoundPlayer(QObject *parent = nullptr);

    void play(const QString &file) override;
    const SoundQueue &queue() const { return m_queue; }

private:
    bool start(const QString &file);
    void effectStatusChanged();
    void effectPlayingChanged();
    void giveWay();
    void finish();

    QSoundEffect m_effect;
    SoundQueue m_queue;
    QTimer m_guard;
    // Counts the sounds started, so that the guard knows whether stopping one ended it already.
    quint64 m_started = 0;
    bool m_toldNoOutput = false;
    QSet<QString> m_toldUnplayable;
};
