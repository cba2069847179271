// The stations the main window's commands act on, from the selections of its two lists and the
// server's stations in every state.

#include "ConsoleStations.h"

using namespace Qt::StringLiterals;

namespace {

using StationSelectionTest = ConsoleStations;

// current() is set only when exactly one station is selected, whether connected or not.
// currentConnected() is false for a disconnected station and for any selection of several.
TEST_F(StationSelectionTest, TheCurrentStationIsTheOnlyOneSelected)
{
    EXPECT_EQ(select({}).current(), nullptr);
    EXPECT_EQ(select({u"gone"_s}).current(), station("gone"));
    EXPECT_FALSE(select({u"gone"_s}).currentConnected());
    EXPECT_TRUE(select({u"idle"_s}).currentConnected());
    EXPECT_EQ(select({u"idle"_s, u"payLater"_s}).current(), nullptr);
    EXPECT_FALSE(select({u"idle"_s, u"payLater"_s}).currentConnected());
}

// Selected lists keep the selection's order and drop disconnected stations. The all-lists follow
// the server's order and also hold unselected stations such as prepaid and user. Ticket stations
// appear only in the ticket lists.
TEST_F(StationSelectionTest, DerivedListsHoldConnectedStationsOfTheirKind)
{
    const StationSelection selection = select({u"payLater"_s, u"gone"_s, u"idle"_s, u"goneIdle"_s, u"loggedOut"_s},
                                              {u"kiosk"_s, u"goneKiosk"_s});

    EXPECT_EQ(names(selection.selectedConnected()), (QStringList{u"payLater"_s, u"idle"_s, u"loggedOut"_s}));
    EXPECT_EQ(names(selection.selectedConnectedWithSession()), (QStringList{u"payLater"_s, u"loggedOut"_s}));
    EXPECT_EQ(names(selection.allConnected()), (QStringList{u"idle"_s, u"payLater"_s, u"loggedOut"_s, u"prepaid"_s, u"user"_s}));
    EXPECT_EQ(names(selection.allConnectedWithSession()), (QStringList{u"payLater"_s, u"loggedOut"_s, u"prepaid"_s, u"user"_s}));
    EXPECT_EQ(names(selection.idleConnected()), (QStringList{u"idle"_s}));
    EXPECT_EQ(names(selection.ticketSelectedConnected()), (QStringList{u"kiosk"_s}));
    EXPECT_EQ(names(selection.ticketAllConnected()), (QStringList{u"kiosk"_s}));
}

// The same const selection reflects later changes: idle gains a session, so it leaves
// idleConnected. The kiosk's disconnect, awaited through the event loop, empties
// ticketAllConnected.
TEST_F(StationSelectionTest, ListsFollowTheStationsAsTheyChange)
{
    const StationSelection selection = select({u"idle"_s});
    ASSERT_EQ(names(selection.selectedConnectedWithSession()), QStringList());

    station("idle")->StartPostPaid();
    played("kiosk").connection().disconnectFromServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !station("kiosk")->Connected(); }, TestStation::TimeoutMs));

    EXPECT_EQ(names(selection.selectedConnectedWithSession()), (QStringList{u"idle"_s}));
    EXPECT_EQ(names(selection.idleConnected()), QStringList());
    EXPECT_EQ(names(selection.ticketAllConnected()), QStringList());
}

} // namespace
