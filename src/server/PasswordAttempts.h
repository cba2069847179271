#pragma once

#include "tariff/Moment.h"

#include <chrono>

// The slow password hashes a station makes the server compute that start no session: its password
// checks that fail, or that succeed without a login (account information, an account that cannot
// pay), and the accounts it creates. Each takes the event loop's thread for milliseconds while
// every station waits for its tick, and the station could ask again at once; so after Limit of
// them, each within Pause of the one before, further ones are refused without hashing until Pause
// has passed since the last. A customer mistypes a password a few times at most; a station
// guessing gets five tries a minute. A login that starts a session is not counted: the next one
// is refused (a session runs) before any hashing until the station logs out.
class PasswordAttempts final
{
public:
    static constexpr int Limit = 5;
    static constexpr std::chrono::milliseconds Pause = std::chrono::minutes(1);

    // Whether the station may have a password hashed now.
    bool allows(Moment now) const;
    // One more of them was made now. True when it used up the last one allowed: the station is
    // refused from now on, for Pause.
    bool count(Moment now);

private:
    // Whether the last one is long enough ago (or the clock was set back before it) to start afresh.
    bool pauseOver(Moment now) const;

    int m_count = 0;
    Moment m_last;
};
