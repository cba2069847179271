/*
 * Tests ManualClock and SystemClock, whose now() is a number whose whole part counts days and
 * whose fraction, built with DateTime::encodeTime, is the time of day. ManualClock must keep what
 * it is set to and step by seconds, minutes or milliseconds without drift, also backwards across
 * midnight. SystemClock must agree with Qt's local time under several TZ settings.
 */
#include "base/Clock.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using DateTime::encodeTime;

constexpr double March15th2024 = 45366;

TEST(ClockTest, ManualClockReturnsWhatItWasSetTo)
{
    EXPECT_EQ(ManualClock().now(), 0);
    for (const double value : {March15th2024 + encodeTime(13, 45, 30, 123), -1.25, 1.0}) {
        EXPECT_EQ(ManualClock(value).now(), value);
        ManualClock clock;
        clock.set(value);
        EXPECT_EQ(clock.now(), value);
    }
    // Whatever is set is kept to the whole millisecond.
    EXPECT_EQ(ManualClock(encodeTime(10, 0, 1) - 1e-12).now(), encodeTime(10, 0, 1));
}

TEST(ClockTest, ManySmallStepsLandExactlyWhereOneBigStepDoes)
{
    const double start = March15th2024 + encodeTime(23, 30, 0);
    ManualClock bySeconds(start);
    ManualClock byMilliseconds(start);
    ManualClock byHour(start);
    // 3600 one-second steps, 60 one-minute steps and a single 60-minute step must land on exactly
    // the same value, including the roll into the next day.
    for (int i = 0; i < 3600; ++i)
        bySeconds.advanceSeconds(1);
    for (int i = 0; i < 60; ++i)
        byMilliseconds.advanceMilliseconds(60000);
    byHour.advanceMinutes(60);

    const double expected = March15th2024 + 1 + encodeTime(0, 30, 0);
    EXPECT_EQ(bySeconds.now(), expected);
    EXPECT_EQ(byMilliseconds.now(), expected);
    EXPECT_EQ(byHour.now(), expected);
}

TEST(ClockTest, ManualClockRunsBackwardsAcrossMidnight)
{
    ManualClock clock(March15th2024);
    clock.advanceMilliseconds(-1);
    EXPECT_EQ(clock.now(), March15th2024 - 1 + encodeTime(23, 59, 59, 999));

    // Before day 0 the time of day still runs forwards within the day.
    ManualClock early(-1.25);
    early.advanceMinutes(60);
    // Below zero the whole part counts backwards while the fraction still counts forwards: -1.25
    // is day -1 at 06:00, an hour later is 07:00, which gives -1 - encodeTime(7, 0, 0).
    EXPECT_EQ(early.now(), -1 - encodeTime(7, 0, 0));
    early.advanceMinutes(-7 * 60 - 1);
    EXPECT_EQ(early.now(), -2 - encodeTime(23, 59, 0));
}

TEST(ClockTest, SystemClockIsTheLocalTimeNow)
{
    // Zones east and west of UTC, one with a quarter-hour offset; no zone database needed.
    const QByteArray zone = qgetenv("TZ");
    for (const char *tz : {"UTC0", "XST-5:45", "YST8"}) {
        qputenv("TZ", tz);
        const SystemClock clock;
        // The clock's reading must fall between two readings of Qt's local time taken around it,
        // in each zone.
        const double before = DateTime::fromQDateTime(QDateTime::currentDateTime());
        const double now = clock.now();
        const double after = DateTime::fromQDateTime(QDateTime::currentDateTime());
        EXPECT_LE(before, now) << tz;
        EXPECT_LE(now, after) << tz;
    }
    // Restores TZ as it was found, unsetting it when it was absent, so later tests in the process
    // see the original zone.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}

} // namespace
