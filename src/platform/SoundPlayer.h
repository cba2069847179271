#pragma once

#include <QString>

// Plays the console's alert sounds (a new order, a message for the operator, a session waiting for
// payment). play() returns at once, whatever the sound: the tick and the windows share the thread.
// The sounds play whole, one after the other, in the order they were asked for.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Plays a wave file after those asked for before it; a file that cannot be played is skipped
    // without a word to the operator.
    virtual void play(const QString &file) = 0;
};
