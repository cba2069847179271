/*
 * Tests the change bookkeeping of the items. OnChange fires only when a setter really changes a
 * value, and Revision changes with the values and differs between objects. On a session, setting
 * LogedOut raises OnChange first and OnLogedOutChange second. Assign copies values through the
 * setters, so the target's handler fires while the source's handler is not copied. A copied
 * collection's items point back at the copy.
 */
#include "data/TClientItem.h"
#include "data/TEmployeeItem.h"
#include "data/TSessionItem.h"
#include "data/TUserItem.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(Items, OnChangeIsRaisedOnlyOnARealChange)
{
    TUserItem user;
    int changes = 0;
    user.OnChange = [&](TUserItem *sender) {
        EXPECT_EQ(sender, &user);
        ++changes;
    };
    // Setting the same credit twice gives one event, while "anna" to "Anna" gives a second event.
    user.setCredit(Currency::fromUnits(5));
    user.setCredit(Currency::fromUnits(5));
    user.setUserName(QStringLiteral("anna"));
    user.setUserName(QStringLiteral("Anna")); // letter case is a change
    // This raises nothing, because a new user's LastLogin already holds 0, so the three events
    // come from the credit and the two names.
    user.setLastLogin(0);
    EXPECT_EQ(changes, 3);
}

TEST(Items, TheRevisionChangesWithEveryValueAndBelongsToOneObject)
{
    TUserItem user;
    const quint64 blank = user.Revision();
    user.setCredit(Currency::fromUnits(5));
    const quint64 withCredit = user.Revision();
    EXPECT_NE(withCredit, blank);
    user.setCredit(Currency::fromUnits(5));
    EXPECT_EQ(user.Revision(), withCredit);

    // The same values in another object are another revision.
    TUserItem twin;
    twin.setCredit(Currency::fromUnits(5));
    EXPECT_NE(twin.Revision(), withCredit);
    // Two blank objects have different revisions, so a revision identifies one object and not just
    // its values.
    EXPECT_NE(TUserItem().Revision(), blank);
}

TEST(Items, LogedOutRaisesBothEventsInOrder)
{
    TSessionItem session;
    QStringList events;
    session.OnChange = [&](TSessionItem *) { events.append(QStringLiteral("change")); };
    session.OnLogedOutChange = [&](TSessionItem *) { events.append(QStringLiteral("logedOut")); };
    session.setLogedOut(true);
    session.setLogedOut(true);
    session.setEndTime(1.5);
    // Repeating setLogedOut(true) raises nothing, and setEndTime raises only OnChange.
    EXPECT_EQ(events, (QStringList{QStringLiteral("change"), QStringLiteral("logedOut"), QStringLiteral("change")}));
}

TEST(Items, AssignCopiesValuesThroughTheSettersButNotTheHandler)
{
    TEmployeeItem source;
    source.setId(3);
    source.setAccessRights(QStringLiteral("1010"));
    source.OnChange = [](TEmployeeItem *) { FAIL() << "the source's handler must not be copied"; };
    TEmployeeItem target;
    int changes = 0;
    target.OnChange = [&](TEmployeeItem *) { ++changes; };
    target.Assign(source);
    EXPECT_EQ(target.Id(), 3);
    EXPECT_EQ(target.AccessRights(), QStringLiteral("1010"));
    // Only the id and the access rights differ from the target's values, so only these two setters
    // raise an event.
    EXPECT_EQ(changes, 2);

    TClientItems stations;
    stations.Add().setName(QStringLiteral("PC 1"));
    TClientItems copy;
    copy.Assign(stations);
    EXPECT_EQ(copy.Items(0).Name(), QStringLiteral("PC 1"));
    // Copied items belong to the copy and not to the source collection.
    EXPECT_EQ(copy.Items(0).Collection(), &copy);
}

} // namespace
