#pragma once

#include "base/Enums.h"
#include "billing/sessions/Booking.h"
#include "data/DataRecords.h"
#include "server/TServer.h"

#include <QString>

// The lines of the operator's log that tell of money, refusals and sessions, apart from the log
// that writes them so that their wording is checked on its own. Each line follows its station's
// Station() text. Names that come from stations are kept to one line.
namespace ServerLogLines {

// station 3 "PC-01"
QString Station(int id, const QString &name);
// top-up of 2.50 paid in cash at the station, for the account "ann"
QString Booked(const Booking &booked, const TServerSettingRec &settings);
// request for "ann" refused with code 2: The password is wrong.
// The meaning is the language's text for the code, else the plain English one of every code.
QString Refused(TLoginResult code, const QString &languageText, const QString &triedName);
// user session for "ann" started (or restored, when it was rebuilt from its stored row)
QString SessionStarted(TSessionType kind, const QString &accountName, bool restored);
// user session for "ann" ended after 1:00:05, cost 1.00
QString SessionEnded(const SessionSummary &summary, const TServerSettingRec &settings);
// h:mm:ss, the hours in full.
QString Duration(qint64 seconds);

} // namespace ServerLogLines
