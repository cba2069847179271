#pragma once

#include "base/Enums.h"

#include <QString>

// What a result code (the byte of smResult) means, in plain English, for the operator's log and
// the station simulator's output: "wrong password". A byte that is no result code says so.
QString LoginResultMeaning(quint8 code);

inline QString LoginResultMeaning(TLoginResult code)
{
    return LoginResultMeaning(quint8(code));
}
