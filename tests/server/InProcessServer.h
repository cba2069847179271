#pragma once

#include "base/Clock.h"
#include "base/DateTime.h"
#include "data/DataDirectory.h"
#include "data/TDBConnection.h"
#include "data/TkxServerDataSet.h"
#include "platform/SoundPlayer.h"
#include "server/TServer.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Remembers the sounds it was asked to play.
class RecordingSounds final : public SoundPlayer
{
public:
    void play(const QString &file) override { played.append(file); }

    QStringList played;
};

// A station server in this process on a fresh data directory (the default rows: tariff 1 at 1.00
// per hour begun, profile 1, employee 1), listening on loopback on a port the system chooses, with
// a clock that stands still at Monday 2 March 2026, 10:00. The tick timer is as good as off: its
// users tick by hand. Shared by the server tests and the message-dispatch fuzzer.
class InProcessServer
{
public:
    static TDateTime at(int day, int hours, int minutes, int seconds = 0)
    {
        return DateTime::fromDate(QDate(2026, 3, day)) + DateTime::encodeTime(hours, minutes, seconds);
    }

    // Prepares the data directory, opens the database and activates the server; false when any of
    // it fails.
    bool start();

    QTemporaryDir directory;
    ManualClock clock{at(2, 10, 0)};
    RecordingSounds sounds;
    std::unique_ptr<TDBConnection> connection;
    TkxServerDataSet dataSet{clock};
    TServer server{clock, sounds};
};
