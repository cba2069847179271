#pragma once

#include "link/MessageRecords.h"

#include <QString>

// What a station says about itself in its hello. A ticket station appends "§(pwd)" and its access
// password to its name.
struct StationHello
{
    QString Name;
    QString Password;
    quint8 Kind = 0; // 0 station, 1 ticket station; other values match any station
    QString Guid;
};

// Splits the hello's name into the reported name and the password: NUL characters become blanks,
// the marker "§(pwd)" (in any letter case) starts a new line, and the first two lines are the name
// and the password.
StationHello ParseHello(const THelloRec &record);
