#pragma once

#include "platform/SoundPlayer.h"

// The sound player of a server without speakers or operator: every sound is skipped.
class NullSoundPlayer final : public SoundPlayer
{
public:
    void play(const QString &) override {}
};
