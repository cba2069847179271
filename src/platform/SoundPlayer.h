#pragma once

#include <QString>

// Plays the console's alert sounds (a new order, a message for the operator, a session waiting for
// payment). play() returns when the sound has finished: the operator hears each alert whole, one
// after the other.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Plays a wave file; a file that cannot be played is skipped without a word.
    virtual void play(const QString &file) = 0;
};
