/*
 * Tests Moment against the DateTime helpers on sample values that include negative, fractional and
 * just-before-midnight ones. It also checks that values outside the calendar are clamped. Infinity
 * and huge values go to one last moment in year 10000, huge negatives go to year 1, and NaN
 * becomes a default Moment.
 */
#include "tariff/Moment.h"

#include "common/QtPrinters.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Moment, AgreesWithTheDateTimeHelpers)
{
    const TDateTime values[] = {0.0, 45366.75, 45366.75 + DateTime::encodeTime(0, 0, 0, 999), 45366.999999999, -1.25, -700.5, 1.0 / 3};
    for (TDateTime value : values) {
        const Moment moment = Moment::fromDateTime(value);
        EXPECT_EQ(moment.toDateTime(), DateTime::join(DateTime::split(value))) << value;
        EXPECT_EQ(moment.weekDay(), DateTime::weekDay(value)) << value;
        EXPECT_EQ(moment.wholeSecond().toDateTime(), DateTime::replaceMilliseconds(value, 0)) << value;
        for (TDateTime earlier : values) {
            // Every ordered pair is compared, so differences where the second value is later are
            // checked too.
            EXPECT_EQ(Moment::wholeSecondsBetween(moment, Moment::fromDateTime(earlier)), DateTime::WholeSecondsBetween(value, earlier))
                << value << " after " << earlier;
        }
    }
}

TEST(Moment, ValuesOutsideTheCalendarAreClamped)
{
    const Moment last = Moment::fromDateTime(std::numeric_limits<double>::infinity());
    EXPECT_EQ(Moment::fromDateTime(1e300), last);
    EXPECT_EQ(DateTime::toDate(last.toDateTime()).year(), 10000);
    EXPECT_EQ(DateTime::toDate(Moment::fromDateTime(-1e300).toDateTime()).year(), 1);
    EXPECT_EQ(Moment::fromDateTime(std::nan("")), Moment());
}

} // namespace
