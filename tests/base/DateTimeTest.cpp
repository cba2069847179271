/*
 * Checks the DateTime helpers, which hold a moment as a double: whole days counted from 30
 * December 1899 plus the time of day as a fraction, with the fraction measured away from zero on
 * days before day 0. The split/join pair underlies the rest. split rounds to the millisecond and
 * yields a day count and the milliseconds of the day, and many expectations are compared through
 * it. The tests also cover QDate, QTime and QDateTime conversions, week days, and whole-second
 * differences. A fixture that swaps the TZ variable checks local-time behaviour across a Berlin
 * daylight-saving change.
 */
#include "base/DateTime.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

using DateTime::encodeTime;

// 2024-03-15 (a Friday) and 2024-03-31 (the spring DST change in Central Europe).
constexpr double March15th2024 = 45366;
constexpr double March31st2024 = 45382;

// Fractions are rounded to whole milliseconds before splitting. For example, 1.5 gives day 1 and
// 0.5 × 86400000 = 43200000 ms. 0.99999999999 days is 86399999.999 ms, which rounds to a full
// 86400000 ms and so lands on day 1 at 0 ms.
TEST(DateTimeTest, SplitRoundsToTheMillisecondAndFollowsTheSignRules)
{
    struct Case
    {
        double value;
        qint64 days;
        qint64 msecsOfDay;
    };
    const std::vector<Case> cases{
        {0, 0, 0},
        {1.5, 1, 43200000},
        {March15th2024 + 0.25, 45366, 21600000},
        {encodeTime(10, 0, 1) - 1e-12, 0, 36001000},
        {March15th2024 + encodeTime(23, 59, 59, 999), 45366, 86399999},
        // Rounding up to a whole day carries into the next one.
        {0.99999999999, 1, 0},
        {March15th2024 + 0.99999999999, 45367, 0},
        // Before day 0 the day counts towards zero and the time of day away from it.
        {-1.25, -1, 21600000},
        {-1.99999999999, -2, 0},
        {-700000.75, -700000, 64800000},
    };
    for (const Case &c : cases) {
        const DateTime::Parts parts = DateTime::split(c.value);
        EXPECT_EQ(parts.days, c.days) << c.value;
        EXPECT_EQ(parts.msecsOfDay, c.msecsOfDay) << c.value;
    }
}

// join builds the double back from a day and its milliseconds, and split returns the same pair for
// every combination, negative days included. On day -1 the fraction extends away from zero, so 6
// hours gives -(1 + 0.25) = -1.25.
TEST(DateTimeTest, JoinInvertsSplit)
{
    for (const qint64 days : {0LL, 1LL, 45366LL, 2958465LL, -1LL, -693593LL}) {
        for (const qint64 msecs : {0LL, 1LL, 999LL, 43200000LL, 86399999LL}) {
            const DateTime::Parts parts = DateTime::split(DateTime::join({days, msecs}));
            EXPECT_EQ(parts.days, days) << days << " " << msecs;
            EXPECT_EQ(parts.msecsOfDay, msecs) << days << " " << msecs;
        }
    }
    EXPECT_EQ(DateTime::join({-1, 21600000}), -1.25);
}

// Day 0 is 30 December 1899, so 1 January 1900 is 2. toDate is given each day at 18:00 (64800000
// ms) to show that the time of day does not shift the date.
TEST(DateTimeTest, DatesCountDaysFromTheEndOf1899)
{
    struct Case
    {
        QDate date;
        double value;
    };
    const std::vector<Case> cases{
        {QDate(1899, 12, 30), 0},
        {QDate(1899, 12, 29), -1},
        {QDate(1900, 1, 1), 2},
        {QDate(2000, 1, 1), 36526},
        {QDate(2024, 3, 15), March15th2024},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DateTime::fromDate(c.date), c.value) << c.date.toString().toStdString();
        EXPECT_EQ(DateTime::toDate(DateTime::join({qint64(c.value), 64800000})), c.date) << c.value;
    }
}

