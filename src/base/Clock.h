#pragma once

#include "base/DateTime.h"

#include <limits>
#include <mutex>

// Where every "now" of the system comes from, so that tests can run time forward at will.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual TDateTime now() const = 0;
};

// The computer's local time. Safe to share between threads.
class SystemClock final : public Clock
{
public:
    TDateTime now() const override;

private:
    // Finding the local time's offset from UTC is the costly part of the time, and every running
    // session asks for the time every second: the offset is looked up once per second of UTC
    // (offsets change on whole seconds).
    mutable std::mutex m_offsetMutex;
    mutable qint64 m_offsetSecond = std::numeric_limits<qint64>::min();
    mutable qint64 m_offsetMSecs = 0;
};

// A clock that stands still until it is told otherwise. It counts whole milliseconds, so that
// advancing it a million times by one second lands exactly where one big step would.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(TDateTime start = 0);

    TDateTime now() const override;
    void set(TDateTime value);
    void advanceMilliseconds(qint64 msecs) { m_msecs += msecs; }
    void advanceSeconds(qint64 seconds) { m_msecs += seconds * 1000; }
    void advanceMinutes(qint64 minutes) { m_msecs += minutes * 60000; }

private:
    qint64 m_msecs = 0; // since 1899-12-30 00:00
};
