/*
 * Tests the weekday time windows of a session tariff. It checks that a window stores its start and
 * end as whole seconds of the day, and which window FindDayItem picks for a stretch from Cur to an
 * end. It also checks where WindowStart and WindowEnd fall on the day of a given moment. Windows
 * are built with the shared addWindow helper, and Index gives a window's place in the list.
 */
#include "tariff/TDayPricingItems.h"
#include "Tariffs.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Tariffs;

namespace {

Moment at(TDateTime value)
{
    return Moment::fromDateTime(value);
}

TEST(DayPricingItem, TimesAreWholeSecondsOfTheDay)
{
    TDayPricingItem window;
    // The day part 45000 is dropped and 0.75 of a day is 18:00, while the 700 milliseconds here
    // and the 999 of the end time are cut off.
    window.setStartTime(45000.75 + DateTime::encodeTime(0, 0, 0, 700));
    window.setEndTime(DateTime::encodeTime(22, 0, 5, 999));
    EXPECT_EQ(window.StartTime(), DateTime::encodeTime(18, 0, 0));
    EXPECT_EQ(window.EndTime(), DateTime::encodeTime(22, 0, 5));
}

struct LookupCase
{
    const char *what;
    TDateTime cur;
    TDateTime end;
    int expectedIndex; // -1: none
};

TEST(DayPricingItems, FindsTheFirstWindowWithTimeOfItsOwnBetweenCurAndTheEnd)
{
    TSessionPricing pricing;
    addWindow(pricing, {TWeekDay::wdFriday}, DateTime::encodeTime(20, 0, 0), DateTime::encodeTime(22, 0, 0));
    // Window 0 is Friday 20:00 to 22:00 and window 1 is Friday and Saturday 18:00 to 23:00. From
    // 17:00 to 19:00, only window 1 starts before the end, so it is picked.
    addWindow(pricing, {TWeekDay::wdFriday, TWeekDay::wdSaturday}, DateTime::encodeTime(18, 0, 0), DateTime::encodeTime(23, 0, 0));

    // Cases with an empty description test the rule of the case above them. A Thursday stretch
    // finds nothing, since neither window lists that day.
    const LookupCase cases[] = {
        {"the earlier window in the list wins where both apply", friday(20, 30), friday(21, 0), 0},
        {"a window that starts later the same day is found", friday(17, 0), friday(21, 0), 0},
        {"one that starts only after the end is not", friday(17, 0), friday(19, 0), 1},
        {"the end must pass the start by more than a millisecond", friday(17, 0), friday(18, 0), -1},
        {"", friday(17, 0), friday(18, 0, 0, 2), 1},
        {"an end on a later day reaches the end of Cur's day", friday(17, 0), fridayPlusDays(1, 9), 0},
        {"Cur must be before the window's end", friday(22, 0), friday(22, 30), 1},
        {"", friday(23, 0), fridayPlusDays(1, 1), -1},
        {"", friday(22, 59, 59, 998), friday(23, 30), 1},
        {"another weekday", fridayPlusDays(1, 20, 0), fridayPlusDays(1, 21, 0), 1},
        {"", fridayPlusDays(-1, 20, 0), fridayPlusDays(-1, 21, 0), -1},
    };
    for (const LookupCase &c : cases) {
        // FindDayItem returns a pointer, and a null result stands for no window, written as -1 in
        // the cases.
        const TDayPricingItem *found = pricing.DayPricing().FindDayItem(at(c.cur), at(c.end));
        EXPECT_EQ(found ? found->Index() : -1, c.expectedIndex) << c.what;
    }
}

TEST(DayPricingItem, WindowStartAndEndLieOnTheGivenDay)
{
    TSessionPricing pricing;
    const TDayPricingItem &window = addWindow(pricing, {TWeekDay::wdFriday}, DateTime::encodeTime(18, 0, 0), DateTime::encodeTime(22, 0, 0));
    EXPECT_EQ(window.WindowStart(at(friday(17, 0))), at(friday(18, 0)));
    // WindowStart never lies before Cur: from 19:00, inside the window, it is 19:00 itself.
    EXPECT_EQ(window.WindowStart(at(friday(19, 0))), at(friday(19, 0)));
    // WindowEnd is the earlier of the window's end on Cur's day and the given end. From Saturday
    // 01:00 it is Saturday 22:00, even though the window lists only Friday.
    EXPECT_EQ(window.WindowEnd(at(friday(19, 0)), at(fridayPlusDays(2, 0))), at(friday(22, 0)));
    EXPECT_EQ(window.WindowEnd(at(friday(19, 0)), at(friday(20, 0))), at(friday(20, 0)));
    EXPECT_EQ(window.WindowEnd(at(fridayPlusDays(1, 1)), at(fridayPlusDays(2, 0))), at(fridayPlusDays(1, 22)));
}

} // namespace