// encodeTime, fromSeconds and fromMinutes all give fractions of one day; for example, 90 minutes
// is 90 / 1440 = 0.0625. toQTime must ignore the whole-day part added here.
TEST(DateTimeTest, TimesAreFractionsOfADay)
{
    EXPECT_EQ(encodeTime(12, 0, 0), 0.5);
    EXPECT_EQ(encodeTime(6, 0, 0), 0.25);
    EXPECT_EQ(encodeTime(0, 0, 0, 1), 1 / DateTime::MSecsPerDay);
    EXPECT_EQ(DateTime::fromSeconds(86400), 1.0);
    EXPECT_EQ(DateTime::fromSeconds(21600), 0.25);
    EXPECT_EQ(DateTime::fromMinutes(90), 0.0625);
    for (const QTime &time : {QTime(0, 0), QTime(13, 45, 30, 123), QTime(23, 59, 59, 999)}) {
        const double value = DateTime::fromQTime(time);
        EXPECT_EQ(value, encodeTime(time.hour(), time.minute(), time.second(), time.msec()));
        EXPECT_EQ(DateTime::toQTime(March15th2024 + value), time);
    }
}

// dateOf and timeOf round the same way split does. -1.25 gives date -1 and the time as the
// positive fraction 0.25, and a value a hair below day 1 rounds up to date 1 at time 0.
TEST(DateTimeTest, DateOfAndTimeOfSplitTheValue)
{
    struct Case
    {
        double value;
        double date;
        double time;
    };
    const std::vector<Case> cases{
        {March15th2024 + 0.75, March15th2024, 0.75},
        {-1.25, -1, 0.25},
        {0.99999999999, 1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DateTime::dateOf(c.value), c.date) << c.value;
        EXPECT_EQ(DateTime::timeOf(c.value), c.time) << c.value;
    }
}

// replaceMilliseconds keeps the day, hour, minute and second and clamps the new milliseconds into
// 0..999, so 1500 becomes 999 and -3 becomes 0. A value a hair past .999 still counts as that
// second. Results are compared through split so that floating-point noise does not matter.
TEST(DateTimeTest, ReplaceMillisecondsKeepsTheSecondAndClamps)
{
    struct Case
    {
        double value;
        int msecs;
        double expected;
    };
    const double tenOClock = March15th2024 + encodeTime(10, 0, 0, 500);
    const std::vector<Case> cases{
        {tenOClock, 999, March15th2024 + encodeTime(10, 0, 0, 999)},
        {tenOClock, 0, March15th2024 + encodeTime(10, 0, 0)},
        {tenOClock, 1500, March15th2024 + encodeTime(10, 0, 0, 999)},
        {tenOClock, -3, March15th2024 + encodeTime(10, 0, 0)},
        {March15th2024 + encodeTime(23, 59, 59, 999) + 1e-12, 7, March15th2024 + encodeTime(23, 59, 59, 7)},
        {-1.25, 7, -1 - encodeTime(6, 0, 0, 7)},
    };
    for (const Case &c : cases) {
        const DateTime::Parts parts = DateTime::split(DateTime::replaceMilliseconds(c.value, c.msecs));
        const DateTime::Parts expected = DateTime::split(c.expected);
        EXPECT_EQ(parts.days, expected.days) << c.value << " " << c.msecs;
        EXPECT_EQ(parts.msecsOfDay, expected.msecsOfDay) << c.value << " " << c.msecs;
    }
}

// weekDay uses only the day count, truncated towards zero as split does. So -1.25 falls on day -1,
// a Friday, and -7.5 on day -7, a Saturday like day 0.
TEST(DateTimeTest, WeekDayStartsOnMonday)
{
    struct Case
    {
        double value;
        TWeekDay expected;
    };
    const std::vector<Case> cases{
        {0, TWeekDay::wdSaturday},
        {1.5, TWeekDay::wdSunday},
        {2, TWeekDay::wdMonday},
        {36526, TWeekDay::wdSaturday},
        {March15th2024 + 0.99, TWeekDay::wdFriday},
        {March15th2024 + 3, TWeekDay::wdMonday},
        {-1.25, TWeekDay::wdFriday},
        {-7.5, TWeekDay::wdSaturday},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateTime::weekDay(c.value), c.expected) << c.value;
}

