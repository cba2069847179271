/*
 * Plays queued alert sounds one at a time through one QSoundEffect. SoundQueue calls start for
 * each file, which loads or reuses the effect, and effectStatusChanged plays the file once it is
 * ready. The effect's end, a load error or the guard timer calls finish, which moves the queue on.
 * m_started lets the guard tell whether stopping the effect already started the next sound.
 */
#include "platform/QtSoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(QObject *parent)
    : QObject(parent)
    , m_queue([this](const QString &file) { return start(file); })
{
    m_guard.setSingleShot(true);
    m_guard.setInterval(LongestSoundMs);
    connect(&m_guard, &QTimer::timeout, this, &QtSoundPlayer::giveWay);
    connect(&m_effect, &QSoundEffect::statusChanged, this, &QtSoundPlayer::effectStatusChanged);
    connect(&m_effect, &QSoundEffect::playingChanged, this, &QtSoundPlayer::effectPlayingChanged);
}

void QtSoundPlayer::play(const QString &file)
{
    m_queue.enqueue(file);
}

bool QtSoundPlayer::start(const QString &file)
{
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    // Returning false makes the queue drop this file and try the next, so without an output the
    // whole queue drains with one log line; the flag is cleared once an output returns, so a later
    // loss is logged again.
    if (output.isNull()) {
        if (!m_toldNoOutput)
            qInfo("no audio output: the alert sounds are not played");
        m_toldNoOutput = true;
        return false;
    }
    m_toldNoOutput = false;
    if (m_effect.audioDevice() != output)
        m_effect.setAudioDevice(output);
    ++m_started;
    m_guard.start();
    const QUrl source = QUrl::fromLocalFile(file);
    // The same file is already loaded or still loading, so no status change is coming and the
    // handler is called directly; while loading it does nothing, and the later signal plays the
    // file.
    if (m_effect.source() == source && m_effect.status() != QSoundEffect::Error) {
        effectStatusChanged(); // loaded before
    } else {
        // Loads (again, when the file failed before: it may have been replaced); effectStatusChanged
        // plays it once it is ready.
        m_effect.setSource(QUrl());
        m_effect.setSource(source);
    }
    return true;
}

void QtSoundPlayer::effectStatusChanged()
{
    if (m_queue.playing().isEmpty())
        return;
    switch (m_effect.status()) {
    case QSoundEffect::Ready:
        if (!m_effect.isPlaying())
            m_effect.play();
        break;
    case QSoundEffect::Error:
        if (!m_toldUnplayable.contains(m_queue.playing()))
            qInfo("the sound %s cannot be played", qUtf8Printable(m_queue.playing()));
        m_toldUnplayable.insert(m_queue.playing());
        finish();
        break;
    default:
        break;
    }
}

void QtSoundPlayer::effectPlayingChanged()
{
    if (!m_effect.isPlaying())
        finish();
}

void QtSoundPlayer::giveWay()
{
    // stop() may end the sound at once through effectPlayingChanged, which starts the next sound
    // and raises m_started; finishing only when the count is unchanged keeps that next sound from
    // being cut off.
    const quint64 stuck = m_started;
    m_effect.stop();
    if (m_started == stuck)
        finish();
}

void QtSoundPlayer::finish()
{
    if (m_queue.playing().isEmpty())
        return;
    m_guard.stop();
    m_queue.finished();
}