// The count comes from millisecond-rounded days and times, not from subtracting the raw doubles.
// 0.25 and -1.25 are both 06:00 on consecutive days, so they are 86400 seconds apart although the
// values differ by 1.5. Partial seconds are dropped (3599.998 s gives 3599), and a later second
// argument gives 0.
TEST(DateTimeTest, WholeSecondsBetweenCountsWholeSecondsAndIsNeverNegative)
{
    struct Case
    {
        double later;
        double earlier;
        qint64 expected;
    };
    const double day = March15th2024;
    const std::vector<Case> cases{
        {day + encodeTime(10, 0, 0), day + encodeTime(10, 0, 0), 0},
        {day + encodeTime(10, 0, 1), day + encodeTime(10, 0, 0), 1},
        // A hair below a whole second rounds to it and counts as that second.
        {day + encodeTime(10, 0, 1) - 1e-12, day + encodeTime(10, 0, 0), 1},
        {day + encodeTime(10, 0, 1), day + encodeTime(10, 0, 0) - 1e-12, 1},
        {day + encodeTime(10, 0, 0, 999), day + encodeTime(10, 0, 0), 0},
        {day + encodeTime(10, 0, 1), day + encodeTime(10, 0, 0, 999), 1},
        {day + encodeTime(10, 59, 59, 999), day + encodeTime(10, 0, 0, 1), 3599},
        {day + 1 + encodeTime(0, 0, 1), day + encodeTime(23, 59, 59), 2},
        {day + 0.5, day - 1 + 0.5, 86400},
        {0.25, -1.25, 86400},
        {day, day + encodeTime(0, 0, 5), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateTime::WholeSecondsBetween(c.later, c.earlier), c.expected) << c.later << " " << c.earlier;
}

// A moment given in local time and the same moment given in UTC yield the same value, so values
// are local wall time. toQDateTime gives back the same instant, and an invalid QDateTime yields 0.
TEST(DateTimeTest, QDateTimeRoundTripsThroughLocalTime)
{
    struct Case
    {
        QDateTime local;
        double value;
    };
    const std::vector<Case> cases{
        {QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30, 123)), March15th2024 + encodeTime(13, 45, 30, 123)},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59, 999)), 73050 + encodeTime(23, 59, 59, 999)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DateTime::fromQDateTime(c.local), c.value) << c.value;
        EXPECT_EQ(DateTime::fromQDateTime(c.local.toUTC()), c.value) << c.value;
        EXPECT_EQ(DateTime::toQDateTime(c.value), c.local) << c.value;
    }
    EXPECT_EQ(DateTime::fromQDateTime(QDateTime()), 0);
}

// Runs a test in Europe/Berlin time and restores the zone afterwards.
class BerlinTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both the old value and whether TZ was set at all are kept. TearDown can then either
        // restore the value or unset the variable, as it found it.
        m_previous = qgetenv("TZ");
        m_hadPrevious = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library read the changed TZ before any local-time conversion.
        tzset();
    }
    void TearDown() override
    {
        if (m_hadPrevious)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// On 31 March 2024 Berlin moves from UTC+1 to UTC+2 at 01:00 UTC. So 00:30 UTC is 01:30 local,
// 01:00 UTC is 03:00 local, and 22:00 UTC is midnight of the next day. Each case must also convert
// back to the same UTC instant.
TEST_F(BerlinTime, ValuesAreLocalTimeAcrossTheDaylightSavingChange)
{
    struct Case
    {
        QTime utc;
        double local;
    };
    const std::vector<Case> cases{
        {QTime(0, 30), March31st2024 + encodeTime(1, 30, 0)},
        {QTime(0, 59, 59, 999), March31st2024 + encodeTime(1, 59, 59, 999)},
        {QTime(1, 0), March31st2024 + encodeTime(3, 0, 0)},
        {QTime(1, 30), March31st2024 + encodeTime(3, 30, 0)},
        {QTime(22, 0), March31st2024 + 1},
    };
    for (const Case &c : cases) {
        const QDateTime utc(QDate(2024, 3, 31), c.utc, Qt::UTC);
        EXPECT_EQ(DateTime::fromQDateTime(utc), c.local) << c.utc.toString().toStdString();
        EXPECT_EQ(DateTime::toQDateTime(c.local).toUTC(), utc) << c.utc.toString().toStdString();
    }
    // Values are wall time: one real second across the jump spans an hour and a second.
    const double before = DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 31), QTime(0, 59, 59), Qt::UTC));
    const double after = DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 31), QTime(1, 0, 0), Qt::UTC));
    EXPECT_EQ(DateTime::WholeSecondsBetween(after, before), 3601);
}

} // namespace
